/*
 * Writes a QuickTime or MPEG-4 movie with H.264 pictures and AAC or plain 16-bit sound through
 * FFmpeg. A caller opens the encoder, feeds pictures and sound with their times in seconds, and
 * calls finish last. Pictures are scaled to YUV and encoded; sound is fitted to the track's sample
 * count, then encoded or stored as it is. Both paths end in the same packet writer and reuse one
 * packet. The first failure is kept, and every later encode or finish call returns it.
 */
#include "MovieEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "AVError.h"
#include "AVMediaFormat.h"
#include "DisplayMatrix.h"
#include "FramePixels.h"
#include "Log.h"

namespace {

// Picture times in 1/90000 s, the usual video clock: exact for 20, 25, 30
// and 60 frames a second.
constexpr int kVideoTimescale = 90000;
// What the encoder assumes until timestamps say otherwise (rate control
// follows the timestamps).
constexpr int kNominalFrameRate = 30;
// A key frame at least every this many pictures.
constexpr int kKeyFrameInterval = 60;
// The largest picture and the longest silence we write.
constexpr int kMaximumSide = 8192;
constexpr double kMaximumGapSeconds = 60;

bool isIdentity(const CGAffineTransform& t) {
    return t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1 && t.tx == 0 && t.ty == 0;
}

// The chroma planes of 4:2:0 video have half the width and height, so both sides must be even: 479
// becomes 480, and 480 stays.
int evenUp(int value) {
    return value + (value & 1);
}

}  // namespace

// Freeing the context does not close its file, so that comes first. After a successful finish the
// file pointer is already null and only the context is freed.
void MovieEncoder::OutputDeleter::operator()(AVFormatContext* context) const {
    if (context->pb) avio_closep(&context->pb);
    avformat_free_context(context);
}

// Returns null on any failure, with the reason in `error`. The comma expressions call fail for its
// effects and then yield null; the half-built encoder is released by its unique_ptr.
std::unique_ptr<MovieEncoder> MovieEncoder::open(const MovieEncoderSettings& settings, std::shared_ptr<NSError>* error) {
    FFmpeg::routeLogToAppLog();
    std::unique_ptr<MovieEncoder> encoder(new MovieEncoder());
    encoder->settings_ = settings;
    MovieEncoderSettings& own = encoder->settings_;
    // Checked before rounding up, which cannot pass the limit because the limit is even: 8191
    // becomes 8192.
    if (own.width <= 0 || own.height <= 0 || own.width > kMaximumSide || own.height > kMaximumSide)
        return encoder->fail(error, "the size is out of range"), nullptr;
    own.width = evenUp(own.width);
    own.height = evenUp(own.height);
    bool mp4 = own.fileType == AVFileTypeMPEG4;
    if (!mp4 && own.fileType != AVFileTypeQuickTimeMovie)
        return encoder->fail(error, "unknown file type \"" + own.fileType + "\""), nullptr;
    if (own.audio && (own.audioSampleRate < 8000 || own.audioSampleRate > 192000 || own.audioChannels < 1 ||
                      own.audioChannels > 2))
        return encoder->fail(error, "unsupported sound format"), nullptr;
    if (mp4) own.audioPassthrough = false;  // MPEG-4 files hold no PCM here

    AVFormatContext* output = nullptr;
    int status = avformat_alloc_output_context2(&output, nullptr, mp4 ? "mp4" : "mov", nullptr);
    if (status < 0 || !output) return encoder->fail(error, "no movie writer", status), nullptr;
    encoder->output_.reset(output);
    // Both tracks must exist before the header is written, since the header fixes the set of
    // streams.
    if (!encoder->openVideo(error) || (own.audio && !encoder->openAudio(error))) return nullptr;
    // "file:" keeps a colon in the path from naming another protocol.
    status = avio_open(&output->pb, ("file:" + own.path).c_str(), AVIO_FLAG_WRITE);
    if (status < 0) return encoder->fail(error, "cannot create " + own.path, status), nullptr;
    // This may replace the time base requested for a stream, which is why writePacket converts
    // every packet's times to the stream's own base.
    status = avformat_write_header(output, nullptr);
    if (status < 0 || output->pb->error < 0)
        return encoder->fail(error, "cannot start the file", status < 0 ? status : output->pb->error), nullptr;
    return encoder;
}

