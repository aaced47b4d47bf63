/*
 * Turns one track's segments into a continuous run of frames. read() walks the segments with
 * segmentIndex_, opens the source under its cursor, and has decodeUntil() and decodeFrame() pull
 * packets through the decoder and the resampler into decoded_, from which the part that overlaps
 * the chunk is copied out. decodedStart_ ties that buffer to timeline frames. position_ and
 * segmentIndex_ move only forward, so chunks come in order and an earlier time cannot be read
 * again.
 */
#include "AudioTrackReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "AVError.h"
#include "EditSourceFile.h"

namespace {

// A segment starting later than this into its source is sought to.
constexpr double kAudioSeekSlack = 1e-3;

std::shared_ptr<NSError> soundUndecodable(const std::string& reason) {
    return AVErrorMake(AVErrorDecodeFailed, "The sound of the video cannot be decoded.", reason);
}

}  // namespace

AudioTrackReader::AudioTrackReader(EditTrack track, int rate) : track_(std::move(track)), rate_(rate) {}

AudioTrackReader::~AudioTrackReader() {
    closeSegment();
}

// Rounds to the nearest frame, so a segment ending at the very time the next one starts gives the
// same index for both, with neither a gap nor an overlap.
std::int64_t AudioTrackReader::frameIndex(double seconds) const {
    return std::llround(seconds * rate_);
}

bool AudioTrackReader::read(float* out, std::size_t frames, std::shared_ptr<NSError>* error) {
    // Silence is the default: only stretches with decoded sound are written over below.
    std::memset(out, 0, frames * kChannels * sizeof(float));
    const std::int64_t first = position_;
    const std::int64_t stop = first + static_cast<std::int64_t>(frames);
    std::int64_t cursor = first;
    // For a chunk of frames 0 to 4096 and a segment from 1000 to 3000, the cursor goes 0, 1000,
    // 3000; then the segment is closed and the next one is looked at.
    while (cursor < stop && segmentIndex_ < track_.segments.size()) {
        const EditSegment& segment = track_.segments[segmentIndex_];
        std::int64_t begin = frameIndex(segment.targetStart);
        std::int64_t end = frameIndex(segment.targetEnd());
        if (end <= cursor) {
            closeSegment();
            ++segmentIndex_;
            continue;
        }
        if (cursor < begin) {  // silence before the segment
            cursor = std::min(begin, stop);
            continue;
        }
        // An open file_ marks the current segment as started; it stays open between calls, so the
        // next chunk goes on decoding where this one stopped.
        if (!file_ && !openSegment(error)) return false;
        std::int64_t upto = std::min(end, stop);
        if (!decodeUntil(cursor, upto, error)) return false;
        // Still unplaced here means the source ended without giving a single frame: the stretch
        // stays silent.
        if (placed_) {
            // The sound may start after the cursor or end before `upto`. With a stretch of 1000 to
            // 3000 and sound from 1200 to 2500, 1300 frames are copied and the rest stays silent.
            std::int64_t from = std::max(cursor, decodedStart_);
            std::int64_t to = std::min(upto, decodedEnd());
            if (to > from) {
                std::memcpy(out + (from - first) * kChannels, decoded_.data() + (from - decodedStart_) * kChannels,
                            static_cast<std::size_t>(to - from) * kChannels * sizeof(float));
            }
            // Frames decoded beyond `upto` stay in the buffer for the next chunk.
            dropBefore(upto);
        }
        cursor = upto;  // past the source's end: silence
    }
    position_ = stop;
    return true;
}

void AudioTrackReader::dropBefore(std::int64_t frame) {
    // A frame before the buffer drops nothing, and one past it empties the buffer. decodedStart_
    // then moves to the old end, not to `frame`: a buffer of 100 to 200 dropped before 500 is
    // empty at 200, where the next decoded sound belongs.
    std::int64_t count = std::clamp<std::int64_t>(frame - decodedStart_, 0, decodedEnd() - decodedStart_);
    decoded_.erase(decoded_.begin(), decoded_.begin() + count * kChannels);
    decodedStart_ += count;
}

