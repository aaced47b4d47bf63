#pragma once
// FFmpeg's C headers and owning pointers for the objects we hold, so a
// failure half way through never leaks a context or a frame. The headers
// come through FFmpegLibrary.h: the libraries are loaded on the first call
// into them.
#include "FFmpegLibrary.h"

#include <cstdint>
#include <memory>
#include <string>

namespace FFmpeg {

struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScaleContextDeleter {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using ScaleContextPtr = std::unique_ptr<SwsContext, ScaleContextDeleter>;

inline FramePtr makeFrame() { return FramePtr(av_frame_alloc()); }
inline PacketPtr makePacket() { return PacketPtr(av_packet_alloc()); }

// A timestamp in seconds; 0 for a missing one or an empty time base.
inline double secondsOf(std::int64_t timestamp, AVRational timeBase) {
    if (timestamp == AV_NOPTS_VALUE || timeBase.den == 0) return 0;
    return static_cast<double>(timestamp) * timeBase.num / timeBase.den;
}

// The library's text for an error code ("Invalid data found when processing input").
std::string errorText(int code);

// The libraries' own messages go to our log at debug level instead of the
// console (a damaged file makes them chatty). Safe to call any number of times.
void routeLogToAppLog();

}  // namespace FFmpeg
