#pragma once
// Writes a movie file with FFmpeg: H.264 pictures (libx264, veryfast, no
// B-frames, one thread) from BGRA frames of any size, scaled to the
// movie's, and sound from 16-bit samples, stored as they came (PCM) or
// encoded as AAC. Times are seconds from the movie's start. Any failure
// (the folder missing, the disk full) makes the call answer false with an
// error, and every later call too. One thread at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AudioSampleBuffer.h"
#include "CGImage.h"
#include "FFmpeg.h"
#include "Geometry.h"
#include "NSError.h"

struct MovieEncoderSettings {
    std::string path;
    // AVFileTypeQuickTimeMovie or AVFileTypeMPEG4.
    std::string fileType;
    int width = 0;
    int height = 0;
    // Bits per second on average; 0 for the encoder's constant quality.
    std::int64_t averageBitRate = 0;
    // Stored as the video track's display matrix.
    CGAffineTransform transform = CGAffineTransformIdentity;
    bool audio = false;
    int audioSampleRate = 44100;
    int audioChannels = 1;
    // PCM as it came (QuickTime only; an MPEG-4 file takes AAC instead).
    bool audioPassthrough = true;
};

class MovieEncoder {
public:
    // Creates the file and writes its header; null with an error.
    static std::unique_ptr<MovieEncoder> open(const MovieEncoderSettings& settings, std::shared_ptr<NSError>* error);
    ~MovieEncoder();
    MovieEncoder(const MovieEncoder&) = delete;
    MovieEncoder& operator=(const MovieEncoder&) = delete;

    // A picture shown from `seconds` on; one not later than the last is
    // skipped (answering true).
    bool encodePicture(const CGImage& picture, double seconds, std::shared_ptr<NSError>* error);
    // The conversion half of encodePicture: the picture as the encoder's
    // YUV frame (kept inside), for timing the stages apart.
    bool convertPicture(const CGImage& picture, std::shared_ptr<NSError>* error);
    // Sound whose first sample plays at `seconds`; what overlaps sound
    // already written is dropped, a gap is filled with silence.
    bool encodeSound(const AudioSampleBuffer& sound, double seconds, std::shared_ptr<NSError>* error);
    // Drains the encoders and completes the file.
    bool finish(std::shared_ptr<NSError>* error);

    const MovieEncoderSettings& settings() const { return settings_; }

private:
    MovieEncoder() = default;
    bool fail(std::shared_ptr<NSError>* error, const std::string& reason, int status = 0);
    bool openVideo(std::shared_ptr<NSError>* error);
    bool openAudio(std::shared_ptr<NSError>* error);
    bool sendVideo(const AVFrame* frame, std::shared_ptr<NSError>* error);
    bool sendAudioFrames(bool flush, std::shared_ptr<NSError>* error);
    bool writePacket(AVPacket* packet, AVStream* stream, std::shared_ptr<NSError>* error);
    bool writeSamples(const std::int16_t* samples, std::int64_t frames, std::shared_ptr<NSError>* error);

    struct OutputDeleter {
        void operator()(AVFormatContext* context) const;
    };

    MovieEncoderSettings settings_;
    std::unique_ptr<AVFormatContext, OutputDeleter> output_;
    FFmpeg::CodecContextPtr video_;
    FFmpeg::CodecContextPtr aac_;  // null: PCM stored as it came
    AVStream* videoStream_ = nullptr;
    AVStream* audioStream_ = nullptr;
    FFmpeg::FramePtr picture_;
    FFmpeg::PacketPtr packet_ = FFmpeg::makePacket();
    SwsContext* scaler_ = nullptr;
    int scalerWidth_ = 0, scalerHeight_ = 0;
    std::int64_t lastPts_ = -1;
    std::int64_t frameInterval_ = 0;  // between the last two pictures, in the stream's ticks
    std::int64_t samplesWritten_ = 0;  // per channel
    std::vector<std::int16_t> pendingSamples_;  // waiting for a whole AAC frame
    bool failed_ = false;
    std::shared_ptr<NSError> failure_;
};