bool AudioTrackReader::openSegment(std::shared_ptr<NSError>* error) {
    const EditSegment& segment = track_.segments[segmentIndex_];
    file_ = EditSourceFile::open(segment, MediaKind::Audio, error);
    if (!file_) return false;
    decoder_ = MediaDecoder::open(file_->stream(segment.streamIndex), file_->limits(), error);
    if (!decoder_) {
        // Drops the file too, so that a set file_ implies a decoder.
        closeSegment();
        return false;
    }
    file_->selectStreams({segment.streamIndex});
    timeBase_ = file_->stream(segment.streamIndex).time_base;
    // After a seek the first sound can lie ahead of sourceStart; its timestamp then places it
    // before the segment and decodeUntil() drops it.
    if (segment.sourceStart > EditSourceFile::streamFacts(*file_, segment).startSeconds + kAudioSeekSlack) {
        file_->seekToKeyFrameBefore(segment.streamIndex, segment.sourceStart);
    }
    packet_ = FFmpeg::makePacket();
    frame_ = FFmpeg::makeFrame();
    resampler_.reset();
    // Flags left from the last segment would end this one at once or lay its sound in the wrong
    // place.
    inputEnded_ = sourceEnded_ = placed_ = false;
    decoded_.clear();
    return true;
}

void AudioTrackReader::closeSegment() {
    decoder_.reset();
    file_.reset();
    decoded_.clear();
    placed_ = false;
}

bool AudioTrackReader::decodeUntil(std::int64_t from, std::int64_t until, std::shared_ptr<NSError>* error) {
    // Until the first frame is placed decodedEnd() means nothing, so the loop goes on whatever it
    // says.
    while (!sourceEnded_ && (!placed_ || decodedEnd() < until)) {
        if (!decodeFrame(error)) return false;
        // Sound before the stretch asked for is never heard (a frame ahead
        // of a segment's start): it is not kept.
        if (placed_) dropBefore(from);
    }
    return true;
}

bool AudioTrackReader::decodeFrame(std::shared_ptr<NSError>* error) {
    const EditSegment& segment = track_.segments[segmentIndex_];
    // Takes a frame if the decoder has one, otherwise feeds it one packet and asks again. Returns
    // true after one frame or once sourceEnded_ is set.
    for (;;) {
        switch (decoder_->receive(frame_.get())) {
        case MediaDecoder::Status::Frame: {
            converted_.clear();
            bool converted = resampler_.convert(*frame_, rate_, converted_, error);
            // Read before the unref, which resets the frame's fields.
            std::int64_t timestamp = frame_->best_effort_timestamp;
            av_frame_unref(frame_.get());
            if (!converted) return false;
            if (!placed_) {
                // The segment's first sound sets where all of it lies;
                // what follows is laid end to end.
                double seconds = timestamp == AV_NOPTS_VALUE ? segment.sourceStart
                                                              : FFmpeg::secondsOf(timestamp, timeBase_);
                // A damaged time far off still lands just outside the segment.
                double offset = std::clamp(seconds - segment.sourceStart, -segment.duration - 1, segment.duration + 1);
                // With sourceStart 10, targetStart 2 and a first frame at 9.98, the offset is
                // -0.02: at 48000 Hz the sound starts at frame 95040, 960 frames ahead of the
                // segment.
                decodedStart_ = frameIndex(segment.targetStart + offset);
                placed_ = true;
            }
            decoded_.insert(decoded_.end(), converted_.begin(), converted_.end());
            return true;
        }
        case MediaDecoder::Status::End: sourceEnded_ = true; return true;
        case MediaDecoder::Status::Failed:
            if (error) *error = soundUndecodable("the decoder failed");
            return false;
        case MediaDecoder::Status::NeedsInput: break;
        }
        // A decoder that wants input after the last packet has nothing more to give; without this
        // the loop would read past the end.
        if (inputEnded_) {
            sourceEnded_ = true;
            return true;
        }
        switch (file_->readPacket(packet_.get(), error)) {
        case MediaFile::ReadStatus::Packet: {
            bool goesOn = decoder_->send(packet_.get());
            av_packet_unref(packet_.get());
            if (!goesOn) {
                if (error) *error = soundUndecodable("too many damaged packets");
                return false;
            }
            break;
        }
        case MediaFile::ReadStatus::End:
            // The null packet tells the decoder to drain, and the loop goes on to collect the
            // frames it still holds.
            decoder_->send(nullptr);
            inputEnded_ = true;
            break;
        case MediaFile::ReadStatus::Truncated:  // a cut-short source is no take to export
        case MediaFile::ReadStatus::Failed: return false;
        }
    }
}
