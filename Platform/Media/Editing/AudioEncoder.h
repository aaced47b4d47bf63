#pragma once
// AAC encoding of an export's mixed sound: interleaved float stereo in any
// amounts, cut into the encoder's frames; the last short frame goes out
// at finish(). Packets come out with times in timeBase() (samples). One
// thread at a time.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "FFmpeg.h"
#include "NSError.h"

class AudioEncoder {
public:
    static constexpr int kChannels = 2;
    using PacketSink = std::function<bool(AVPacket* packet, std::shared_ptr<NSError>* error)>;

    static std::unique_ptr<AudioEncoder> open(int rate, int bitRate, bool globalHeader, std::shared_ptr<NSError>* error);

    bool encode(const float* interleaved, std::size_t frames, const PacketSink& sink, std::shared_ptr<NSError>* error);
    bool finish(const PacketSink& sink, std::shared_ptr<NSError>* error);

    const AVCodecContext& context() const { return *context_; }
    AVRational timeBase() const { return context_->time_base; }

private:
    bool sendFrame(const float* interleaved, std::size_t frames, const PacketSink& sink, std::shared_ptr<NSError>* error);
    bool send(const AVFrame* frame, const PacketSink& sink, std::shared_ptr<NSError>* error);

    FFmpeg::CodecContextPtr context_;
    FFmpeg::FramePtr frame_;
    FFmpeg::PacketPtr packet_;
    std::vector<float> pending_;  // interleaved, less than a frame's worth
    std::int64_t samples_ = 0;  // sent so far
};
