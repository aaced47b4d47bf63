// The trim screen's export (its model, ZUVTrimVideoViewControllerModel):
// the range [5 s, 35 s) of a 1920 x 1080 clip (15 frames a second, no
// sound), cut out by a composition and read by the camera library's movie
// source, through the blur (radius 0) and the blend
// of the 77 x 44 watermark into the writer at 640 x 360 and 1048576 bit/s,
// in synchronised encoding. Beside it, the same work with FFmpeg's
// libraries in a plain loop: decode, scale to 640 x 360, blend the box,
// encode with the writer's libx264 settings, mux. One core (the process is
// pinned to it, every coder runs one thread); prints the export's time as
// a multiple of the loop's, the median over interleaved rounds
// (BenchRatio.h).
//
//   bench_TrimExportBench [--rounds=N]   (time per iteration = one export)
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "AVError.h"
#include "AVMediaFormat.h"
#include "AVMutableComposition.h"
#include "AVVideoSettings.h"
#include "BenchRatio.h"
#include "BuildPaths.h"
#include "DispatchQueue.h"
#include "FFmpeg.h"
#include "GaussianBlurFilter.h"
#include "MovieSource.h"
#include "MovieWriter.h"
#include "NSRunLoop.h"
#include "NormalBlendFilter.h"
#include "OneCore.h"
#include "SampleMedia.h"
#include "UIElementSource.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UI/Recording/ZUVTrimVideoViewControllerModel.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace {

constexpr double kStart = 5;
constexpr double kStop = 35;
constexpr int kFramesPerSecond = 15;
constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr std::int64_t kBitRate = 1048576;
// The watermark's place in the picture, as the trim screen lays it.
constexpr int kMarkX = kWidth - 90;
constexpr int kMarkY = 10;
constexpr int kMarkWidth = 77;
constexpr int kMarkHeight = 44;

const std::string& clipPath() {
    static const std::string path = [] {
        SampleMediaOptions options;
        options.width = 1920;
        options.height = 1080;
        options.durationSeconds = 40;
        options.framesPerSecond = kFramesPerSecond;
        options.audio = false;
        std::shared_ptr<NSError> error;
        std::string made = SampleMedia::cachedSample(BuildPaths::binaryDir() + "/media-samples", options, &error);
        if (made.empty()) std::fprintf(stderr, "no sample: %s\n", error->localizedDescription().c_str());
        return made;
    }();
    return path;
}

// The plain loop's watermark at twice its size in points, premultiplied BGRA: a
// half-transparent grey with opaque red stripes.
std::uint32_t markPixel(int x, int y) { return (x + y) % 7 ? 0x80808080u : 0xFFE6453Cu; }

std::string outputPath(const char* side) {
    return (std::filesystem::temp_directory_path() / (std::string("quavel-trim-bench-") + side + ".mov")).string();
}

// The export's side: the trim screen's own model.
bool sessionTrim() {
    static const auto model = ZUVTrimVideoViewControllerModel::create();
    auto asset = AVAsset::assetWithURL(NSURL::fileURLWithPath(clipPath()));
    bool finished = false;
    std::optional<NSURL> made;
    std::shared_ptr<NSError> failure;
    model->cropVideo(asset, kStart, kStop, [&](const std::optional<NSURL>& url, const std::shared_ptr<NSError>& error) {
        made = url;
        failure = error;
        finished = true;
    });
    while (!finished) NSRunLoop::mainRunLoop().runUntilIdle();
    if (made) std::filesystem::remove(made->path());
    if (failure) std::fprintf(stderr, "the export failed: %s\n", failure->localizedDescription().c_str());
    return made.has_value();
}

// The plain loop's side.
class PlainTrim {
public:
    ~PlainTrim() {
        sws_freeContext(toPicture_);
        sws_freeContext(toEncoder_);
        if (output_) avio_closep(&output_->pb);
        avformat_free_context(output_);
        avformat_close_input(&input_);
    }

