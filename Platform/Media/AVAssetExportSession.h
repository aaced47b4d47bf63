#pragma once
// Writes an asset (a file or a composition) to a new file: the preset
// says how the picture is treated, the output URL, file type, time range,
// audio mix and network optimisation are read when the export starts.
//
// The export runs on a queue of the session's own and calls its
// completion there, once, whatever the outcome; status, error and
// progress may be read from any thread meanwhile, and cancelExport called
// from any. An output file that exists already fails the export (the
// caller chooses names); a failed or cancelled export leaves no file.
//
// MediumQuality copies the picture when every inserted stretch is a whole
// source and all share one stream header (the takes of one recorder), and
// otherwise encodes it (H.264, libx264 "veryfast" at constant quality 26,
// at the video track's natural size); Passthrough copies it or fails. The
// sound is always decoded, mixed at the audio mix's volumes and encoded as
// AAC (44.1 kHz stereo).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AVAsset.h"
#include "AVMutableAudioMix.h"
#include "CMTime.h"
#include "DispatchQueue.h"
#include "EditTimeline.h"
#include "NSError.h"
#include "NSObject.h"
#include "NSURL.h"

class ExportJob;

inline constexpr const char* AVAssetExportPresetMediumQuality = "AVAssetExportPresetMediumQuality";
inline constexpr const char* AVAssetExportPresetPassthrough = "AVAssetExportPresetPassthrough";

enum AVAssetExportSessionStatus : int64_t {
    AVAssetExportSessionStatusUnknown = 0,
    AVAssetExportSessionStatusWaiting = 1,
    AVAssetExportSessionStatusExporting = 2,
    AVAssetExportSessionStatusCompleted = 3,
    AVAssetExportSessionStatusFailed = 4,
    AVAssetExportSessionStatusCancelled = 5,
};

class AVAssetExportSession : public NSObject {
public:
    // Null without an asset or for a preset not among allExportPresets().
    static std::shared_ptr<AVAssetExportSession> exportSessionWithAsset(const AVAssetPtr& asset,
                                                                        const std::string& presetName);
    virtual bool initWithAsset(const AVAssetPtr& asset, const std::string& presetName);
    static std::vector<std::string> allExportPresets();

    const AVAssetPtr& asset() const { return asset_; }
    const std::string& presetName() const { return presetName_; }

    // Read when the export starts.
    NSURL outputURL;  // a file URL
    std::string outputFileType;  // AVFileTypeMPEG4 or AVFileTypeQuickTimeMovie
    bool shouldOptimizeForNetworkUse = false;  // the index at the front
    CMTimeRange timeRange{kCMTimeZero, kCMTimePositiveInfinity};  // the whole asset by default
    AVMutableAudioMixPtr audioMix;
    // Encoder threads when the picture is encoded (0: the library's choice
    // for this machine; benchmarks pin it).
    int encoderThreads = 0;

    // Starts the export and returns at once; `handler` runs on the
    // session's queue when it has ended. A session exports once: a second
    // call only runs its handler.
    void exportAsynchronouslyWithCompletionHandler(std::function<void()> handler);
    // Stops the export as soon as it can: it ends as cancelled (at once
    // when it has not started) and its partial file is removed.
    void cancelExport();

    AVAssetExportSessionStatus status() const { return status_.load(); }
    // Why the export failed; null otherwise.
    std::shared_ptr<NSError> error() const;
    // 0 to 1: how much of the output is written.
    float progress() const;

private:
    struct Request;
    void run(const Request& request);
    void finish(AVAssetExportSessionStatus status, std::shared_ptr<NSError> error);

    AVAssetPtr asset_;
    std::string presetName_;
    std::shared_ptr<DispatchQueue> queue_;
    std::atomic<AVAssetExportSessionStatus> status_{AVAssetExportSessionStatusUnknown};
    std::atomic<bool> started_{false};
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;  // the job and the error
    std::shared_ptr<ExportJob> job_;
    std::shared_ptr<NSError> error_;
};

using AVAssetExportSessionPtr = std::shared_ptr<AVAssetExportSession>;
