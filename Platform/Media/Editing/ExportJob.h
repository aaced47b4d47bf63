#pragma once
// One export of a timeline to a file, run to its end on the calling
// thread: the picture copied packet for packet when the video track's
// segments allow it (VideoPacketCopier), else decoded and encoded anew;
// the sound of every audio track always decoded, mixed at its volumes,
// resampled and encoded as AAC, chunk by chunk. Pictures and sound are
// written in step, so the file interleaves them. progress() and cancel()
// may be called from any thread while it runs. A failed or cancelled
// export leaves no file behind.
#include <atomic>
#include <memory>
#include <string>

#include "EditTimeline.h"
#include "FFmpeg.h"
#include "NSError.h"

struct ExportSettings {
    std::string path;
    std::string container = "mp4";  // "mp4" or "mov"
    bool indexAtFront = false;  // the index before the media, for playing while downloading
    // False: the picture is copied or the export fails.
    bool mayEncodeVideo = true;
    int videoQuality = 26;  // libx264's constant-quality factor
    std::string videoPreset = "veryfast";
    int encoderThreads = 0;  // 0: the library's choice for this machine
    int audioRate = 44100;
    int audioBitRate = 128000;
};

class ExportJob {
public:
    ExportJob(EditTimeline timeline, ExportSettings settings);

    enum class Outcome { Completed, Failed, Cancelled };
    Outcome run(std::shared_ptr<NSError>* error);

    // 0 to 1: how much of the timeline is written.
    float progress() const { return progress_.load(); }
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_.load(); }

private:
    struct Attempt;
    enum class Step { Done, Failed, Cancelled, CopyImpossible };
    // Copies the video with `copiedHeader`, or encodes it when that is null.
    Step attempt(const AVCodecParameters* copiedHeader, AVRational copiedTimeBase, std::shared_ptr<NSError>* error);
    void reportProgress(double seconds);

    EditTimeline timeline_;
    ExportSettings settings_;
    double duration_ = 0;
    std::atomic<float> progress_{0};
    std::atomic<bool> cancelled_{false};
};