    bool run(const std::string& path) {
        return openInput() && openOutput(path) && copyRange() && drain(nullptr) && av_write_trailer(output_) >= 0;
    }

private:
    bool openInput() {
        if (avformat_open_input(&input_, clipPath().c_str(), nullptr, nullptr) < 0) return false;
        avformat_find_stream_info(input_, nullptr);
        stream_ = av_find_best_stream(input_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream_ < 0) return false;
        const AVStream* stream = input_->streams[stream_];
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        decoder_.reset(avcodec_alloc_context3(codec));
        avcodec_parameters_to_context(decoder_.get(), stream->codecpar);
        decoder_->pkt_timebase = stream->time_base;
        decoder_->thread_count = 1;
        return avcodec_open2(decoder_.get(), codec, nullptr) >= 0;
    }

    bool openOutput(const std::string& path) {
        if (avformat_alloc_output_context2(&output_, nullptr, "mov", path.c_str()) < 0) return false;
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        encoder_.reset(avcodec_alloc_context3(codec));
        encoder_->width = kWidth;
        encoder_->height = kHeight;
        encoder_->pix_fmt = AV_PIX_FMT_YUV420P;
        encoder_->time_base = AVRational{1, 90000};
        encoder_->framerate = AVRational{kFramesPerSecond, 1};
        encoder_->gop_size = 60;
        encoder_->max_b_frames = 0;
        encoder_->thread_count = 1;
        encoder_->bit_rate = kBitRate;
        encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        av_opt_set(encoder_->priv_data, "preset", "veryfast", 0);
        if (avcodec_open2(encoder_.get(), codec, nullptr) < 0) return false;
        out_ = avformat_new_stream(output_, nullptr);
        if (!out_ || avcodec_parameters_from_context(out_->codecpar, encoder_.get()) < 0) return false;
        out_->time_base = encoder_->time_base;
        if (avio_open(&output_->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(output_, nullptr) < 0)
            return false;
        picture_->format = AV_PIX_FMT_BGRA;
        picture_->width = kWidth;
        picture_->height = kHeight;
        encoded_->format = AV_PIX_FMT_YUV420P;
        encoded_->width = kWidth;
        encoded_->height = kHeight;
        return av_frame_get_buffer(picture_.get(), 0) >= 0 && av_frame_get_buffer(encoded_.get(), 0) >= 0;
    }

    // Reads from the key frame before the start and encodes the pictures
    // shown in [start, stop), timed from the start.
    bool copyRange() {
        const AVStream* stream = input_->streams[stream_];
        auto startTimestamp = static_cast<std::int64_t>(kStart / av_q2d(stream->time_base));
        auto stopTimestamp = static_cast<std::int64_t>(kStop / av_q2d(stream->time_base));
        if (av_seek_frame(input_, stream_, startTimestamp, AVSEEK_FLAG_BACKWARD) < 0) return false;
        avcodec_flush_buffers(decoder_.get());
        auto packet = FFmpeg::makePacket();
        auto frame = FFmpeg::makeFrame();
        bool ended = false;
        while (!ended) {
            int read = av_read_frame(input_, packet.get());
            if (read < 0) avcodec_send_packet(decoder_.get(), nullptr);
            else if (packet->stream_index == stream_) avcodec_send_packet(decoder_.get(), packet.get());
            av_packet_unref(packet.get());
            while (avcodec_receive_frame(decoder_.get(), frame.get()) >= 0) {
                std::int64_t shown = frame->best_effort_timestamp;
                if (shown >= stopTimestamp) ended = true;
                else if (shown >= startTimestamp && !encode(*frame, av_rescale_q(shown - startTimestamp, stream->time_base, encoder_->time_base)))
                    return false;
                av_frame_unref(frame.get());
            }
            if (read < 0) ended = true;
        }
        return true;
    }

    bool encode(const AVFrame& frame, std::int64_t pts) {
        toPicture_ = sws_getCachedContext(toPicture_, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                          kWidth, kHeight, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        toEncoder_ = sws_getCachedContext(toEncoder_, kWidth, kHeight, AV_PIX_FMT_BGRA, kWidth, kHeight,
                                          AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!toPicture_ || !toEncoder_ || av_frame_make_writable(picture_.get()) < 0 ||
            av_frame_make_writable(encoded_.get()) < 0)
            return false;
        sws_scale(toPicture_, frame.data, frame.linesize, 0, frame.height, picture_->data, picture_->linesize);
        blendMark();
        sws_scale(toEncoder_, picture_->data, picture_->linesize, 0, kHeight, encoded_->data, encoded_->linesize);
        encoded_->pts = pts;
        return drain(encoded_.get());
    }

    // The watermark over the box, premultiplied "source over", each point
    // of the box taking the mark's pixel at its place (nearest).
    void blendMark() {
        for (int y = 0; y < kMarkHeight; ++y) {
            auto* row = reinterpret_cast<std::uint8_t*>(picture_->data[0] + (kMarkY + y) * picture_->linesize[0]);
            for (int x = 0; x < kMarkWidth; ++x) {
                std::uint32_t mark = markPixel(2 * x, 2 * y);
                std::uint8_t* pixel = row + 4 * (kMarkX + x);
                unsigned keep = 255 - (mark >> 24);
                for (int channel = 0; channel < 4; ++channel)
                    pixel[channel] = static_cast<std::uint8_t>(((mark >> (8 * channel)) & 0xFF) + pixel[channel] * keep / 255);
            }
        }
    }

    bool drain(const AVFrame* frame) {
        if (avcodec_send_frame(encoder_.get(), frame) < 0) return false;
        while (avcodec_receive_packet(encoder_.get(), packet_.get()) == 0) {
            if (packet_->duration == 0) packet_->duration = 90000 / kFramesPerSecond;
            av_packet_rescale_ts(packet_.get(), encoder_->time_base, out_->time_base);
            packet_->stream_index = out_->index;
            if (av_interleaved_write_frame(output_, packet_.get()) < 0) return false;
        }
        return true;
    }

    AVFormatContext* input_ = nullptr;
    int stream_ = -1;
    FFmpeg::CodecContextPtr decoder_;
    AVFormatContext* output_ = nullptr;
    AVStream* out_ = nullptr;
    FFmpeg::CodecContextPtr encoder_;
    SwsContext* toPicture_ = nullptr;
    SwsContext* toEncoder_ = nullptr;
    FFmpeg::FramePtr picture_ = FFmpeg::makeFrame();
    FFmpeg::FramePtr encoded_ = FFmpeg::makeFrame();
    FFmpeg::PacketPtr packet_ = FFmpeg::makePacket();
};

bool plainTrim() {
    std::string path = outputPath("plain");
    std::filesystem::remove(path);
    bool ok = PlainTrim().run(path);
    std::filesystem::remove(path);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    char home[] = "/tmp/quavel-bench-trim-XXXXXX";
    if (!mkdtemp(home)) return 2;
    setenv("QUAVEL_HOME", home, 1);
    if (clipPath().empty()) return 1;
    pinToOneCore();
    NSRunLoop::mainRunLoop().bindToCurrentThread();
    // The graph's queues run their blocks in order on this thread.
    DispatchQueue::setGlobalJobsRunOnMainLoop(true);
    FFmpeg::routeLogToAppLog();
    BenchRatio::add({.figure = "trim 30 s of 1080p to 640 x 360 with the watermark: export / plain FFmpeg",
                     .measured = {.work = sessionTrim},
                     .baseline = {.work = plainTrim},
                     .goal = 1.05});
    return BenchRatio::runAll(argc, argv, "TrimExportBench");
}
