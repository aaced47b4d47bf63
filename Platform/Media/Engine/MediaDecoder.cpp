/*
 * Opens a decoder for one stream and runs packets in and frames out of it. open tests the codec
 * against the allowed list, copies the stream's parameters, applies the limits and only then opens
 * the codec; a failure on the way returns null and the owning pointers free what was allocated.
 * After that the caller sends packets and receives frames until NeedsInput, and sends a null
 * packet to get the last frames before End.
 */
#include "MediaDecoder.h"

#include "AVError.h"

bool MediaDecoder::isAllowed(AVCodecID codecID) {
    // The library's default decoder for the codec is the one tested, by its name, and open uses
    // the same lookup.
    const AVCodec* codec = avcodec_find_decoder(codecID);
    return codec && av_match_list(codec->name, kAllowedDecoders, ',') > 0;
}

std::unique_ptr<MediaDecoder> MediaDecoder::open(const AVStream& stream, const MediaLimits& limits,
                                                 std::shared_ptr<NSError>* error) {
    auto fail = [&](AVError code, const std::string& description, const std::string& reason) {
        if (error) *error = AVErrorMake(code, description, reason);
        return nullptr;
    };
    if (!isAllowed(stream.codecpar->codec_id)) {
        return fail(AVErrorDecoderNotFound, "The media file's format cannot be decoded.",
                    std::string("no decoder for ") + avcodec_get_name(stream.codecpar->codec_id));
    }
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    auto decoder = std::make_unique<MediaDecoder>();
    decoder->context_.reset(avcodec_alloc_context3(codec));
    AVCodecContext* context = decoder->context_.get();
    if (!context) return fail(AVErrorUnknown, "Out of memory opening a decoder.", "");
    int status = avcodec_parameters_to_context(context, stream.codecpar);
    if (status < 0) return fail(AVErrorDecodeFailed, "The media file cannot be decoded.", FFmpeg::errorText(status));
    context->pkt_timebase = stream.time_base;
    // A picture larger than this is refused by the decoder itself, whatever
    // the container said.
    context->max_pixels = limits.maximumPixels;
    context->thread_count = limits.decoderThreads;
    decoder->maximumRefusedPackets_ = limits.maximumConsecutiveDecodeErrors;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "codec_whitelist", kAllowedDecoders, 0);
    status = avcodec_open2(context, codec, &options);
    av_dict_free(&options);
    if (status < 0) return fail(AVErrorDecodeFailed, "The media file cannot be decoded.", FFmpeg::errorText(status));
    return decoder;
}

bool MediaDecoder::send(const AVPacket* packet) {
    int status = avcodec_send_packet(context_.get(), packet);
    // End of file here means the decoder was already told that the input ended, which is no
    // damage. Any other error counts as a refusal, a full decoder (EAGAIN) too, so frames have to
    // be received before sending more.
    bool accepted = status >= 0 || status == AVERROR_EOF;
    refusedPackets_ = accepted ? 0 : refusedPackets_ + 1;
    // With a limit of 3, the fourth refusal in a row gives false.
    return refusedPackets_ <= maximumRefusedPackets_;
}

MediaDecoder::Status MediaDecoder::receive(AVFrame* frame) {
    int status = avcodec_receive_frame(context_.get(), frame);
    if (status >= 0) return Status::Frame;
    if (status == AVERROR(EAGAIN)) return Status::NeedsInput;
    if (status == AVERROR_EOF) return Status::End;
    return Status::Failed;
}

// Also lets a decoder that was sent the null packet take packets again.
void MediaDecoder::flush() {
    avcodec_flush_buffers(context_.get());
    refusedPackets_ = 0;
}
