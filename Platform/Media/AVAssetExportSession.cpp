/*
 * Saves an asset, or a stretch of it, to an MP4 or QuickTime file in the background. The export
 * call gathers the caller's settings into a Request and queues run() on the session's serial
 * queue; run() turns the asset into an EditTimeline, applies the volumes, cuts out the time range
 * and gives the rest to an ExportJob. Each way out of run() goes through finish(), which records
 * error and status before the completion handler is called. mutex_ guards the job and the error,
 * which cancelExport, progress and error may reach from other threads.
 */
#include "AVAssetExportSession.h"

#include <cmath>
#include <map>
#include <optional>

#include "AVError.h"
#include "AVMediaFormat.h"
#include "AVMutableComposition.h"
#include "ExportJob.h"
#include "Log.h"

namespace {

std::shared_ptr<NSError> badRequest(const std::string& reason) {
    return AVErrorMake(AVErrorExportFailed, "The video could not be saved.", reason);
}

// A file asset as a timeline: each track it can decode whole, in place.
std::optional<EditTimeline> timelineOfFile(const AVAssetPtr& asset, std::shared_ptr<NSError>* error) {
    std::shared_ptr<NSError> readError;
    auto facts = asset->mediaFacts(&readError);
    if (!facts) {
        // The fallback makes sure a failed read carries a reason even when the asset gave none.
        if (error) *error = readError ? readError : badRequest("the asset cannot be read");
        return std::nullopt;
    }
    auto source = std::make_shared<EditSource>();
    // The closure holds the asset, so it lives as long as the timeline's source, and each call
    // opens a separate reader.
    source->open = [asset](std::shared_ptr<NSError>* failure) { return asset->openSource(failure); };
    source->limits = asset->mediaLimits();
    source->name = asset->URL().absoluteString();
    EditTimeline timeline;
    for (const auto& facts : facts->tracks) {
        // Written as a negated comparison so that a duration that is not a number is skipped along
        // with zero and negative ones.
        if (!facts.decodable || !(facts.durationSeconds > 0)) continue;
        EditTrack track;
        track.kind = facts.kind;
        track.trackID = facts.trackID;
        track.naturalSize = facts.naturalSize;
        track.transform = facts.preferredTransform;
        track.nominalFrameRate = facts.nominalFrameRate;
        EditSegment segment;
        segment.source = source;
        segment.streamIndex = facts.streamIndex;
        segment.sourceStart = facts.startSeconds;
        segment.duration = facts.durationSeconds;
        // Source and target start are the same, which keeps the tracks in step with each other:
        // one that starts at 0.5 s and lasts 10 s is placed at 0.5 s, not pulled forward to 0.
        segment.targetStart = facts.startSeconds;
        segment.wholeSource = true;
        track.segments.push_back(segment);
        timeline.tracks.push_back(std::move(track));
    }
    return timeline;
}

}  // namespace

// What an export works from, taken when it starts.
struct AVAssetExportSession::Request {
    std::optional<EditTimeline> timeline;  // a composition's, taken at once; a file's is read on the queue
    std::map<std::int32_t, std::vector<VolumeStep>> volumes;  // by track ID
    CMTimeRange timeRange{};
    ExportSettings settings;
    std::shared_ptr<NSError> error;  // a request that cannot be run
    std::function<void()> handler;
};

std::shared_ptr<AVAssetExportSession> AVAssetExportSession::exportSessionWithAsset(const AVAssetPtr& asset,
                                                                                   const std::string& presetName) {
    return createObject<AVAssetExportSession>(
        [&](AVAssetExportSession& session) { return session.initWithAsset(asset, presetName); });
}

bool AVAssetExportSession::initWithAsset(const AVAssetPtr& asset, const std::string& presetName) {
    if (!NSObject::init() || !asset) return false;
    auto presets = allExportPresets();
    // A preset name outside the list makes the initialisation fail, as a null asset does.
    if (std::find(presets.begin(), presets.end(), presetName) == presets.end()) return false;
    asset_ = asset;
    presetName_ = presetName;
    queue_ = DispatchQueue::createSerial("AVAssetExportSession");
    return true;
}

std::vector<std::string> AVAssetExportSession::allExportPresets() {
    return {AVAssetExportPresetMediumQuality, AVAssetExportPresetPassthrough};
}

