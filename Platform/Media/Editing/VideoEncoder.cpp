/*
 * Turns decoded pictures into H.264 packets. open() configures libx264 and allocates the frames
 * and the packet that later calls reuse. encode() brings a picture to the output size and YUV420P,
 * stamps it in 1/90000 s ticks and passes it to send(), which feeds the encoder and hands whatever
 * packets are ready to the caller's sink. The encoder holds pictures back, so a packet may come
 * out several calls after its picture; durations_ joins the two again by time. finish() comes
 * last, because it puts the encoder into draining, after which it takes no more pictures.
 */
#include "VideoEncoder.h"

#include <algorithm>
#include <cmath>

#include "AVError.h"

namespace {

// Ticks of the pictures' times: fine enough for any frame rate.
constexpr AVRational kVideoTimeBase{1, 90000};
// A key frame at least this often, so players seek quickly in the result.
constexpr double kKeyFrameSeconds = 2;

// FFmpeg's error codes are negative, so a status of 0 means there is no library error text to
// append.
std::shared_ptr<NSError> encodingFailed(const std::string& reason, int status = 0) {
    return AVErrorMake(AVErrorExportFailed, "The video could not be encoded.",
                       status < 0 ? reason + ": " + FFmpeg::errorText(status) : reason);
}

}  // namespace

std::unique_ptr<VideoEncoder> VideoEncoder::open(const Settings& settings, std::shared_ptr<NSError>* error) {
    auto fail = [&](const std::string& reason, int status = 0) {
        if (error) *error = encodingFailed(reason, status);
        return nullptr;
    };
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) return fail("no H.264 encoder");
    if (settings.width < 2 || settings.height < 2) return fail("no picture size");
    auto encoder = std::unique_ptr<VideoEncoder>(new VideoEncoder());
    encoder->context_.reset(avcodec_alloc_context3(codec));
    AVCodecContext* context = encoder->context_.get();
    if (!context) return fail("out of memory");
    // The encoder takes even sizes only.
    context->width = settings.width & ~1;
    context->height = settings.height & ~1;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = kVideoTimeBase;
    // NaN, infinite, zero and negative rates fall back to 30, and anything above 240 is capped.
    // The rate also sets the key-frame distance: 29.97 gives lround(59.94) = 60 pictures, while a
    // rate of 0.1 would round to 0 and is raised to 1.
    double rate = std::isfinite(settings.frameRate) && settings.frameRate > 0 ? std::min(settings.frameRate, 240.0) : 30;
    context->framerate = av_d2q(rate, 100000);
    context->gop_size = std::max(1, static_cast<int>(std::lround(rate * kKeyFrameSeconds)));
    context->thread_count = settings.threads;
    context->color_range = AVCOL_RANGE_MPEG;
    if (settings.globalHeader) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Preset and crf are libx264's private options, read when the codec opens, so they must be set
    // before avcodec_open2().
    av_opt_set(context->priv_data, "preset", settings.preset.c_str(), 0);
    av_opt_set(context->priv_data, "crf", std::to_string(settings.quality).c_str(), 0);
    int status = avcodec_open2(context, codec, nullptr);
    if (status < 0) return fail("cannot open the H.264 encoder", status);
    encoder->converted_ = FFmpeg::makeFrame();
    encoder->converted_->format = AV_PIX_FMT_YUV420P;
    encoder->converted_->width = context->width;
    encoder->converted_->height = context->height;
    // The buffer is sized from the format, width and height set just above, so those assignments
    // have to come first.
    if (av_frame_get_buffer(encoder->converted_.get(), 0) < 0) return fail("out of memory for a picture");
    encoder->passed_ = FFmpeg::makeFrame();
    encoder->packet_ = FFmpeg::makePacket();
    return encoder;
}

bool VideoEncoder::encode(const AVFrame& picture, double seconds, double durationSeconds, const PacketSink& sink,
                          std::shared_ptr<NSError>* error) {
    if (picture.width <= 0 || picture.height <= 0 || picture.format < 0) {
        if (error) *error = encodingFailed("a picture without pixels");
        return false;
    }
    AVCodecContext* context = context_.get();
    AVFrame* input = converted_.get();
    if (picture.format == AV_PIX_FMT_YUV420P && picture.width == context->width && picture.height == context->height) {
        // Already what the encoder takes: handed over as it is, without a copy.
        av_frame_unref(passed_.get());
        // Takes a second reference to the same pixels, because the time and picture type are
        // written below and the caller's frame is const.
        if (av_frame_ref(passed_.get(), &picture) < 0) {
            if (error) *error = encodingFailed("out of memory for a picture");
            return false;
        }
        input = passed_.get();
    } else {
        // The encoder may still hold the last converted picture: a fresh buffer then.
        if (av_frame_make_writable(converted_.get()) < 0) {
            if (error) *error = encodingFailed("out of memory for a picture");
            return false;
        }
        // The cached context is reused while sizes and formats stay the same, and is freed and
        // replaced when they change. Ownership is released into the call for that reason: were
        // scaler_ to keep the old pointer, it would be freed twice.
        scaler_.reset(sws_getCachedContext(scaler_.release(), picture.width, picture.height,
                                           static_cast<AVPixelFormat>(picture.format), context->width,
                                           context->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                                           nullptr));
        if (!scaler_) {
            if (error) *error = encodingFailed("no conversion for a picture of this format");
            return false;
        }
        sws_scale(scaler_.get(), picture.data, picture.linesize, 0, picture.height, converted_->data,
                  converted_->linesize);
    }
    // A picture at 0.5 s shown for 1/30 s gets the time 45000 and the duration 3000. The duration
    // is at least one tick, so a very short picture doesn't end up with none.
    input->pts = std::llround(seconds * context->time_base.den / context->time_base.num);
    durations_[input->pts] =
        std::max<std::int64_t>(1, std::llround(durationSeconds * context->time_base.den / context->time_base.num));
    // The source's picture types would make the encoder copy its key frames.
    input->pict_type = AV_PICTURE_TYPE_NONE;
    input->key_frame = 0;
    bool sent = send(input, sink, error);
    // The encoder keeps its own reference to what it needs, so this one is dropped at once, also
    // after a failure. It does nothing when the picture was converted.
    av_frame_unref(passed_.get());
    return sent;
}

bool VideoEncoder::finish(const PacketSink& sink, std::shared_ptr<NSError>* error) {
    return send(nullptr, sink, error);
}

bool VideoEncoder::send(const AVFrame* frame, const PacketSink& sink, std::shared_ptr<NSError>* error) {
    int status = avcodec_send_frame(context_.get(), frame);
    if (status < 0) {
        if (error) *error = encodingFailed("the encoder refused a picture", status);
        return false;
    }
    for (;;) {
        // Reading on until the encoder wants more input (EAGAIN) or is drained (EOF) leaves room
        // for the next avcodec_send_frame(), which is why EAGAIN from that call needs no handling.
        status = avcodec_receive_packet(context_.get(), packet_.get());
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return true;
        if (status < 0) {
            if (error) *error = encodingFailed("encoding failed", status);
            return false;
        }
        // The encoder leaves the duration out; the picture's own is known.
        if (auto shown = durations_.find(packet_->pts); shown != durations_.end()) {
            packet_->duration = shown->second;
            durations_.erase(shown);
        }
        // The packet is lent to the sink for this call only: it is unreferenced right after and
        // reused for the next one.
        bool written = sink(packet_.get(), error);
        av_packet_unref(packet_.get());
        if (!written) return false;
    }
}
