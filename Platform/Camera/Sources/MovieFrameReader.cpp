/*
 * Merges a timeline's pictures and sounds into one sequence ordered by time. Each kind has its own
 * segment index, open reader and queue; next() refills a queue only when it is empty, then hands
 * out the earlier front item. Within a segment, source times are shifted to timeline times, and
 * whatever lies outside a cut is dropped. A segment's reader is closed before the next one is
 * opened, so at most one file per kind is open.
 */
#include "MovieFrameReader.h"

#include <algorithm>
#include <cmath>

#include "AVError.h"
#include "FrameProcessing.h"
#include "VideoFrameCursor.h"

namespace {

// Sound handed out in stretches of at most this many samples.
constexpr int kSoundChunk = 4096;
// A track whose frames stop this long before the length its file declares
// was cut short (a truncated download or copy).
constexpr double kShortfallSeconds = 0.5;

std::shared_ptr<NSError> endsEarly(const MovieTrackSegment& segment, double reached) {
    return AVErrorMake(AVErrorFileFailedToParse, "The media file is damaged or not supported.",
                       segment.sourceURL.path() + " ends at " + std::to_string(reached) + " s of " +
                           std::to_string(segment.sourceStart + segment.durationSeconds) + " s");
}

// Clamping comes before scaling so that loud samples stay at the limit and do not overflow; -1
// becomes -32767.
std::int16_t toSample(float value) {
    float scaled = std::clamp(value, -1.0f, 1.0f) * 32767.0f;
    return static_cast<std::int16_t>(std::lround(scaled));
}

}  // namespace

MovieFrameReader::MovieFrameReader(MovieTimeline timeline, MediaLimits limits, bool withAudio)
    : timeline_(std::move(timeline)),
      limits_(limits),
      withAudio_(withAudio),
      converter_(FrameProcessing::framePool()) {
    // A kind with nothing to read counts as ended from the start, so next() does not try to pull
    // it.
    videoEnded_ = timeline_.video.empty();
    audioEnded_ = !withAudio_ || timeline_.audio.empty();
}

MovieFrameReader::~MovieFrameReader() = default;

std::unique_ptr<MediaTrackReader> MovieFrameReader::openSegment(const MovieTrackSegment& segment, MediaKind kind,
                                                                std::shared_ptr<NSError>* error) {
    auto asset = AVAsset::assetWithURL(segment.sourceURL);
    asset->setMediaLimits(limits_);
    auto reader = MediaTrackReader::open(*asset, kind, segment.sourceTrackID, error);
    // The seek lands on a key frame at or before the cut, so the first frames may lie before the
    // segment; the pull methods sort those out.
    if (reader && !segment.wholeTrack) reader->seek(segment.sourceStart);
    return reader;
}

MovieFrameReader::Item MovieFrameReader::next(VideoFrame& picture, AudioSampleBuffer& sound,
                                              std::shared_ptr<NSError>* error) {
    // Both queues need a front item, or an ended track, before times can be compared.
    if (pictures_.empty() && !videoEnded_ && !pullPicture(error)) return Item::Failed;
    if (sounds_.empty() && !audioEnded_ && !pullSound(error)) return Item::Failed;
    // On equal times the picture goes first, as the comparison is strict.
    bool soundFirst = !sounds_.empty() && (pictures_.empty() || sounds_.front().time < pictures_.front().time);
    if (soundFirst) {
        sound = std::move(sounds_.front());
        sounds_.pop_front();
        return Item::Sound;
    }
    if (!pictures_.empty()) {
        picture = std::move(pictures_.front());
        pictures_.pop_front();
        return Item::Picture;
    }
    return Item::End;
}

// Reads until at least one picture is queued or the segments run out. Returning true with an empty
// queue means the end, and videoEnded_ is then set.
bool MovieFrameReader::pullPicture(std::shared_ptr<NSError>* error) {
    while (pictures_.empty() && videoSegment_ < timeline_.video.size()) {
        const MovieTrackSegment& segment = timeline_.video[videoSegment_];
        auto nextSegment = [&] {
            videoReader_.reset();
            segmentReached_ = 0;
            ++videoSegment_;
        };
        // A gap gives no picture of its own; the pictures after it keep their later target times.
        if (segment.empty) {
            nextSegment();
            continue;
        }
        if (!videoReader_) {
            videoReader_ = openSegment(segment, MediaKind::Video, error);
            if (!videoReader_) return false;
            segmentReached_ = segment.sourceStart;
        }
        double seconds = 0;
        auto frame = videoReader_->next(&seconds, error);
        double end = segment.sourceStart + segment.durationSeconds;
        if (!frame) {
            if (error && *error) return false;
            // For a segment from 2 s lasting 10 s, pictures reaching 11.6 s are accepted, but
            // stopping at 11.4 s is more than half a second short of 12 s and fails.
            if (segmentReached_ < end - kShortfallSeconds) {
                if (error) *error = endsEarly(segment, segmentReached_);
                return false;
            }
            // If the file ends with no picture after the cut's start, the held one is still what
            // the segment shows.
            if (!releaseHeldPicture(segment.targetStart, error)) return false;
            nextSegment();
            continue;
        }
        double frameRate = videoReader_->track().nominalFrameRate;
        // Counts to the end of the picture, not its start, so the last picture's own length is not
        // taken as missing.
        segmentReached_ = std::max(segmentReached_, seconds + (frameRate > 0 ? 1 / frameRate : 0));
        // A picture that starts at the cut's end already belongs outside it. The held picture is
        // released first, since a short cut may contain no other.
        if (!segment.wholeTrack && seconds >= end - kFrameTimeSlack) {
            if (!releaseHeldPicture(segment.targetStart, error)) return false;
            nextSegment();
            continue;
        }
        // With a cut at 5.0 s and pictures at 4.96, 5.0 and 5.04, the second replaces the first,
        // and the third releases it at the segment's target start.
        if (!segment.wholeTrack && seconds <= segment.sourceStart + kFrameTimeSlack) {
            // Before the cut: the last such picture is what shows at the start.
            heldPicture_ = std::move(frame);
            continue;
        }
        if (!releaseHeldPicture(segment.targetStart, error)) return false;
        auto image = convertPicture(*frame, error);
        if (!image) return false;
        // The queue can now hold two pictures, the released one and this one, in time order. A
        // source time of 5.04 in a cut from 5.0 placed at 10 becomes 10.04.
        pictures_.push_back({std::move(image), segment.targetStart + (seconds - segment.sourceStart)});
    }
    if (pictures_.empty() && videoSegment_ >= timeline_.video.size()) videoEnded_ = true;
    return true;
}

