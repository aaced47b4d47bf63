/*
 * Turns interleaved stereo floats into AAC packets through FFmpeg. Sound collects in pending_
 * until it fills whole frames; each frame is split by channel, stamped with its sample position
 * and sent, and the packets that are ready go to the sink. Call finish once, after the last
 * encode, because it ends the encoder's stream.
 */
#include "AudioEncoder.h"

#include <algorithm>

#include "AVError.h"

namespace {

std::shared_ptr<NSError> soundEncodingFailed(const std::string& reason, int status = 0) {
    return AVErrorMake(AVErrorExportFailed, "The sound could not be encoded.",
                       status < 0 ? reason + ": " + FFmpeg::errorText(status) : reason);
}

}  // namespace

std::unique_ptr<AudioEncoder> AudioEncoder::open(int rate, int bitRate, bool globalHeader,
                                                 std::shared_ptr<NSError>* error) {
    // Gives back nullptr so that a failure is reported and returned in one statement. Callers may
    // pass a null error pointer.
    auto fail = [&](const std::string& reason, int status = 0) {
        if (error) *error = soundEncodingFailed(reason, status);
        return nullptr;
    };
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) return fail("no AAC encoder");
    auto encoder = std::unique_ptr<AudioEncoder>(new AudioEncoder());
    encoder->context_.reset(avcodec_alloc_context3(codec));
    AVCodecContext* context = encoder->context_.get();
    if (!context) return fail("out of memory");
    // Planar floats, one plane per channel: sendFrame fills its frames in this layout, so the two
    // must change together.
    context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    context->sample_rate = rate;
    context->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    context->bit_rate = bitRate;
    // One tick is one sample, which lets sendFrame use its sample count as the time: at rate
    // 44100, 44100 ticks are one second.
    context->time_base = AVRational{1, rate};
    // Puts the codec's header data in the context instead of the stream; it has to be set before
    // the encoder is opened.
    if (globalHeader) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int status = avcodec_open2(context, codec, nullptr);
    if (status < 0) return fail("cannot open the AAC encoder", status);
    encoder->frame_ = FFmpeg::makeFrame();
    encoder->packet_ = FFmpeg::makePacket();
    return encoder;
}

bool AudioEncoder::encode(const float* interleaved, std::size_t frames, const PacketSink& sink,
                          std::shared_ptr<NSError>* error) {
    pending_.insert(pending_.end(), interleaved, interleaved + frames * kChannels);
    auto frameSize = static_cast<std::size_t>(context_->frame_size);
    std::size_t offset = 0;
    // The offset counts floats, not frames. With a frame size of 1024, 2500 pending frames are
    // 5000 floats: two passes take 4096 and 904 stay for the next call.
    for (; pending_.size() - offset >= frameSize * kChannels; offset += frameSize * kChannels) {
        if (!sendFrame(pending_.data() + offset, frameSize, sink, error)) return false;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

bool AudioEncoder::finish(const PacketSink& sink, std::shared_ptr<NSError>* error) {
    if (!pending_.empty()) {
        // The encoder accepts a short frame only as the last one, which is why encode holds the
        // rest back until now.
        if (!sendFrame(pending_.data(), pending_.size() / kChannels, sink, error)) return false;
        pending_.clear();
    }
    // A null frame starts draining, so packets the encoder was still holding come out.
    return send(nullptr, sink, error);
}

bool AudioEncoder::sendFrame(const float* interleaved, std::size_t frames, const PacketSink& sink, std::shared_ptr<NSError>* error) {
    // Drops the previous buffers and gets new ones each time, since the encoder may still hold
    // references to the old samples. Format, sample count and layout must be set before the
    // buffers are allocated.
    av_frame_unref(frame_.get());
    frame_->format = AV_SAMPLE_FMT_FLTP;
    frame_->sample_rate = context_->sample_rate;
    frame_->nb_samples = static_cast<int>(frames);
    av_channel_layout_copy(&frame_->ch_layout, &context_->ch_layout);
    if (av_frame_get_buffer(frame_.get(), 0) < 0) {
        if (error) *error = soundEncodingFailed("out of memory for sound");
        return false;
    }
    auto* left = reinterpret_cast<float*>(frame_->data[0]);
    auto* right = reinterpret_cast<float*>(frame_->data[1]);
    for (std::size_t i = 0; i < frames; ++i) {
        left[i] = interleaved[i * kChannels];
        right[i] = interleaved[i * kChannels + 1];
    }
    // Takes the count before this frame is added, so full frames of 1024 start at 0, 1024, 2048.
    frame_->pts = samples_;
    samples_ += static_cast<std::int64_t>(frames);
    return send(frame_.get(), sink, error);
}

bool AudioEncoder::send(const AVFrame* frame, const PacketSink& sink, std::shared_ptr<NSError>* error) {
    int status = avcodec_send_frame(context_.get(), frame);
    if (status < 0) {
        if (error) *error = soundEncodingFailed("the encoder refused sound", status);
        return false;
    }
    // One frame may yield no packet or several. EAGAIN means more input is wanted and EOF that
    // draining is done; both are success.
    for (;;) {
        status = avcodec_receive_packet(context_.get(), packet_.get());
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return true;
        if (status < 0) {
            if (error) *error = soundEncodingFailed("encoding failed", status);
            return false;
        }
        bool written = sink(packet_.get(), error);
        // Released before the result is checked, so a failing sink leaves nothing behind. The sink
        // can rely on the packet only during its call.
        av_packet_unref(packet_.get());
        if (!written) return false;
    }
}
