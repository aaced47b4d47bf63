// Files that a take or a song may be (from the camera roll, a download):
// put into a composition, whole and in part, and exported as the capture
// and trim screens do, with the picture copied where it may be and
// encoded where not. Each export ends completed, or failed with a message
// and no file left behind; never a crash, a sanitizer report or a hang.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "AVAssetExportSession.h"
#include "AVMediaFormat.h"
#include "AVMutableComposition.h"
#include "FuzzCheck.h"
#include "FuzzEnvironment.h"
#include "NSRunLoop.h"

namespace {

// At most this much of a file is exported, whatever it says its length is.
constexpr double kExportedSeconds = 1.5;

// Pictures held small, so that one input cannot make an export slow.
MediaLimits exportLimits() {
    MediaLimits limits;
    limits.maximumDimension = 640;
    limits.maximumPixels = 640LL * 640;
    return limits;
}

void exportOnce(const AVAssetPtr& asset, const std::string& preset, const std::string& path) {
    auto session = AVAssetExportSession::exportSessionWithAsset(asset, preset);
    FUZZ_CHECK(session != nullptr, "no export session");
    session->outputURL = NSURL::fileURLWithPath(path);
    session->outputFileType = AVFileTypeMPEG4;
    session->shouldOptimizeForNetworkUse = true;
    session->encoderThreads = 1;
    int completions = 0;
    session->exportAsynchronouslyWithCompletionHandler([&completions] { ++completions; });
    FUZZ_CHECK(NSRunLoop::mainRunLoop().runUntilIdle(), "an export that never ends");
    FUZZ_CHECK(completions == 1, "an export whose completion did not come once");
    auto status = session->status();
    FUZZ_CHECK(status == AVAssetExportSessionStatusCompleted || status == AVAssetExportSessionStatusFailed,
               "an export that neither completed nor failed");
    if (status == AVAssetExportSessionStatusFailed) {
        FUZZ_CHECK(session->error() && !session->error()->localizedDescription().empty(),
                   "a failed export without a message");
        FUZZ_CHECK(!std::ifstream(path).good(), "a failed export left its file");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnvironment::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string folder = FuzzEnvironment::emptyScratchFolder();
    if (folder.empty()) return 0;
    std::string sourcePath = folder + "/source.mp4";
    std::ofstream(sourcePath, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        auto source = AVAsset::assetWithURL(NSURL::fileURLWithPath(sourcePath));
        source->setMediaLimits(exportLimits());
        double duration = CMTimeGetSeconds(source->duration());
        FUZZ_CHECK(std::isfinite(duration) && duration >= 0, "an impossible duration");
        auto composition = AVMutableComposition::composition();
        double length = std::min(duration, kExportedSeconds);
        CMTimeRange range = CMTimeRangeMake(kCMTimeZero, CMTimeMakeWithSeconds(length, 600));
        CMTimeRange part = CMTimeRangeMake(CMTimeMakeWithSeconds(length / 3, 600), CMTimeMakeWithSeconds(length / 3, 600));
        for (const char* type : {AVMediaTypeVideo, AVMediaTypeAudio}) {
            auto track = source->firstTrackWithMediaType(type);
            auto into = composition->addMutableTrackWithMediaType(type);
            // Errors are expected of damaged files; the track then stays as it was.
            into->insertTimeRange(range, track, kCMTimeZero, nullptr);
        }
        exportOnce(composition, AVAssetExportPresetPassthrough, folder + "/whole.mp4");
        for (const auto& track : composition->tracks()) {
            auto from = source->firstTrackWithMediaType(track->mediaType());
            std::static_pointer_cast<AVMutableCompositionTrack>(track)->insertTimeRange(
                part, from, CMTimeMakeWithSeconds(length / 2, 600), nullptr);
        }
        exportOnce(composition, AVAssetExportPresetMediumQuality, folder + "/parts.mp4");
    }
    FuzzEnvironment::finishInput();
    return 0;
}