CGImagePtr MovieFrameReader::convertPicture(const AVFrame& frame, std::shared_ptr<NSError>* error) {
    CGSize stored = CGSizeMake(frame.width, frame.height);
    // A zero size stands for no wish about the size, used while no sizing function is set.
    return converter_.imageFromFrame(frame, 0, pictureSizing_ ? pictureSizing_(stored) : CGSizeZero, error);
}

bool MovieFrameReader::releaseHeldPicture(double time, std::shared_ptr<NSError>* error) {
    if (!heldPicture_) return true;
    auto image = convertPicture(*heldPicture_, error);
    // Dropped before the result is checked, so a picture that failed to convert is not tried
    // again.
    heldPicture_.reset();
    if (!image) return false;
    pictures_.push_back({std::move(image), time});
    return true;
}

// Works like pullPicture(), but cuts inside a frame of sound, down to the sample, and makes
// silence for gaps.
bool MovieFrameReader::pullSound(std::shared_ptr<NSError>* error) {
    while (sounds_.empty() && audioSegment_ < timeline_.audio.size()) {
        const MovieTrackSegment& segment = timeline_.audio[audioSegment_];
        auto nextSegment = [&] {
            audioReader_.reset();
            // The resampler starts anew with the reader, as the next segment may come from another
            // file with another format.
            resampler_.reset();
            soundReached_ = 0;
            silenceDone_ = 0;
            ++audioSegment_;
        };
        if (segment.empty) {
            // Silence in pieces, so it interleaves with the pictures.
            double left = segment.durationSeconds - silenceDone_;
            // A 0.2 s gap is 8820 samples per channel, given out as 4096, 4096 and 628. When less
            // than half a sample is left, rounding gives 0 and the segment is done.
            auto frames = static_cast<std::int64_t>(std::llround(std::min(left, double(kSoundChunk) / kSampleRate) * kSampleRate));
            if (frames <= 0) {
                nextSegment();
                continue;
            }
            AudioSampleBuffer silence;
            silence.sampleRate = kSampleRate;
            silence.channels = kChannels;
            silence.time = segment.targetStart + silenceDone_;
            silence.samples.assign(static_cast<std::size_t>(frames) * kChannels, 0);
            silenceDone_ += static_cast<double>(frames) / kSampleRate;
            sounds_.push_back(std::move(silence));
            continue;
        }
        if (!audioReader_) {
            audioReader_ = openSegment(segment, MediaKind::Audio, error);
            if (!audioReader_) return false;
            soundReached_ = segment.sourceStart;
        }
        double seconds = 0;
        auto frame = audioReader_->next(&seconds, error);
        if (!frame) {
            if (error && *error) return false;
            if (soundReached_ < segment.sourceStart + segment.durationSeconds - kShortfallSeconds) {
                if (error) *error = endsEarly(segment, soundReached_);
                return false;
            }
            nextSegment();
            continue;
        }
        if (frame->sample_rate > 0)
            soundReached_ = std::max(soundReached_, seconds + static_cast<double>(frame->nb_samples) / frame->sample_rate);
        converted_.clear();
        if (!resampler_.convert(*frame, kSampleRate, converted_, error)) return false;
        // Counts samples per channel; the converted values are interleaved.
        auto count = static_cast<std::int64_t>(converted_.size() / kChannels);
        std::int64_t first = 0, last = count;  // the samples inside the segment
        if (!segment.wholeTrack) {
            double end = segment.sourceStart + segment.durationSeconds;
            // For a cut at 5 s and 1024 samples starting at 4.99 s, the first 441 are skipped. The
            // clamps keep both bounds inside the buffer and in order.
            first = std::clamp<std::int64_t>(std::llround((segment.sourceStart - seconds) * kSampleRate), 0, count);
            last = std::clamp<std::int64_t>(std::llround((end - seconds) * kSampleRate), first, count);
            if (seconds >= end) {
                nextSegment();
                continue;
            }
        }
        // The buffer lies wholly before the cut or the resampler gave nothing yet, so reading goes
        // on.
        if (last <= first) continue;
        AudioSampleBuffer sound;
        sound.sampleRate = kSampleRate;
        sound.channels = kChannels;
        // The time is that of the first sample kept, not of the decoded frame.
        sound.time = segment.targetStart + (seconds + static_cast<double>(first) / kSampleRate - segment.sourceStart);
        sound.samples.reserve(static_cast<std::size_t>(last - first) * kChannels);
        for (std::int64_t i = first * kChannels; i < last * kChannels; ++i) sound.samples.push_back(toSample(converted_[i]));
        sounds_.push_back(std::move(sound));
    }
    if (sounds_.empty() && audioSegment_ >= timeline_.audio.size()) audioEnded_ = true;
    return true;
}