MovieEncoder::~MovieEncoder() {
    sws_freeContext(scaler_);
}

// Records and logs only the first failure; later calls hand out that same error whatever reason
// they pass, so the guards at the top of the other methods can pass an empty one. It returns false
// so that a caller can fail and return in one statement.
bool MovieEncoder::fail(std::shared_ptr<NSError>* error, const std::string& reason, int status) {
    if (!failed_) {
        failed_ = true;
        failure_ = AVErrorMake(AVErrorUnknown, "The movie could not be written.",
                               status < 0 ? reason + ": " + FFmpeg::errorText(status) : reason);
        Log::error("movie writer: {}", status < 0 ? reason + ": " + FFmpeg::errorText(status) : reason);
    }
    if (error) *error = failure_;
    return false;
}

bool MovieEncoder::openVideo(std::shared_ptr<NSError>* error) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) return fail(error, "no H.264 encoder");
    video_.reset(avcodec_alloc_context3(codec));
    AVCodecContext* encoder = video_.get();
    encoder->width = settings_.width;
    encoder->height = settings_.height;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = AVRational{1, kVideoTimescale};
    encoder->framerate = AVRational{kNominalFrameRate, 1};
    encoder->gop_size = kKeyFrameInterval;
    // Without B-frames pictures are coded in the order they are shown, so decoding and display
    // order agree.
    encoder->max_b_frames = 0;
    encoder->thread_count = 1;
    // These tags tell players how to turn the YUV back into RGB. They match swscale's defaults for
    // this conversion, BT.601 coefficients and limited range; changing one without the other would
    // shift the colours.
    encoder->color_range = AVCOL_RANGE_MPEG;
    encoder->colorspace = AVCOL_SPC_SMPTE170M;
    encoder->color_primaries = AVCOL_PRI_SMPTE170M;
    encoder->color_trc = AVCOL_TRC_SMPTE170M;
    // MP4 and MOV keep the codec's parameter sets in the track description instead of the stream.
    // The flag has to be set before the encoder opens.
    if (output_->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(encoder->priv_data, "preset", "veryfast", 0);
    // With a bit rate the size is steered towards that average; without one the quality is held
    // constant and the size follows the content.
    if (settings_.averageBitRate > 0) encoder->bit_rate = settings_.averageBitRate;
    else av_opt_set(encoder->priv_data, "crf", "23", 0);
    int status = avcodec_open2(encoder, codec, nullptr);
    if (status < 0) return fail(error, "cannot open the H.264 encoder", status);
    videoStream_ = avformat_new_stream(output_.get(), nullptr);
    // Copied after opening, because the parameter sets exist only from then on.
    if (!videoStream_ || avcodec_parameters_from_context(videoStream_->codecpar, encoder) < 0)
        return fail(error, "cannot add the video track");
    videoStream_->time_base = encoder->time_base;
    // The transform is stored as track metadata for the player to apply; the pixels themselves are
    // not turned.
    if (!isIdentity(settings_.transform)) {
        auto* side = av_stream_new_side_data(videoStream_, AV_PKT_DATA_DISPLAYMATRIX, sizeof(DisplayMatrix::Matrix));
        if (!side) return fail(error, "cannot store the transform");
        auto matrix = DisplayMatrix::fromTransform(settings_.transform);
        std::memcpy(side, matrix.data(), sizeof matrix);
    }
    // One picture buffer serves the whole movie; convertPicture refills it for each frame.
    picture_ = FFmpeg::makeFrame();
    picture_->format = AV_PIX_FMT_YUV420P;
    picture_->width = settings_.width;
    picture_->height = settings_.height;
    if (av_frame_get_buffer(picture_.get(), 0) < 0) return fail(error, "out of memory for a picture");
    return true;
}

