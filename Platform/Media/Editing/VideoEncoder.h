#pragma once
// H.264 encoding of an export's pictures with libx264: each decoded
// picture, of any size and format, converted to the output size and
// encoded at its time on the timeline. Packets come out in decode order
// with times in timeBase(). One thread at a time.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "FFmpeg.h"
#include "NSError.h"

class VideoEncoder {
public:
    struct Settings {
        int width = 0;
        int height = 0;
        int quality = 26;  // libx264's constant-quality factor
        std::string preset = "veryfast";
        int threads = 0;  // 0: the library's choice for this machine
        double frameRate = 30;  // a hint for rate control and key-frame spacing
        bool globalHeader = true;  // MP4 and QuickTime keep the headers once
    };
    using PacketSink = std::function<bool(AVPacket* packet, std::shared_ptr<NSError>* error)>;

    static std::unique_ptr<VideoEncoder> open(const Settings& settings, std::shared_ptr<NSError>* error);

    // Encodes `picture` at `seconds`, shown for `durationSeconds` (its
    // packet says so, and the last one thus ends the track where it
    // should); times must rise.
    bool encode(const AVFrame& picture, double seconds, double durationSeconds, const PacketSink& sink,
                std::shared_ptr<NSError>* error);
    // Drains what the encoder still holds.
    bool finish(const PacketSink& sink, std::shared_ptr<NSError>* error);

    const AVCodecContext& context() const { return *context_; }
    AVRational timeBase() const { return context_->time_base; }

private:
    bool send(const AVFrame* frame, const PacketSink& sink, std::shared_ptr<NSError>* error);

    FFmpeg::CodecContextPtr context_;
    FFmpeg::ScaleContextPtr scaler_;
    FFmpeg::FramePtr converted_;  // pictures of another size or format, converted
    FFmpeg::FramePtr passed_;  // a picture the encoder takes as it is
    FFmpeg::PacketPtr packet_;
    // How long each picture sent and not yet out shows, by its time in ticks.
    std::map<std::int64_t, std::int64_t> durations_;
};
