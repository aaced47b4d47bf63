/*
 * Answers a request for a still in three steps: the time is checked against the track's declared
 * end, a decoded picture is chosen, and that picture is converted to a bitmap. When the request
 * allows some distance, a key frame from the container's index is tried first, and the cursor
 * decodes up to the exact time if none fits. The deadline set on the file at the start of
 * copyImage also bounds the cursor's decoding. The chosen picture belongs to the cursor, which
 * replaces it on later calls, so it is converted before the cursor is used again.
 */
#include "StillFrameReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "AVError.h"
#include "DisplayMatrix.h"

namespace {

std::shared_ptr<NSError> noImage(const std::string& reason) {
    return AVErrorMake(AVErrorNoImageAtTime, "There is no picture at the requested time.", reason);
}

}  // namespace

std::unique_ptr<StillFrameReader> StillFrameReader::open(std::unique_ptr<MediaByteSource> source,
                                                         const MediaLimits& limits, std::shared_ptr<NSError>* error) {
    auto file = MediaFile::open(std::move(source), limits, error);
    if (!file) return nullptr;
    std::unique_ptr<StillFrameReader> reader(new StillFrameReader());
    reader->file_ = std::move(file);
    reader->video_ = reader->file_->facts().firstTrack(MediaKind::Video);
    // A file without a video track still opens and its facts can be read; copyImage then answers
    // with an error.
    if (reader->video_) {
        reader->cursor_ = VideoFrameCursor::open(*reader->file_, reader->video_->streamIndex, error);
        if (!reader->cursor_) return nullptr;
    }
    return reader;
}

CGImagePtr StillFrameReader::copyImage(const StillRequest& request, double* actualSeconds,
                                       std::shared_ptr<NSError>* error) {
    std::shared_ptr<NSError> failure;
    auto fail = [&](std::shared_ptr<NSError> reason) -> CGImagePtr {
        if (error) *error = reason ? std::move(reason) : noImage("nothing decoded");
        return nullptr;
    };
    if (!video_) return fail(noImage("the file has no video track"));
    double seconds = request.seconds;
    if (!std::isfinite(seconds) || seconds < 0) return fail(noImage("the time is not within the video"));
    double videoEnd = video_->startSeconds + video_->durationSeconds;
    // With a declared end of 10 s, a request for 12 s and 3 s of tolerance before goes on (9 <
    // 10), while 1 s of tolerance is refused (11 >= 10). An end of 0 or less tells nothing, so the
    // check is skipped.
    if (videoEnd > 0 && seconds - request.toleranceBefore >= videoEnd) {
        return fail(noImage("the time lies after the end of the video"));
    }

    // Set anew for each still, so time spent on opening or on earlier stills does not count
    // against this one.
    file_->setDeadlineAfter(file_->limits().decodeBudgetSeconds);
    const DecodedFrame* frame = chooseFrame(request, &failure);
    if (!frame) return fail(failure);
    int turns = request.appliesPreferredTransform ? DisplayMatrix::quarterTurns(video_->preferredTransform) : 0;
    CGImagePtr image = converter_.imageFromFrame(*frame->frame, turns, request.maximumSize, &failure);
    if (!image) return fail(failure);
    if (actualSeconds) *actualSeconds = frame->seconds;
    return image;
}

const DecodedFrame* StillFrameReader::chooseFrame(const StillRequest& request, std::shared_ptr<NSError>* error) {
    if (request.toleranceBefore > 0 || request.toleranceAfter > 0) {
        if (const DecodedFrame* key = nearbyKeyFrame(request, error)) return key;
        // Null without an error means that no key frame fits, and the exact picture is decoded
        // below. This test needs `error` to be non-null and empty on entry, which copyImage sees
        // to with its own `failure`.
        if (*error) return nullptr;
    }
    const DecodedFrame* frame = cursor_->frameAt(request.seconds, error);
    if (!frame) return nullptr;
    // Past the last picture's end it counts only if the tolerance reaches back to it.
    double end = cursor_->endSeconds();
    // The end is infinite until the decoder has run out, so this holds only after the last
    // picture. If that ends at 10 s, a request for 10.2 s without tolerance is refused, but 0.5 s
    // of tolerance before reaches back to 9.7 s and the picture is given.
    if (request.seconds >= end - kFrameTimeSlack && end - kFrameTimeSlack <= request.seconds - request.toleranceBefore) {
        *error = noImage("the time lies after the last picture");
        return nullptr;
    }
    return frame;
}

const DecodedFrame* StillFrameReader::nearbyKeyFrame(const StillRequest& request, std::shared_ptr<NSError>* error) {
    const auto& keys = file_->keyFrameTimes(video_->streamIndex);
    if (keys.empty()) return nullptr;
    double seconds = request.seconds;
    double frameSeconds = video_->nominalFrameRate > 0 ? 1 / video_->nominalFrameRate : 0;
    auto after = std::upper_bound(keys.begin(), keys.end(), seconds + kFrameTimeSlack);

    // The key frame at or before the time is also right when it is the very
    // picture shown then.
    std::optional<double> chosen;
    // Distance to the key frame before, which the one after must beat strictly. With keys at 0 and
    // 4 s and wide tolerances, 3 s takes the key at 4 and 2 s, a tie, stays with 0.
    double distance = std::numeric_limits<double>::infinity();
    if (after != keys.begin()) {
        double before = *(after - 1);
        double gap = seconds - before;
        // At 25 frames a second a key frame at 4.00 s is shown until 4.04 s, so it answers 4.03 s
        // even with no tolerance before.
        if (gap <= request.toleranceBefore + kFrameTimeSlack || gap < frameSeconds) {
            chosen = before;
            distance = gap;
        }
    }
    if (after != keys.end() && *after - seconds <= request.toleranceAfter + kFrameTimeSlack && *after - seconds < distance) {
        chosen = *after;
    }
    if (!chosen) return nullptr;

    const DecodedFrame* frame = cursor_->keyFrameAt(*chosen, error);
    if (!frame) return nullptr;
    // The index gives decode times; check that the picture really lies in
    // the window, else the exact picture is decoded instead.
    bool inWindow = frame->seconds + std::max(frameSeconds, kFrameTimeSlack) > seconds - request.toleranceBefore &&
                    frame->seconds <= seconds + request.toleranceAfter + kFrameTimeSlack;
    return inWindow ? frame : nullptr;
}