bool MovieEncoder::openAudio(std::shared_ptr<NSError>* error) {
    int rate = settings_.audioSampleRate, channels = settings_.audioChannels;
    audioStream_ = avformat_new_stream(output_.get(), nullptr);
    if (!audioStream_) return fail(error, "cannot add the sound track");
    // No encoder is made here, so aac_ stays null, and that is how writeSamples and writePacket
    // recognise plain sound. For 44100 Hz stereo the block is 2 * 2 = 4 bytes and the rate 44100 *
    // 16 * 2 = 1411200 bits a second.
    if (settings_.audioPassthrough) {
        AVCodecParameters* parameters = audioStream_->codecpar;
        parameters->codec_type = AVMEDIA_TYPE_AUDIO;
        parameters->codec_id = AV_CODEC_ID_PCM_S16LE;
        parameters->format = AV_SAMPLE_FMT_S16;
        parameters->sample_rate = rate;
        av_channel_layout_default(&parameters->ch_layout, channels);
        parameters->bits_per_coded_sample = 16;
        parameters->block_align = 2 * channels;
        parameters->bit_rate = static_cast<std::int64_t>(rate) * 16 * channels;
        audioStream_->time_base = AVRational{1, rate};
        return true;
    }
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) return fail(error, "no AAC encoder");
    aac_.reset(avcodec_alloc_context3(codec));
    AVCodecContext* encoder = aac_.get();
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder->sample_rate = rate;
    av_channel_layout_default(&encoder->ch_layout, channels);
    encoder->bit_rate = 64000 * channels;
    encoder->time_base = AVRational{1, rate};
    if (output_->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(encoder->priv_data, "aac_coder", "fast", 0);
    int status = avcodec_open2(encoder, codec, nullptr);
    if (status < 0) return fail(error, "cannot open the AAC encoder", status);
    if (avcodec_parameters_from_context(audioStream_->codecpar, encoder) < 0) return fail(error, "cannot add the sound track");
    audioStream_->time_base = encoder->time_base;
    return true;
}

bool MovieEncoder::convertPicture(const CGImage& picture, std::shared_ptr<NSError>* error) {
    if (failed_) return fail(error, "");
    FramePixels pixels = pixelsOf(picture);
    // The scaler depends on the source size, so it is kept while that size stays the same and
    // rebuilt when it changes.
    if (!scaler_ || scalerWidth_ != pixels.width || scalerHeight_ != pixels.height) {
        sws_freeContext(scaler_);
        // Shrinking packed BGRA with the wide bilinear filter costs two and a
        // half times the two-tap one (7.5 against 2.9 ms from 1080p to 360p);
        // two taps is what sampling a texture gives, so exports use it.
        bool shrinking = pixels.width > settings_.width || pixels.height > settings_.height;
        scaler_ = sws_getContext(pixels.width, pixels.height, AV_PIX_FMT_BGRA, settings_.width, settings_.height,
                                 AV_PIX_FMT_YUV420P, shrinking ? SWS_FAST_BILINEAR : SWS_BILINEAR, nullptr, nullptr,
                                 nullptr);
        scalerWidth_ = pixels.width;
        scalerHeight_ = pixels.height;
        if (!scaler_) return fail(error, "cannot scale a picture of " + std::to_string(pixels.width) + " x " +
                                             std::to_string(pixels.height));
    }
    // The encoder may still hold a reference to the last picture's buffer. This gives the frame a
    // buffer of its own in that case, so that scaling does not overwrite a picture waiting to be
    // encoded.
    if (av_frame_make_writable(picture_.get()) < 0) return fail(error, "out of memory for a picture");
    const std::uint8_t* planes[1] = {pixels.data};
    const int strides[1] = {pixels.bytesPerRow};
    sws_scale(scaler_, planes, strides, 0, pixels.height, picture_->data, picture_->linesize);
    return true;
}

bool MovieEncoder::encodePicture(const CGImage& picture, double seconds, std::shared_ptr<NSError>* error) {
    if (failed_) return fail(error, "");
    auto pts = static_cast<std::int64_t>(std::llround(seconds * kVideoTimescale));
    if (!std::isfinite(seconds) || pts <= lastPts_) return true;  // not after the last: skipped
    if (!convertPicture(picture, error)) return false;
    // Measured before lastPts_ moves on, and only when there was an earlier picture. Pictures at 0
    // s and 1/30 s have times 0 and 3000, giving an interval of 3000.
    if (lastPts_ >= 0) frameInterval_ = pts - lastPts_;
    lastPts_ = pts;
    picture_->pts = pts;
    return sendVideo(picture_.get(), error);
}

