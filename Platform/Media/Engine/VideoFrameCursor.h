#pragma once
// Decoded pictures of one video stream in presentation order, with seeking.
// It remembers where it stands, so asking for later times in order goes on
// decoding from there instead of seeking back to a key frame each time.
#include <memory>

#include "FFmpeg.h"
#include "MediaDecoder.h"
#include "MediaFile.h"
#include "NSError.h"

// Timestamps read back from a container carry rounding of their own; times
// this close count as equal.
inline constexpr double kFrameTimeSlack = 1e-6;

struct DecodedFrame {
    FFmpeg::FramePtr frame;
    double seconds = 0;  // presentation time on the file's timeline
    double durationSeconds = 0;  // until the next frame, as far as known
};

class VideoFrameCursor {
public:
    // Reads `file`'s stream `streamIndex` (a video stream of its facts).
    static std::unique_ptr<VideoFrameCursor> open(MediaFile& file, int streamIndex, std::shared_ptr<NSError>* error);

    // The frame shown at `seconds`: the last one that starts at or before
    // it, or the first frame for earlier times. Past the last frame's start
    // this is the last frame; see endSeconds(). Null with an error when
    // nothing could be decoded.
    const DecodedFrame* frameAt(double seconds, std::shared_ptr<NSError>* error);
    // The first frame from the key frame at or before `seconds` (a seek and
    // one decoded picture).
    const DecodedFrame* keyFrameAt(double seconds, std::shared_ptr<NSError>* error);
    // Where the last frame of the stream ends, once decoding has reached the
    // end; infinity before.
    double endSeconds() const;

private:
    VideoFrameCursor(MediaFile& file, int streamIndex, std::unique_ptr<MediaDecoder> decoder);
    void seek(double seconds);
    // The next frame in presentation order; null at the end (no error) or
    // on failure (error set).
    std::unique_ptr<DecodedFrame> decodeNext(std::shared_ptr<NSError>* error);
    // Whether going on from the current place reaches `seconds` without
    // passing a key frame (cheaper than a seek).
    bool canContinueTo(double seconds);
    void advanceTo(double seconds, std::shared_ptr<NSError>* error);

    MediaFile& file_;
    int streamIndex_;
    std::unique_ptr<MediaDecoder> decoder_;
    FFmpeg::PacketPtr packet_;
    AVRational timeBase_;
    double nominalFrameSeconds_ = 0;
    double startSeconds_ = 0;
    std::unique_ptr<DecodedFrame> current_;  // the frame shown at the last asked time
    std::unique_ptr<DecodedFrame> next_;  // decoded, not yet shown
    bool inputEnded_ = false;
    bool atEnd_ = false;
};
