/*
 * Steps through the pictures of one stream and finds the one shown at a given time. Two pictures
 * are held: current_, the candidate, and next_, decoded ahead, because a picture is known to be
 * the right one only once its successor proves later than the time. A request either decodes on
 * from there or seeks to a key frame, which empties both pictures and the decoder. decodeNext
 * drives the decoder, reading packets from the file when it asks for input, until a picture, the
 * end or an error comes out.
 */
#include "VideoFrameCursor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "AVError.h"

namespace {

// Without a key-frame index, decoding on is preferred to a seek for gaps
// up to this long.
constexpr double kContinueWithoutIndexSeconds = 2;
// Steps back, doubling from one second, when a seek lands after the time
// asked for (pictures reordered around a key frame).
constexpr int kMaximumSeekRetries = 8;

std::shared_ptr<NSError> cannotDecode(const std::string& reason) {
    return AVErrorMake(AVErrorDecodeFailed, "The video's pictures cannot be decoded.", reason);
}

}  // namespace

std::unique_ptr<VideoFrameCursor> VideoFrameCursor::open(MediaFile& file, int streamIndex,
                                                         std::shared_ptr<NSError>* error) {
    auto decoder = MediaDecoder::open(file.stream(streamIndex), file.limits(), error);
    if (!decoder) return nullptr;
    // Done after the decoder has opened, so a failed open leaves the file's selection of streams
    // as it was.
    file.selectStreams({streamIndex});
    return std::unique_ptr<VideoFrameCursor>(new VideoFrameCursor(file, streamIndex, std::move(decoder)));
}

// The file is held by reference and must outlive the cursor.
VideoFrameCursor::VideoFrameCursor(MediaFile& file, int streamIndex, std::unique_ptr<MediaDecoder> decoder)
    : file_(file), streamIndex_(streamIndex), decoder_(std::move(decoder)), packet_(FFmpeg::makePacket()) {
    timeBase_ = file.stream(streamIndex).time_base;
    for (const auto& track : file.facts().tracks) {
        if (track.streamIndex != streamIndex) continue;
        if (track.nominalFrameRate > 0) nominalFrameSeconds_ = 1 / track.nominalFrameRate;
        startSeconds_ = track.startSeconds;
    }
}

const DecodedFrame* VideoFrameCursor::frameAt(double seconds, std::shared_ptr<NSError>* error) {
    if (!canContinueTo(seconds)) seek(seconds);
    advanceTo(seconds, error);
    // A seek that lands on a picture after the time asked for: start earlier.
    double target = seconds, back = 1;
    // Each retry starts further back but still decodes up to the time asked for. For 10 s in a
    // stream starting at 0, the targets are 9, 8, 6, 2 and then 0, where the loop ends because
    // there is nothing earlier to try.
    for (int retry = 0; retry < kMaximumSeekRetries && current_ && current_->seconds > seconds + kFrameTimeSlack &&
                        target > startSeconds_;
         ++retry, back *= 2) {
        target = std::max(startSeconds_, seconds - back);
        seek(target);
        advanceTo(seconds, error);
    }
    if (!current_ && error && !*error) *error = cannotDecode("no picture decoded");
    return current_.get();
}

const DecodedFrame* VideoFrameCursor::keyFrameAt(double seconds, std::shared_ptr<NSError>* error) {
    // Seeks even when the cursor already stands nearby, and decodes a single picture. next_ stays
    // empty, so a later frameAt can carry on from this key frame.
    seek(seconds);
    current_ = decodeNext(error);
    if (!current_ && error && !*error) *error = cannotDecode("no picture decoded");
    return current_.get();
}

double VideoFrameCursor::endSeconds() const {
    // The end is known only when the decoder has run out and no picture waits in next_. Until then
    // infinity makes a caller's test for a time past the end come out false.
    if (atEnd_ && current_ && !next_) return current_->seconds + current_->durationSeconds;
    return std::numeric_limits<double>::infinity();
}

bool VideoFrameCursor::canContinueTo(double seconds) {
    // Without a current frame nothing has been decoded since the last seek (or ever).
    if (!current_ || current_->seconds > seconds + kFrameTimeSlack) return false;
    // Either the current picture is already the answer, or there is no more input to decode and a
    // seek would only repeat work.
    if ((next_ && next_->seconds > seconds) || atEnd_) return true;
    double position = next_ ? next_->seconds : current_->seconds;
    const auto& keys = file_.keyFrameTimes(streamIndex_);
    if (keys.empty()) return seconds - position <= kContinueWithoutIndexSeconds;
    auto after = std::upper_bound(keys.begin(), keys.end(), seconds + kFrameTimeSlack);
    // Decoding on pays unless a key frame lies between the position and the time. With keys at 0,
    // 5 and 10 s and the position at 3 s, a request for 4 s goes on, while one for 9 s seeks,
    // since starting from 5 s skips pictures.
    return after == keys.begin() || *(after - 1) <= position + kFrameTimeSlack;
}

