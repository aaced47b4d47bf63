// Media files as downloads, the server and the camera roll bring them, and
// live streams:
// opening one and decoding its first second the way playback does (the
// demuxing and decoding threads, pictures converted for showing, sound
// resampled) ends with pictures and sound or with a failure that carries a
// message, never a crash, a sanitizer report or a hang.
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "AudioOutput.h"
#include "FuzzCheck.h"
#include "FuzzEnvironment.h"
#include "MediaByteSource.h"
#include "MediaLimits.h"
#include "PlaybackPipeline.h"

namespace {

constexpr double kDecodedSeconds = 1;
constexpr std::uint8_t kTransportStreamSync = 0x47;

// The app's limits, with pictures held to 2K a side so that one input
// cannot ask for gigabytes of queued pictures (8K is refused the same way).
MediaLimits fuzzLimits() {
    MediaLimits limits;
    limits.maximumDimension = 2048;
    limits.maximumPixels = 2048LL * 2048;
    return limits;
}

// What the pipeline's threads report, for the thread that consumes.
struct Reports {
    std::mutex mutex;
    std::condition_variable changed;
    bool opened = false;
    bool hasVideo = false;
    bool hasAudio = false;
    bool failed = false;
    std::shared_ptr<NSError> error;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnvironment::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reports reports;
    PlaybackPipeline::Listener listener;
    listener.opened = [&](const PlaybackPipeline::Opened& opened) {
        FUZZ_CHECK(std::isfinite(opened.facts.durationSeconds) && opened.facts.durationSeconds >= 0,
                   "a file opened with an impossible duration");
        FUZZ_CHECK(opened.hasVideo || opened.hasAudio, "a file opened with nothing to play");
        std::lock_guard lock(reports.mutex);
        reports.opened = true;
        reports.hasVideo = opened.hasVideo;
        reports.hasAudio = opened.hasAudio;
        reports.changed.notify_all();
    };
    listener.failed = [&](const std::shared_ptr<NSError>& error) {
        std::lock_guard lock(reports.mutex);
        reports.failed = true;
        reports.error = error;
        reports.changed.notify_all();
    };
    listener.decoded = [&] {
        std::lock_guard lock(reports.mutex);
        reports.changed.notify_all();
    };
    // An input that starts as a transport stream does (its sync byte) is
    // read as a live stream, the only way such a stream is ever opened.
    const bool live = size > 0 && data[0] == kTransportStreamSync;
    auto source = live ? MediaByteSource::liveFromBytes(std::vector<std::uint8_t>(data, data + size))
                       : MediaByteSource::fromBytes(data, size);
    PlaybackPipeline pipeline(std::move(source), fuzzLimits(), AudioOutput::kRateWithoutDevice, listener);
    pipeline.start();
    // Consumes as a player whose clock stands at the end of the first
    // second: every picture and all sound up to there, which makes room
    // for the next.
    for (;;) {
        while (auto picture = pipeline.takePicture(kDecodedSeconds, true)) {
            FUZZ_CHECK(picture->image && picture->image->width() > 0 && picture->image->height() > 0,
                       "a picture without pixels");
            FUZZ_CHECK(std::isfinite(picture->seconds), "a picture without a time");
        }
        pipeline.dropSoundBefore(kDecodedSeconds);
        bool picturesDone = pipeline.pictureEnd() >= kDecodedSeconds;
        bool soundDone = pipeline.soundEnd() >= kDecodedSeconds;
        bool ended = pipeline.ended();
        std::unique_lock lock(reports.mutex);
        if (reports.failed) break;
        if (reports.opened && (ended || ((!reports.hasVideo || picturesDone) && (!reports.hasAudio || soundDone)))) {
            break;
        }
        reports.changed.wait_for(lock, std::chrono::milliseconds(5));
    }
    pipeline.stop();
    if (reports.failed) {
        FUZZ_CHECK(reports.error && !reports.error->localizedDescription().empty(), "a failure without a message");
    }
    return 0;
}
