/*
 * Writes synthetic clips through FFmpeg: numbered or painted pictures, a sine tone, or both, as
 * MP4, QuickTime or MPEG transport stream. SampleMedia::write checks the options and hands them to
 * a SampleEncoder, which opens the encoders, writes the header, feeds pictures and sound in time
 * order, drains the encoders and writes the trailer. That order is fixed, as the header needs the
 * finished track settings and the trailer needs the last packets. cachedSample puts a file cache
 * in front, keyed by a text of the options, and frameNumberAt tells which picture shows at a given
 * time.
 */
#include "SampleMedia.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include "AVError.h"
#include "DisplayMatrix.h"
#include "FFmpeg.h"

namespace {

// Bumped whenever the pictures or the encoding change, so cached samples
// of an older kind are not reused.
constexpr int kSampleFormatVersion = 2;
// PCM sound is written in chunks of this many samples.
constexpr int kPcmChunkSamples = 1024;
// Also the sound's time base, so a sound timestamp is simply the number of its first sample.
constexpr int kSampleRate = 44100;
// Share of full scale at the tone's peak: in 16-bit sound 0.25 * 32767 rounds to 8192.
constexpr double kToneLevel = 0.25;

// Freeing the context does not close its file, so the file is closed first. The pointer is null
// when writing failed before the file was opened.
struct OutputDeleter {
    void operator()(AVFormatContext* context) const {
        if (context->pb) avio_closep(&context->pb);
        avformat_free_context(context);
    }
};

// The 4:2:0 pictures share one colour sample among 2 x 2 pixels, so both sides must be even: 101
// becomes 102, 100 stays.
int evenUp(int value) {
    return value + (value & 1);
}

// Drops trailing zeros, which std::to_string would keep, so 2.0 reads "2" and 0.5 reads "0.5" in
// file names.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Limited-range BT.601 components of a colour.
struct YUV {
    std::uint8_t y, u, v;
};

// Integer arithmetic in 1/256 steps, with 128 added to round. Black gives (16, 128, 128), white
// (235, 128, 128) and pure red (82, 90, 240), so the results fit their bytes.
YUV toYUV(SampleFrameCode::Colour c) {
    int r = c.red, g = c.green, b = c.blue;
    return YUV{static_cast<std::uint8_t>(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16),
               static_cast<std::uint8_t>(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128),
               static_cast<std::uint8_t>(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128)};
}

// The components of one 0xAARRGGBB pixel.
SampleFrameCode::Colour pixelColour(std::uint32_t pixel) {
    return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
            static_cast<std::uint8_t>(pixel)};
}

// Makes one file: build it, call write once and let it go, since closing the file is left to the
// destructor. The steps return false through fail at the first problem; a partly written file then
// stays on disk for the caller to remove.
class SampleEncoder {
public:
    SampleEncoder(const SampleMediaOptions& options, const SampleMedia::PicturePainter& painter,
                  std::shared_ptr<NSError>* error)
        : options_(options), painter_(painter), error_(error) {}

