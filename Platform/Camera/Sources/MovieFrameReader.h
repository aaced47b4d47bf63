#pragma once
// Reads a movie timeline in time order: its pictures as stored (not turned;
// the writer's transform turns them), and its sound as 16-bit stereo at
// 44.1 kHz, the sound up to each picture's time given before the picture.
// Stretches of several files follow one another; a gap in the sound is
// silence. A file whose pictures or sound stop well before the length it
// declares (cut short) fails the reading. One thread at a time.
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "AudioResampler.h"
#include "AudioSampleBuffer.h"
#include "MediaLimits.h"
#include "MediaTrackReader.h"
#include "MovieTimeline.h"
#include "NSError.h"
#include "VideoFrame.h"
#include "VideoFrameConverter.h"

class MovieFrameReader {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = AudioResampler::kChannels;

    // Reads the sound too when `withAudio` (and the timeline has some).
    MovieFrameReader(MovieTimeline timeline, MediaLimits limits, bool withAudio);
    ~MovieFrameReader();

    enum class Item { Picture, Sound, End, Failed };
    // The next picture or stretch of sound; Failed with an error when a
    // file cannot be read.
    Item next(VideoFrame& picture, AudioSampleBuffer& sound, std::shared_ptr<NSError>* error);

    const MovieTimeline& timeline() const { return timeline_; }

    // Given a picture's stored size, the largest size it is wanted at (its
    // shape kept); pictures are made smaller to fit it. Stored sizes when
    // unset.
    using PictureSizing = std::function<CGSize(CGSize stored)>;
    void setPictureSizing(PictureSizing sizing) { pictureSizing_ = std::move(sizing); }

private:
    // Opens the reader of a segment; false with the error.
    std::unique_ptr<MediaTrackReader> openSegment(const MovieTrackSegment& segment, MediaKind kind,
                                                  std::shared_ptr<NSError>* error);
    // Fill the look-ahead of each kind; false on failure.
    bool pullPicture(std::shared_ptr<NSError>* error);
    bool pullSound(std::shared_ptr<NSError>* error);
    CGImagePtr convertPicture(const AVFrame& frame, std::shared_ptr<NSError>* error);
    // Queues the picture held for a cut segment's start, at `time`.
    bool releaseHeldPicture(double time, std::shared_ptr<NSError>* error);

    MovieTimeline timeline_;
    MediaLimits limits_;
    bool withAudio_;

    std::size_t videoSegment_ = 0;
    std::unique_ptr<MediaTrackReader> videoReader_;
    double segmentReached_ = 0;  // where the segment's pictures have come to
    // The picture shown at a cut segment's start, converted only once it is
    // known to be the last before the cut.
    FFmpeg::FramePtr heldPicture_;
    std::deque<VideoFrame> pictures_;
    bool videoEnded_ = false;
    VideoFrameConverter converter_;
    PictureSizing pictureSizing_;

    std::size_t audioSegment_ = 0;
    std::unique_ptr<MediaTrackReader> audioReader_;
    double soundReached_ = 0;
    double silenceDone_ = 0;  // seconds of an empty segment given out
    std::deque<AudioSampleBuffer> sounds_;
    bool audioEnded_ = false;
    AudioResampler resampler_;
    std::vector<float> converted_;
};
