#pragma once
// A decoder for one video or audio stream of a MediaFile, opened with the
// file's limits (picture area, threads, the allowed decoders).
#include <memory>

#include "FFmpeg.h"
#include "MediaLimits.h"
#include "NSError.h"

class MediaDecoder {
public:
    // The decoders for what the app's files hold (H.264 and HEVC pictures,
    // MPEG-4 Visual from older encoders, AAC, MP3 and PCM sound); the
    // demuxer's probing is held to the same list.
    static constexpr const char* kAllowedDecoders =
        "h264,hevc,mpeg4,aac,mp3float,mp3,pcm_s16le,pcm_s16be,pcm_s24le,pcm_f32le";

    // Whether one of the allowed decoders takes this codec.
    static bool isAllowed(AVCodecID codec);

    static std::unique_ptr<MediaDecoder> open(const AVStream& stream, const MediaLimits& limits,
                                              std::shared_ptr<NSError>* error);

    enum class Status { Frame, NeedsInput, End, Failed };
    // Takes a packet (null: the input has ended). A refused packet (damaged
    // data) is skipped and decoding goes on with the next one; false once
    // more than the limits allow were refused in a row: time to give up.
    bool send(const AVPacket* packet);
    // The next decoded frame, in presentation order.
    Status receive(AVFrame* frame);
    // Drops what is buffered, after a seek.
    void flush();

    const AVCodecContext& context() const { return *context_; }

private:
    FFmpeg::CodecContextPtr context_;
    int maximumRefusedPackets_ = 0;
    int refusedPackets_ = 0;  // in a row, since the last accepted packet or flush
};