    bool write(const std::string& path) {
        FFmpeg::routeLogToAppLog();
        shownWidth_ = evenUp(options_.width);
        shownHeight_ = evenUp(options_.height);
        // Options give the size as shown; the file stores the picture turned. A clip shown at 360
        // x 640 with rotation 90 is stored as 640 x 360, with a matrix that turns it upright.
        turns_ = options_.rotation / 90;
        storedWidth_ = turns_ % 2 ? shownHeight_ : shownWidth_;
        storedHeight_ = turns_ % 2 ? shownWidth_ : shownHeight_;

        AVFormatContext* output = nullptr;
        // MP4 holds no PCM sound here: that goes into a QuickTime movie.
        const char* container = options_.transportStream ? "mpegts" : options_.pcmAudio ? "mov" : "mp4";
        // The container is named outright rather than guessed from the path, because cachedSample
        // writes to a name ending in ".part-..." that tells FFmpeg nothing.
        int status = avformat_alloc_output_context2(&output, nullptr, container, path.c_str());
        if (status < 0 || !output) return fail(std::string("no writer for ") + container, status);
        output_.reset(output);
        // Tracks must exist before the header is written. Opening the encoders before the file
        // also means that a missing encoder leaves no file behind.
        if ((options_.video && !openVideo()) || (options_.audio && !openAudio())) return false;
        // "file:" keeps a colon in the path from naming another protocol.
        status = avio_open(&output_->pb, ("file:" + path).c_str(), AVIO_FLAG_WRITE);
        if (status < 0) return fail("cannot create " + path, status);
        AVDictionary* muxerOptions = nullptr;
        // The index first, so players can start from the head of a download.
        if (!options_.transportStream) av_dict_set(&muxerOptions, "movflags", "+faststart", 0);
        status = avformat_write_header(output_.get(), &muxerOptions);
        // FFmpeg hands back the options it did not use, so the dictionary is freed whether or not
        // the header succeeded.
        av_dict_free(&muxerOptions);
        if (status < 0) return fail("cannot start the file", status);
        return encodeAll() && finish();
    }

private:
    // Returns false so that callers can report and leave in one statement. FFmpeg's own text is
    // added only for a negative status; a null error_ means nobody wants the reason.
    bool fail(const std::string& reason, int status = 0) {
        if (error_) {
            *error_ = AVErrorMake(AVErrorUnknown, "The sample video could not be written.",
                                  status < 0 ? reason + ": " + FFmpeg::errorText(status) : reason);
        }
        return false;
    }

    // The encoder must be open already, since opening it fills in settings that the track copies.
    // The time base is a wish: writing the header may replace it, which is why send rescales
    // timestamps.
    AVStream* addStream(AVCodecContext* encoder) {
        AVStream* stream = avformat_new_stream(output_.get(), nullptr);
        if (!stream || avcodec_parameters_from_context(stream->codecpar, encoder) < 0) return nullptr;
        stream->time_base = encoder->time_base;
        return stream;
    }

