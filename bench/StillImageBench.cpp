// Stills from a 30 s 720p clip at 10 evenly spread times, through the image
// generator and through plain FFmpeg calls doing the same work (open, seek,
// decode to the picture, scale to 960 x 540), exact pictures and nearest key
// frames. Prints the generator's time as a multiple of the plain calls'
// (the medians with --benchmark_repetitions=N, better on a busy machine).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "AVAssetImageGenerator.h"
#include "FFmpeg.h"
#include "MediaLimits.h"
#include "RatioReporter.h"
#include "SampleMedia.h"

namespace {

constexpr int kStills = 10;
constexpr double kClipSeconds = 30;
constexpr int kMaximumSide = 960;

SampleMediaOptions clipOptions() {
    SampleMediaOptions options;
    options.width = 1280;
    options.height = 720;
    options.durationSeconds = kClipSeconds;
    options.framesPerSecond = 30;
    options.keyFrameIntervalSeconds = 2;
    return options;
}

const std::string& clipPath() {
    static const std::string path = [] {
        std::shared_ptr<NSError> error;
        std::string made = SampleMedia::cachedSample(QUAVEL_MEDIA_SAMPLES_DIR, clipOptions(), &error);
        if (made.empty()) std::fprintf(stderr, "no clip: %s\n", error->localizedDescription().c_str());
        return made;
    }();
    return path;
}

double stillTime(int index) {
    return (index + 0.5) * kClipSeconds / kStills;
}

void generatorStills(bool exact) {
    auto asset = AVAsset::assetWithURL(NSURL::fileURLWithPath(clipPath()));
    auto generator = AVAssetImageGenerator::assetImageGeneratorWithAsset(asset);
    generator->maximumSize = CGSizeMake(kMaximumSide, kMaximumSide);
    if (exact) generator->requestedTimeToleranceBefore = generator->requestedTimeToleranceAfter = kCMTimeZero;
    for (int i = 0; i < kStills; ++i) {
        auto image = generator->copyCGImageAtTime(CMTimeMakeWithSeconds(stillTime(i), 600), nullptr, nullptr);
        if (!image) std::abort();
        benchmark::DoNotOptimize(image);
    }
}

// The same stills with FFmpeg alone: seek to the key frame before the time,
// decode up to the picture shown then (or take the key frame), scale it.
void plainStills(bool exact) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, clipPath().c_str(), nullptr, nullptr) < 0) std::abort();
    avformat_find_stream_info(format, nullptr);
    int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    AVStream* stream = format->streams[index];
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (static_cast<int>(i) != index) format->streams[i]->discard = AVDISCARD_ALL;
    }
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    FFmpeg::CodecContextPtr decoder(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(decoder.get(), stream->codecpar);
    decoder->pkt_timebase = stream->time_base;
    decoder->thread_count = MediaLimits().decoderThreads;  // as many threads as the generator's decoder
    avcodec_open2(decoder.get(), codec, nullptr);
    double timeBase = av_q2d(stream->time_base);
    double frameSeconds = 1 / av_q2d(stream->avg_frame_rate);

    auto packet = FFmpeg::makePacket();
    auto frame = FFmpeg::makeFrame();
    int width = kMaximumSide, height = kMaximumSide * stream->codecpar->height / stream->codecpar->width;
    SwsContext* scaler = sws_getContext(stream->codecpar->width, stream->codecpar->height,
                                        static_cast<AVPixelFormat>(stream->codecpar->format), width, height,
                                        AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int i = 0; i < kStills; ++i) {
        double seconds = stillTime(i);
        av_seek_frame(format, index, static_cast<std::int64_t>(seconds / timeBase), AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(decoder.get());
        bool found = false;
        while (!found && av_read_frame(format, packet.get()) >= 0) {
            if (packet->stream_index == index) avcodec_send_packet(decoder.get(), packet.get());
            av_packet_unref(packet.get());
            while (!found && avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
                double pts = static_cast<double>(frame->best_effort_timestamp) * timeBase;
                found = !exact || pts + frameSeconds > seconds + 1e-6;
                if (!found) av_frame_unref(frame.get());
            }
        }
        if (!found) std::abort();
        std::uint8_t* planes[4] = {pixels.data()};
        int strides[4] = {width * 4};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
        av_frame_unref(frame.get());
        benchmark::DoNotOptimize(pixels.data());
    }
    sws_freeContext(scaler);
    avformat_close_input(&format);
}

void BM_GeneratorExactStills(benchmark::State& state) {
    for (auto _ : state) generatorStills(true);
}
void BM_PlainExactStills(benchmark::State& state) {
    for (auto _ : state) plainStills(true);
}
void BM_GeneratorKeyFrameStills(benchmark::State& state) {
    for (auto _ : state) generatorStills(false);
}
void BM_PlainKeyFrameStills(benchmark::State& state) {
    for (auto _ : state) plainStills(false);
}

BENCHMARK(BM_GeneratorExactStills)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_PlainExactStills)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_GeneratorKeyFrameStills)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PlainKeyFrameStills)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (clipPath().empty()) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const char* kind : {"ExactStills", "KeyFrameStills"}) {
        auto ours = reporter.milliseconds.find(std::string("BM_Generator") + kind);
        auto plain = reporter.milliseconds.find(std::string("BM_Plain") + kind);
        if (ours == reporter.milliseconds.end() || plain == reporter.milliseconds.end()) continue;
        std::printf("10 stills, %s: generator %.1f ms, plain FFmpeg %.1f ms, ratio %.2fx (goal <= 1.2x)\n",
                    kind[0] == 'E' ? "exact" : "nearest key frame", ours->second, plain->second,
                    ours->second / plain->second);
    }
    return 0;
}