// Sends one picture, or null to start draining, then takes every packet that is ready. The encoder
// may hold pictures back, so one call can yield no packet or several; EAGAIN means it wants more
// input, EOF that it is drained.
bool MovieEncoder::sendVideo(const AVFrame* frame, std::shared_ptr<NSError>* error) {
    int status = avcodec_send_frame(video_.get(), frame);
    if (status < 0) return fail(error, "the encoder refused a picture", status);
    for (;;) {
        status = avcodec_receive_packet(video_.get(), packet_.get());
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return true;
        if (status < 0) return fail(error, "encoding failed", status);
        // Every picture lasts until the next; without a length the last one
        // would fall off the track's end.
        if (packet_->duration == 0)
            packet_->duration = frameInterval_ > 0 ? frameInterval_ : kVideoTimescale / kNominalFrameRate;
        if (!writePacket(packet_.get(), videoStream_, error)) return false;
    }
}

bool MovieEncoder::writePacket(AVPacket* packet, AVStream* stream, std::shared_ptr<NSError>* error) {
    // Packet times are in the base of whatever made them: the video encoder, the AAC encoder, or
    // single samples for plain sound. A time of 3000 in 1/90000 s becomes 1000 in a stream
    // counting 1/30000 s.
    AVRational from = stream == videoStream_ ? video_->time_base
                      : aac_                 ? aac_->time_base
                                             : AVRational{1, settings_.audioSampleRate};
    av_packet_rescale_ts(packet, from, stream->time_base);
    packet->stream_index = stream->index;
    // The muxer takes over the packet's data and may hold it back to order the tracks by time. The
    // packet is left blank and can be used again.
    int status = av_interleaved_write_frame(output_.get(), packet);
    av_packet_unref(packet);
    if (status < 0) return fail(error, "writing failed", status);
    return true;
}

// Places sound by sample position, filling gaps with silence and cutting overlaps. At 44100 Hz
// with 44100 samples so far, a buffer at 1.01 s starts at 44541 and is preceded by 441 silent
// samples; one of 1024 starting at 43588 loses its first 512.
bool MovieEncoder::encodeSound(const AudioSampleBuffer& sound, double seconds, std::shared_ptr<NSError>* error) {
    if (failed_) return fail(error, "");
    if (!audioStream_ || sound.samples.empty()) return true;
    if (sound.sampleRate != settings_.audioSampleRate || sound.channels != settings_.audioChannels)
        return fail(error, "sound of another format than the track's");
    int channels = sound.channels;
    std::int64_t frames = sound.frameCount();
    // Counted per channel, including samples still waiting to fill an AAC frame; the waiting ones
    // are interleaved, hence the division.
    std::int64_t expected = samplesWritten_ + static_cast<std::int64_t>(pendingSamples_.size()) / channels;
    double startSample = seconds * sound.sampleRate;
    if (!std::isfinite(startSample)) return true;
    auto at = static_cast<std::int64_t>(std::llround(startSample));
    // A sample or two either way is rounding between the two clocks.
    if (std::llabs(at - expected) <= 2) at = expected;
    // Everything in this buffer has been covered already, so it is dropped without an error.
    if (at + frames <= expected) return true;
    std::int64_t skip = at < expected ? expected - at : 0;
    if (at > expected) {
        // The cap bounds the memory for one call: 60 s of 44100 Hz stereo is 5292000 values, about
        // 10.6 MB.
        auto gap = std::min<std::int64_t>(at - expected, static_cast<std::int64_t>(kMaximumGapSeconds * sound.sampleRate));
        std::vector<std::int16_t> silence(static_cast<std::size_t>(gap) * channels, 0);
        if (!writeSamples(silence.data(), gap, error)) return false;
    }
    return writeSamples(sound.samples.data() + skip * channels, frames - skip, error);
}