void AVAssetExportSession::exportAsynchronouslyWithCompletionHandler(std::function<void()> handler) {
    // A session exports once. A call made after the first has returned changes nothing and queues
    // its handler, which the serial queue runs when the first export is over.
    if (started_.exchange(true)) {
        queue_->async([handler = std::move(handler)] {
            if (handler) handler();
        });
        return;
    }
    auto request = std::make_shared<Request>();
    request->handler = std::move(handler);
    request->timeRange = timeRange;
    ExportSettings& settings = request->settings;
    // A bad request is not reported from here: its error travels with the request, so the caller
    // hears of it through the handler, like any other failure.
    if (!outputURL.isFileURL() || outputURL.path().empty()) {
        request->error = badRequest("no output file: " + outputURL.absoluteString());
    } else if (outputFileType == AVFileTypeMPEG4 || outputFileType == AVFileTypeQuickTimeMovie) {
        settings.path = outputURL.path();
        settings.container = outputFileType == AVFileTypeMPEG4 ? "mp4" : "mov";
    } else {
        request->error = badRequest("the output file type \"" + outputFileType + "\" is not one we write");
    }
    settings.indexAtFront = shouldOptimizeForNetworkUse;
    settings.mayEncodeVideo = presetName_ != AVAssetExportPresetPassthrough;
    settings.encoderThreads = encoderThreads;
    if (audioMix) {
        for (const auto& parameters : audioMix->inputParameters) {
            // emplace keeps the first entry, so when two parameters name the same track the later
            // one is ignored.
            if (parameters) request->volumes.emplace(parameters->trackID, parameters->volumeSteps());
        }
    }
    // A composition may change once this returns; a file is read on the queue.
    if (auto composition = std::dynamic_pointer_cast<AVMutableComposition>(asset_)) {
        request->timeline = composition->editTimeline();
    }
    // Set before the block is queued; set afterwards, it could overwrite a status that run() had
    // already reached.
    status_ = AVAssetExportSessionStatusWaiting;
    auto self = std::static_pointer_cast<AVAssetExportSession>(shared_from_this());
    // The block holds the session until the handler has returned. The handler runs on the
    // session's queue, not on the main one, and can read the final status and error.
    queue_->async([self, request] {
        self->run(*request);
        auto handler = std::move(request->handler);
        if (handler) handler();
    });
}

void AVAssetExportSession::run(const Request& request) {
    // Tested ahead of the request's error, so an export cancelled while it waited ends as
    // cancelled even if its request was bad.
    if (cancelled_) return finish(AVAssetExportSessionStatusCancelled, nullptr);
    if (request.error) return finish(AVAssetExportSessionStatusFailed, request.error);
    status_ = AVAssetExportSessionStatusExporting;

    std::shared_ptr<NSError> error;
    std::optional<EditTimeline> whole = request.timeline;
    if (!whole) whole = timelineOfFile(asset_, &error);
    if (!whole) return finish(AVAssetExportSessionStatusFailed, error);
    for (auto& track : whole->tracks) {
        auto volumes = request.volumes.find(track.trackID);
        // Volumes go on before the cut below, so they are matched against the asset's own tracks.
        // An ID that belongs to a video track has no effect.
        if (track.kind == MediaKind::Audio && volumes != request.volumes.end()) track.volumes = volumes->second;
    }
    double start = CMTimeGetSeconds(request.timeRange.start);
    double length = CMTimeGetSeconds(request.timeRange.duration);
    double duration = whole->duration();
    // The start must be finite, but the length may be infinite, since it is trimmed to what the
    // asset has left. From a 10 s asset, a start of 4 s with a length of 20 s or infinity gives
    // min(length, 6), so 6 s.
    if (!std::isfinite(start) || start < 0 || std::isnan(length) || length <= 0) {
        return finish(AVAssetExportSessionStatusFailed, badRequest("the time range is not a stretch of time"));
    }
    if (start >= duration) {
        return finish(AVAssetExportSessionStatusFailed, badRequest("the time range starts after the asset's end"));
    }
    EditTimeline timeline = whole->clipped(start, std::min(length, duration - start));

    auto job = std::make_shared<ExportJob>(std::move(timeline), request.settings);
    {
        std::lock_guard lock(mutex_);
        job_ = job;
    }
    // A cancel between the check above and the job's arrival reaches it here.
    if (cancelled_) job->cancel();
    switch (job->run(&error)) {
    case ExportJob::Outcome::Completed: return finish(AVAssetExportSessionStatusCompleted, nullptr);
    case ExportJob::Outcome::Cancelled: return finish(AVAssetExportSessionStatusCancelled, nullptr);
    case ExportJob::Outcome::Failed: return finish(AVAssetExportSessionStatusFailed, error);
    }
}

// The error is stored before the status changes, so whoever sees Failed finds the reason in
// error(). Completed and cancelled exports pass null and log nothing.
void AVAssetExportSession::finish(AVAssetExportSessionStatus status, std::shared_ptr<NSError> error) {
    if (error) {
        Log::write(LogLevel::Warning, "media: export failed: " + error->localizedDescription() + " (" +
                                          error->userInfoText(NSLocalizedFailureReasonKey) + ")");
    }
    {
        std::lock_guard lock(mutex_);
        error_ = std::move(error);
    }
    status_ = status;
}

void AVAssetExportSession::cancelExport() {
    // The flag goes up before the job is looked up. If the job is not there yet, run() sees the
    // flag after storing it and cancels it then. The status itself changes later, when run()
    // reaches finish().
    cancelled_ = true;
    std::shared_ptr<ExportJob> job;
    {
        std::lock_guard lock(mutex_);
        job = job_;
    }
    if (job) job->cancel();
}

std::shared_ptr<NSError> AVAssetExportSession::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

float AVAssetExportSession::progress() const {
    // A completed export reports exactly 1 whatever its job last said. Before the job exists the
    // answer is 0, and after a failure or a cancel it is still the job's own figure, because job_
    // is kept.
    if (status() == AVAssetExportSessionStatusCompleted) return 1;
    std::lock_guard lock(mutex_);
    return job_ ? job_->progress() : 0;
}