    bool openVideo() {
        // libx264 where present; the MPEG-4 Visual encoder is always built in.
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        bool x264 = codec != nullptr;
        if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        if (!codec) return fail("no video encoder");
        video_.reset(avcodec_alloc_context3(codec));
        AVCodecContext* encoder = video_.get();
        // Seconds become whole pictures, at least one: 2 s at 30 a second gives 60, while 0.01 s
        // would round to 0 and becomes 1, making every picture a key frame.
        int keyFrameInterval = std::max(1, static_cast<int>(std::lround(options_.keyFrameIntervalSeconds *
                                                                         options_.framesPerSecond)));
        encoder->width = storedWidth_;
        encoder->height = storedHeight_;
        encoder->pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick per picture, so encodePicture can use the picture's number as its timestamp.
        encoder->time_base = AVRational{1, options_.framesPerSecond};
        encoder->framerate = AVRational{options_.framesPerSecond, 1};
        encoder->gop_size = keyFrameInterval;
        encoder->keyint_min = keyFrameInterval;
        encoder->max_b_frames = options_.bFrames;
        // These four describe what toYUV produces. Changing its formula without them would make
        // players show wrong colours.
        encoder->color_range = AVCOL_RANGE_MPEG;
        encoder->colorspace = AVCOL_SPC_SMPTE170M;
        encoder->color_primaries = AVCOL_PRI_SMPTE170M;
        encoder->color_trc = AVCOL_TRC_SMPTE170M;
        // A transport stream carries the picture settings before each key frame, where a viewer may join.
        if (output_->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // One thread: the same bytes on every machine, and no waiting on
        // other threads when many clips are made side by side.
        encoder->thread_count = 1;
        if (x264) {
            // Private options count only if set before avcodec_open2. The 0 to 51 quality goes
            // straight in as x264's rate factor, where lower is better.
            av_opt_set(encoder->priv_data, "preset", "ultrafast", 0);
            av_opt_set(encoder->priv_data, "crf", std::to_string(options_.quality).c_str(), 0);
            // Key frames only on the interval, never on picture changes.
            std::string parameters = "scenecut=0:bframes=" + std::to_string(options_.bFrames);
            av_opt_set(encoder->priv_data, "x264-params", parameters.c_str(), 0);
        } else {
            encoder->flags |= AV_CODEC_FLAG_QSCALE;
            // Brings the x264 scale roughly onto this encoder's quantiser: 23 gives 4, 51 gives
            // 10, and anything below 15 gives 2.
            encoder->global_quality = FF_QP2LAMBDA * std::clamp(options_.quality / 5, 2, 31);
        }
        int status = avcodec_open2(encoder, codec, nullptr);
        if (status < 0) return fail("cannot open the video encoder", status);
        videoStream_ = addStream(encoder);
        if (!videoStream_) return fail("cannot add the video track");
        if (turns_ != 0) {
            // The matrix is attached before the header is written, so that it can go into the
            // track's description. It undoes the turn that fillShownRect applies to the pixels.
            auto* side = av_stream_new_side_data(videoStream_, AV_PKT_DATA_DISPLAYMATRIX, sizeof(DisplayMatrix::Matrix));
            if (!side) return fail("cannot store the orientation");
            auto matrix = DisplayMatrix::fromTransform(
                DisplayMatrix::transformForQuarterTurns(turns_, CGSizeMake(storedWidth_, storedHeight_)));
            std::memcpy(side, matrix.data(), sizeof matrix);
        }
        // One picture buffer serves the whole clip; encodePicture redraws it for each frame.
        picture_ = FFmpeg::makeFrame();
        picture_->format = AV_PIX_FMT_YUV420P;
        picture_->width = storedWidth_;
        picture_->height = storedHeight_;
        if (av_frame_get_buffer(picture_.get(), 0) < 0) return fail("out of memory for a picture");
        return true;
    }

    bool openAudio() {
        const AVCodec* codec = avcodec_find_encoder(options_.pcmAudio ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_AAC);
        if (!codec) return fail("no sound encoder");
        audio_.reset(avcodec_alloc_context3(codec));
        AVCodecContext* encoder = audio_.get();
        // The AAC encoder takes floats and the PCM one 16-bit integers; encodeSound picks its
        // sample type by the same option, so the two must change together.
        encoder->sample_fmt = options_.pcmAudio ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLTP;
        encoder->sample_rate = kSampleRate;
        av_channel_layout_default(&encoder->ch_layout, 1);
        encoder->bit_rate = options_.pcmAudio ? 0 : 64000;
        encoder->time_base = AVRational{1, kSampleRate};
        if (output_->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (!options_.pcmAudio) av_opt_set(encoder->priv_data, "aac_coder", "fast", 0);
        int status = avcodec_open2(encoder, codec, nullptr);
        if (status < 0) return fail("cannot open the AAC encoder", status);
        audioStream_ = addStream(encoder);
        if (!audioStream_) return fail("cannot add the sound track");
        return true;
    }

    // Pictures and sound in time order, so the file interleaves them.
    bool encodeAll() {
        // Lengths round to whole pictures and samples: 1.5 s at 25 a second gives 38 pictures and
        // 66150 samples. A track that is switched off counts 0 and never enters the loop below.
        auto frames = options_.video
                          ? static_cast<std::int64_t>(std::llround(options_.durationSeconds * options_.framesPerSecond))
                          : 0;
        auto samples = options_.audio ? static_cast<std::int64_t>(std::llround(options_.durationSeconds * kSampleRate))
                                      : 0;
        std::int64_t frame = 0, sample = 0;
        constexpr double kNever = std::numeric_limits<double>::infinity();
        // Whichever track is behind goes next, pictures first on a tie. At 25 pictures a second
        // with 1024-sample chunks the order is picture 0, sound at 0 s, sound at 0.023 s, picture
        // 1 at 0.04 s. A finished track reports infinity and lets the other run out.
        while (frame < frames || sample < samples) {
            double pictureTime = frame < frames ? static_cast<double>(frame) / options_.framesPerSecond : kNever;
            double soundTime = sample < samples ? static_cast<double>(sample) / kSampleRate : kNever;
            if (pictureTime <= soundTime) {
                if (!encodePicture(frame++)) return false;
            } else {
                // AAC sets a fixed frame size when it opens; PCM leaves it at 0 and takes any
                // count.
                int chunk = audio_->frame_size > 0 ? audio_->frame_size : kPcmChunkSamples;
                // The last chunk may be shorter: 66150 samples make 64 chunks of 1024 and one of
                // 614.
                int count = static_cast<int>(std::min<std::int64_t>(chunk, samples - sample));
                if (!encodeSound(sample, count)) return false;
                sample += count;
            }
        }
        // Encoders hold frames back, so each is drained before the trailer; otherwise the clip
        // would lose its end.
        return (!video_ || send(video_.get(), videoStream_, nullptr)) &&
               (!audio_ || send(audio_.get(), audioStream_, nullptr));
    }

    bool encodePicture(std::int64_t number) {
        // The encoder may still hold the last picture's buffer. This call moves the frame to a
        // buffer of its own in that case, so that drawing cannot alter a picture still waiting to
        // be encoded.
        if (av_frame_make_writable(picture_.get()) < 0) return fail("out of memory for a picture");
        if (painter_) {
            paintPicture(number);
        } else {
            // Drawing works in shown coordinates and knows nothing of the rotation; the callback
            // turns each rectangle into stored ones.
            SampleFrameCode::draw(shownWidth_, shownHeight_, number, options_.background,
                                  [this](int x0, int y0, int x1, int y1, SampleFrameCode::Colour colour) {
                                      fillShownRect(x0, y0, x1, y1, toYUV(colour));
                                  });
        }
        picture_->pts = number;
        return send(video_.get(), videoStream_, picture_.get());
    }

    // The painter's picture (upright, so shown and stored sizes agree) in
    // the stored one: each pixel's brightness, each 2 x 2 block's colour.
    void paintPicture(std::int64_t number) {
        // Starts every picture as opaque black, so parts the painter leaves alone do not keep the
        // previous picture. The vector keeps its memory from frame to frame.
        painted_.assign(static_cast<std::size_t>(shownWidth_) * static_cast<std::size_t>(shownHeight_), 0xFF000000u);
        // The last argument is the row length in bytes, four per pixel with no padding; the
        // painter gets the size after rounding up to even.
        painter_(number, painted_.data(), shownWidth_, shownHeight_, shownWidth_ * 4);
        auto at = [this](int x, int y) { return painted_[static_cast<std::size_t>(y) * shownWidth_ + x]; };
        for (int y = 0; y < shownHeight_; ++y)
            for (int x = 0; x < shownWidth_; ++x)
                picture_->data[0][y * picture_->linesize[0] + x] = toYUV(pixelColour(at(x, y))).y;
        for (int y = 0; y < shownHeight_ / 2; ++y) {
            for (int x = 0; x < shownWidth_ / 2; ++x) {
                // The four pixels are averaged as RGB and converted once. Sums reach at most 4 *
                // 255 = 1020; two white and two black pixels give 510 / 4 = 127.
                int sum[3] = {0, 0, 0};
                for (int corner = 0; corner < 4; ++corner) {
                    // Corners 0 to 3 walk the block row by row: the remainder picks the column,
                    // the quotient the row. Even sides keep the last block inside the picture.
                    const SampleFrameCode::Colour c = pixelColour(at(2 * x + corner % 2, 2 * y + corner / 2));
                    sum[0] += c.red;
                    sum[1] += c.green;
                    sum[2] += c.blue;
                }
                const YUV block = toYUV({static_cast<std::uint8_t>(sum[0] / 4), static_cast<std::uint8_t>(sum[1] / 4),
                                         static_cast<std::uint8_t>(sum[2] / 4)});
                picture_->data[1][y * picture_->linesize[1] + x] = block.u;
                picture_->data[2][y * picture_->linesize[2] + x] = block.v;
            }
        }
    }

    // A rectangle of the shown picture, filled where it lies in the stored one.
    void fillShownRect(int x0, int y0, int x1, int y1, YUV colour) {
        // The ends are exclusive, so a turn that mirrors an axis swaps start and end. For a clip
        // shown at 360 x 640, x 0 to 10 and y 20 to 30 become, at one quarter turn, stored x 20 to
        // 30 and y 350 to 360; at three, x 610 to 620 and y 0 to 10.
        int sx0 = x0, sy0 = y0, sx1 = x1, sy1 = y1;
        if (turns_ == 1) {
            sx0 = y0;
            sx1 = y1;
            sy0 = storedHeight_ - x1;
            sy1 = storedHeight_ - x0;
        } else if (turns_ == 2) {
            sx0 = storedWidth_ - x1;
            sx1 = storedWidth_ - x0;
            sy0 = storedHeight_ - y1;
            sy1 = storedHeight_ - y0;
        } else if (turns_ == 3) {
            sx0 = storedWidth_ - y1;
            sx1 = storedWidth_ - y0;
            sy0 = x0;
            sy1 = x1;
        }
        // Parts outside the picture are cut off. A rectangle wholly outside shrinks to nothing and
        // leaves at the next check, before a negative width could reach memset as a huge size.
        sx0 = std::clamp(sx0, 0, storedWidth_);
        sx1 = std::clamp(sx1, 0, storedWidth_);
        sy0 = std::clamp(sy0, 0, storedHeight_);
        sy1 = std::clamp(sy1, 0, storedHeight_);
        if (sx1 <= sx0 || sy1 <= sy0) return;
        // Filled row by row, since linesize may be longer than the picture is wide.
        for (int y = sy0; y < sy1; ++y) std::memset(picture_->data[0] + y * picture_->linesize[0] + sx0, colour.y, sx1 - sx0);
        // The colour planes are half as wide and half as high, so the edges are halved: 20 to 30
        // becomes 10 to 15.
        for (int y = sy0 / 2; y < sy1 / 2; ++y) {
            std::memset(picture_->data[1] + y * picture_->linesize[1] + sx0 / 2, colour.u, (sx1 - sx0) / 2);
            std::memset(picture_->data[2] + y * picture_->linesize[2] + sx0 / 2, colour.v, (sx1 - sx0) / 2);
        }
    }

    bool encodeSound(std::int64_t firstSample, int count) {
        auto sound = FFmpeg::makeFrame();
        sound->format = audio_->sample_fmt;
        sound->sample_rate = kSampleRate;
        sound->nb_samples = count;
        // Format, sample count and channel layout must be set before av_frame_get_buffer, which
        // works out the buffer's size from them.
        av_channel_layout_copy(&sound->ch_layout, &audio_->ch_layout);
        if (av_frame_get_buffer(sound.get(), 0) < 0) return fail("out of memory for sound");
        double step = 2 * M_PI * options_.toneHertz / kSampleRate;
        for (int i = 0; i < count; ++i) {
            // The phase comes from the sample's number in the whole clip, not in the chunk, so the
            // wave runs on without clicks between chunks. A 441 Hz tone repeats every 100 samples.
            double level = kToneLevel * std::sin(step * static_cast<double>(firstSample + i));
            if (options_.pcmAudio) {
                reinterpret_cast<std::int16_t*>(sound->data[0])[i] = static_cast<std::int16_t>(std::lround(level * 32767));
            } else {
                reinterpret_cast<float*>(sound->data[0])[i] = static_cast<float>(level);
            }
        }
        sound->pts = firstSample;
        return send(audio_.get(), audioStream_, sound.get());
    }

    // Feeds the encoder (null: drain) and writes what comes out.
    bool send(AVCodecContext* encoder, AVStream* stream, const AVFrame* frame) {
        // Each call takes out all packets that are ready, so the encoder has room for the next
        // frame. After a null frame it accepts no more, and the loop below ends at end-of-file
        // rather than at EAGAIN.
        int status = avcodec_send_frame(encoder, frame);
        if (status < 0) return fail("the encoder refused a frame", status);
        auto packet = FFmpeg::makePacket();
        for (;;) {
            status = avcodec_receive_packet(encoder, packet.get());
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return true;
            if (status < 0) return fail("encoding failed", status);
            // Every picture lasts one frame; without a duration the last
            // one would be cut from the track's length.
            if (encoder == video_.get() && packet->duration == 0) packet->duration = 1;
            // Encoder ticks become the track's ticks. If the container chose 1/12800 for 25
            // pictures a second, picture 3 moves to 1536.
            av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
            // Set by hand, because the encoder does not know which track it feeds.
            packet->stream_index = stream->index;
            // FFmpeg takes over the packet's data and leaves the packet blank, so one packet
            // object serves the whole loop. It also holds packets back as needed to interleave the
            // tracks.
            status = av_interleaved_write_frame(output_.get(), packet.get());
            if (status < 0) return fail("writing failed", status);
        }
    }

    bool finish() {
        // Writes the index, and for MP4 and QuickTime moves it to the front. The file itself is
        // closed later, by OutputDeleter.
        int status = av_write_trailer(output_.get());
        if (status < 0) return fail("cannot finish the file", status);
        return true;
    }

    SampleMediaOptions options_;
    SampleMedia::PicturePainter painter_;
    // Belongs to the caller and may be null; it must outlive the encoder.
    std::shared_ptr<NSError>* error_;
    std::vector<std::uint32_t> painted_;
    int shownWidth_ = 0, shownHeight_ = 0, storedWidth_ = 0, storedHeight_ = 0, turns_ = 0;
    // Owns the tracks behind videoStream_ and audioStream_, so those two are never freed here.
    std::unique_ptr<AVFormatContext, OutputDeleter> output_;
    FFmpeg::CodecContextPtr video_;
    FFmpeg::CodecContextPtr audio_;
    AVStream* videoStream_ = nullptr;
    AVStream* audioStream_ = nullptr;
    FFmpeg::FramePtr picture_;
};

// Returns the reason for a refusal, or an empty text when the options can be encoded.
// SampleEncoder relies on these ranges and does not check again.
std::string checkOptions(const SampleMediaOptions& options) {
    // Up to the encoder's own limit, beyond what players accept, so tests
    // can make pictures that are too large.
    if (options.width < 2 || options.height < 2 || options.width > 16384 || options.height > 16384) {
        return "the size must be 2 to 16384 pixels a side";
    }
    if (options.rotation % 90 != 0 || options.rotation < 0 || options.rotation > 270) {
        return "the rotation must be 0, 90, 180 or 270";
    }
    // Written as a negated range so that a NaN, which fails every comparison, is refused too.
    if (!(options.durationSeconds > 0 && options.durationSeconds <= 3600)) return "the length must be up to an hour";
    if (options.framesPerSecond < 1 || options.framesPerSecond > 120) return "the frame rate must be 1 to 120";
    if (!(options.keyFrameIntervalSeconds > 0)) return "the key-frame interval must be positive";
    // A tone at or above half the sample rate, 22050 Hz, cannot be represented and would come out
    // as a lower one.
    if (!(options.toneHertz > 0 && options.toneHertz < kSampleRate / 2.0)) return "the tone must be audible";
    if (!options.video && (!options.audio || options.pcmAudio)) return "a file without pictures holds AAC sound";
    // encodeAll and the header need no special case for transport streams because PCM and the
    // orientation matrix are ruled out here.
    if (options.transportStream && (options.pcmAudio || options.rotation != 0)) {
        return "a transport stream holds AAC sound and upright pictures";
    }
    if (options.quality < 0 || options.quality > 51) return "the quality must be 0 to 51";
    if (options.bFrames < 0 || options.bFrames > 8) return "up to 8 B-frames";
    return "";
}

}  // namespace

// Serves as the cache key in cachedSample, so an option that changes the file must show up here,
// or an unlike clip would be reused. A 360 x 640 clip could read
// "360x640-r90-2s-30fps-k1-tone440-204060-q23".
std::string SampleMediaOptions::description() const {
    // Six hex digits and the closing null fit in the eight bytes.
    char colour[8];
    std::snprintf(colour, sizeof colour, "%02x%02x%02x", background.red, background.green, background.blue);
    return std::to_string(width) + "x" + std::to_string(height) + "-r" + std::to_string(rotation) + "-" +
           number(durationSeconds) + "s-" + std::to_string(framesPerSecond) + "fps-k" +
           number(keyFrameIntervalSeconds) + (bFrames ? "-b" + std::to_string(bFrames) : "") + (audio ? "-tone" + number(toneHertz) : "-silent") + "-" + colour + "-q" +
           std::to_string(quality) + (pcmAudio && audio ? "-pcm" : "") + (video ? "" : "-novideo") + (transportStream ? "-ts" : "");
}

namespace SampleMedia {

bool write(const std::string& path, const SampleMediaOptions& options, std::shared_ptr<NSError>* error,
           const PicturePainter& painter) {
    std::string problem = checkOptions(options);
    // paintPicture copies pixels without turning them, hence no rotation. An earlier problem is
    // kept rather than overwritten.
    if (problem.empty() && painter && (options.rotation != 0 || !options.video))
        problem = "painted pictures are upright pictures of a video";
    if (!problem.empty()) {
        if (error) *error = AVErrorMake(AVErrorUnknown, "The sample video could not be written.", problem);
        return false;
    }
    // The encoder is a temporary that dies at the end of this statement, so the file is closed by
    // the time the caller sees the result and may rename or remove it.
    return SampleEncoder(options, painter, error).write(path);
}

// Returns the path of a ready clip, making it if needed, or an empty text with the error set.
// Painted clips do not come through here, as a painter has no part in the file name.
std::string cachedSample(const std::string& folder, const SampleMediaOptions& options,
                         std::shared_ptr<NSError>* error) {
    namespace fs = std::filesystem;
    const char* extension = options.transportStream                ? ".ts"
                            : options.pcmAudio && options.audio ? ".mov"
                            : options.video                     ? ".mp4"
                                                                : ".m4a";
    std::string path = folder + "/sample-" + options.description() + "-v" + std::to_string(kSampleFormatVersion) + extension;
    std::error_code ignored;
    // An empty file counts as missing and is made again.
    if (fs::is_regular_file(path, ignored) && fs::file_size(path, ignored) > 0) return path;
    fs::create_directories(folder, ignored);
    static std::atomic<int> counter{0};
    // The process id and the counter keep makers in other processes and threads apart. Each writes
    // its own temporary file and renames it when complete, so a reader never finds half a clip
    // under the final name; if two make the same one, the later rename replaces the earlier.
    std::string temporary = path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    if (!write(temporary, options, error)) {
        fs::remove(temporary, ignored);
        return "";
    }
    std::error_code renamed;
    fs::rename(temporary, path, renamed);
    if (renamed) {
        fs::remove(temporary, ignored);
        if (error) *error = AVErrorMake(AVErrorUnknown, "The sample video could not be written.", renamed.message());
        return "";
    }
    return path;
}

std::int64_t frameNumberAt(const SampleMediaOptions& options, double seconds) {
    // Must round as encodeAll does, so that the last picture here is the last one in the file.
    auto frames = static_cast<std::int64_t>(std::llround(options.durationSeconds * options.framesPerSecond));
    // The small addition makes up for binary fractions: 0.29 s at 100 a second multiplies to just
    // under 29 and would otherwise fall to picture 28.
    auto frame = static_cast<std::int64_t>(std::floor(seconds * options.framesPerSecond + 1e-9));
    // Times before the start give picture 0 and times past the end the last one: 59 for 2 s at 30
    // a second. The inner maximum keeps the upper bound at 0 when the clip rounds to no pictures.
    return std::clamp<std::int64_t>(frame, 0, std::max<std::int64_t>(0, frames - 1));
}

}  // namespace SampleMedia
