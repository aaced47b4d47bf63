/*
 * Decodes a track's segments in order and gives out one picture per call. next() opens a segment
 * when no cursor is open, asks the cursor for the picture following current_, and moves to the
 * next segment when there is none. The picture belongs to the cursor, so it is gone once the
 * cursor moves on or the segment closes.
 */
#include "VideoTrackReader.h"

#include <algorithm>

#include "EditSourceFile.h"

VideoTrackReader::VideoTrackReader(EditTrack track) : track_(std::move(track)) {}

VideoTrackReader::~VideoTrackReader() {
    closeSegment();
}

bool VideoTrackReader::next(const AVFrame** picture, double* seconds, std::shared_ptr<NSError>* error) {
    while (segmentIndex_ < track_.segments.size()) {
        const EditSegment& segment = track_.segments[segmentIndex_];
        const DecodedFrame* frame = nullptr;
        if (!cursor_) {
            if (!openSegment(error)) return false;
            frame = cursor_->frameAt(segment.sourceStart, error);
            if (!frame) return false;
        } else if (cursor_->endSeconds() > current_->seconds + current_->durationSeconds) {
            // The picture after the one given last, unless the source ended with it.
            double previous = current_->seconds;  // current_ goes with the cursor's next step
            double after = previous + current_->durationSeconds;
            if (after < segment.sourceStart + segment.duration - kFrameTimeSlack) {
                frame = cursor_->frameAt(after, error);
                if (!frame) return false;
                // The cursor can answer with the same picture again; taking that as the segment's
                // end keeps the loop from repeating it forever.
                if (frame->seconds <= previous + kFrameTimeSlack) frame = nullptr;  // no headway
            }
        }
        if (!frame) {
            closeSegment();
            ++segmentIndex_;
            continue;
        }
        // The first picture may begin before the cut. With sourceStart 1.00 and targetStart 5, a
        // picture from 0.98 is given at 5, and the next one, from 1.02, at 5.02.
        bool first = current_ == nullptr;
        current_ = frame;
        *picture = frame->frame.get();
        // (A picture that starts late, after a damaged seek, still shows within its segment.)
        *seconds = first ? segment.targetStart
                         : std::clamp(segment.targetStart + (frame->seconds - segment.sourceStart), segment.targetStart,
                                      segment.targetEnd());
        return true;
    }
    return false;
}

bool VideoTrackReader::openSegment(std::shared_ptr<NSError>* error) {
    const EditSegment& segment = track_.segments[segmentIndex_];
    file_ = EditSourceFile::open(segment, MediaKind::Video, error);
    if (file_) cursor_ = VideoFrameCursor::open(*file_, segment.streamIndex, error);
    if (!cursor_) {
        closeSegment();
        return false;
    }
    current_ = nullptr;
    return true;
}

void VideoTrackReader::closeSegment() {
    // Released in order of dependence: current_ points into the cursor, and the cursor was opened
    // on the file.
    current_ = nullptr;
    cursor_.reset();
    file_.reset();
}