bool MovieEncoder::writeSamples(const std::int16_t* samples, std::int64_t frames, std::shared_ptr<NSError>* error) {
    int channels = settings_.audioChannels;
    // AAC takes sound in frames of fixed length, so samples queue up until one is full. Plain
    // sound below has no such unit and becomes a packet at once.
    if (aac_) {
        pendingSamples_.insert(pendingSamples_.end(), samples, samples + frames * channels);
        return sendAudioFrames(false, error);
    }
    if (av_new_packet(packet_.get(), static_cast<int>(frames * channels * 2)) < 0) return fail(error, "out of memory for sound");
    std::memcpy(packet_->data, samples, static_cast<std::size_t>(frames) * channels * 2);
    packet_->pts = packet_->dts = samplesWritten_;
    packet_->duration = frames;
    samplesWritten_ += frames;
    return writePacket(packet_.get(), audioStream_, error);
}

// Encodes the queued samples in whole frames; with `flush` the short remainder goes too. With 1024
// samples a frame in stereo, 5000 queued values make two frames of 2048 and leave 904, which a
// flush sends as a last frame of 452 samples per channel.
bool MovieEncoder::sendAudioFrames(bool flush, std::shared_ptr<NSError>* error) {
    AVCodecContext* encoder = aac_.get();
    int channels = settings_.audioChannels;
    std::size_t frameSamples = static_cast<std::size_t>(encoder->frame_size) * channels;
    // Counts the values consumed, so the queue is trimmed once after the loop instead of for each
    // frame.
    std::size_t used = 0;
    while (pendingSamples_.size() - used >= frameSamples || (flush && pendingSamples_.size() > used)) {
        std::size_t take = std::min(frameSamples, pendingSamples_.size() - used);
        auto frame = FFmpeg::makeFrame();
        frame->format = AV_SAMPLE_FMT_FLTP;
        frame->sample_rate = encoder->sample_rate;
        frame->nb_samples = static_cast<int>(take / channels);
        av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout);
        if (av_frame_get_buffer(frame.get(), 0) < 0) return fail(error, "out of memory for sound");
        // Splits the interleaved samples into one plane per channel and scales them to floats:
        // -32768 becomes -1 and 16384 becomes 0.5.
        for (int channel = 0; channel < channels; ++channel) {
            auto* plane = reinterpret_cast<float*>(frame->data[channel]);
            for (int i = 0; i < frame->nb_samples; ++i)
                plane[i] = pendingSamples_[used + static_cast<std::size_t>(i) * channels + channel] / 32768.0f;
        }
        // The AAC time base is one sample, so the running count is the timestamp.
        frame->pts = samplesWritten_;
        samplesWritten_ += frame->nb_samples;
        used += take;
        int status = avcodec_send_frame(encoder, frame.get());
        if (status < 0) return fail(error, "the AAC encoder refused sound", status);
        for (;;) {
            status = avcodec_receive_packet(encoder, packet_.get());
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) break;
            if (status < 0) return fail(error, "AAC encoding failed", status);
            if (!writePacket(packet_.get(), audioStream_, error)) return false;
        }
    }
    pendingSamples_.erase(pendingSamples_.begin(), pendingSamples_.begin() + static_cast<std::ptrdiff_t>(used));
    return true;
}

// To be called once, after the last picture and sound. Both encoders are drained before the
// trailer, because packets cannot be added after it.
bool MovieEncoder::finish(std::shared_ptr<NSError>* error) {
    if (failed_) return fail(error, "");
    if (!sendVideo(nullptr, error)) return false;
    if (aac_) {
        if (!sendAudioFrames(true, error)) return false;
        // The flush above only empties our own queue; the null frame makes the encoder release the
        // packets it still holds.
        int status = avcodec_send_frame(aac_.get(), nullptr);
        if (status < 0) return fail(error, "the AAC encoder could not finish", status);
        for (;;) {
            status = avcodec_receive_packet(aac_.get(), packet_.get());
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) break;
            if (status < 0) return fail(error, "AAC encoding failed", status);
            if (!writePacket(packet_.get(), audioStream_, error)) return false;
        }
    }
    // The trailer holds the index of the samples, without which players cannot read the movie.
    int status = av_write_trailer(output_.get());
    if (status < 0) return fail(error, "cannot finish the file", status);
    // Forces buffered bytes out so that a late write error, such as a full disk, is reported here
    // and not lost.
    avio_flush(output_->pb);
    if (output_->pb->error < 0) return fail(error, "cannot finish the file", output_->pb->error);
    status = avio_closep(&output_->pb);
    if (status < 0) return fail(error, "cannot close the file", status);
    return true;
}