void VideoFrameCursor::seek(double seconds) {
    // When the seek fails, the start of the stream is tried instead, from where any later time can
    // still be reached by decoding.
    if (!file_.seekToKeyFrameBefore(streamIndex_, seconds) && seconds > startSeconds_) {
        file_.seekToKeyFrameBefore(streamIndex_, startSeconds_);
    }
    // Pictures from the old position must not mix with those after the seek, so the decoder, both
    // held pictures and the end flags are reset together.
    decoder_->flush();
    current_.reset();
    next_.reset();
    inputEnded_ = atEnd_ = false;
}

void VideoFrameCursor::advanceTo(double seconds, std::shared_ptr<NSError>* error) {
    for (;;) {
        if (!next_) {
            if (atEnd_) return;
            next_ = decodeNext(error);
            // At the end or on a failure current_ stays, so frameAt can still give the last
            // picture decoded.
            if (!next_) return;
            // The gap to the next picture replaces the nominal duration, which matters when the
            // frame rate varies. Equal or backward times are left out, so a duration never becomes
            // zero or negative here; the last picture keeps the nominal one.
            if (current_ && next_->seconds > current_->seconds) {
                current_->durationSeconds = next_->seconds - current_->seconds;
            }
        }
        // Stop before the first picture after the time; the first picture
        // after a seek is kept even when it is late (frameAt steps back).
        if (next_->seconds > seconds + kFrameTimeSlack && current_) return;
        // Worked out before the move, which leaves next_ empty.
        bool late = next_->seconds > seconds + kFrameTimeSlack;
        current_ = std::move(next_);
        if (late) return;
    }
}

std::unique_ptr<DecodedFrame> VideoFrameCursor::decodeNext(std::shared_ptr<NSError>* error) {
    for (;;) {
        // Checked on every round, as a decoder busy with packets that yield no picture could
        // otherwise run past the budget.
        if (file_.deadlinePassed()) {
            if (error) *error = file_.stoppedError();
            return nullptr;
        }
        auto frame = FFmpeg::makeFrame();
        switch (decoder_->receive(frame.get())) {
        case MediaDecoder::Status::Frame: {
            auto decoded = std::make_unique<DecodedFrame>();
            std::int64_t timestamp = frame->best_effort_timestamp;
            if (timestamp != AV_NOPTS_VALUE) {
                decoded->seconds = FFmpeg::secondsOf(timestamp, timeBase_);
            } else {
                // No time at all: one frame after the one before.
                const DecodedFrame* previous = next_ ? next_.get() : current_.get();
                // At 25 frames a second, a picture without a time that follows one at 2.00 s is
                // placed at 2.04 s; the first after a seek gets the start of the stream.
                decoded->seconds = previous ? previous->seconds + nominalFrameSeconds_ : startSeconds_;
            }
            decoded->durationSeconds = nominalFrameSeconds_;
            decoded->frame = std::move(frame);
            return decoded;
        }
        case MediaDecoder::Status::End: atEnd_ = true; return nullptr;
        case MediaDecoder::Status::Failed:
            if (error) *error = cannotDecode("the decoder failed");
            return nullptr;
        case MediaDecoder::Status::NeedsInput: break;
        }
        // A decoder that still asks for input after the last packet has nothing more to give;
        // taking this as the end keeps the loop from reading on for ever.
        if (inputEnded_) {
            atEnd_ = true;
            return nullptr;
        }
        std::shared_ptr<NSError> readError;
        switch (file_.readPacket(packet_.get(), &readError)) {
        case MediaFile::ReadStatus::Packet: {
            bool goesOn = decoder_->send(packet_.get());
            // Releases the packet's data whether or not it was accepted, so packet_ can be filled
            // again by the next read.
            av_packet_unref(packet_.get());
            if (!goesOn) {
                if (error) *error = cannotDecode("too many damaged packets");
                return nullptr;
            }
            break;
        }
        case MediaFile::ReadStatus::End:
        case MediaFile::ReadStatus::Truncated:  // a still shows what the file holds
            // The null packet tells the decoder that no more input comes, so it gives out the
            // pictures it held back for reordering. The loop goes on to collect them, and atEnd_
            // is set only once they have run out.
            decoder_->send(nullptr);
            inputEnded_ = true;
            break;
        case MediaFile::ReadStatus::Failed:
            if (error) *error = readError;
            return nullptr;
        }
    }
}
