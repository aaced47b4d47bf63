// Playback of 720p H.264 clips made by the sample-media library:
//
// - from creating a player item to its layer showing the first picture,
//   against plain FFmpeg opening the file, reading its stream facts and
//   decoding the first picture (goal: at most 1.3x);
// - decoding and converting every picture of a 10 s clip through the
//   playback pipeline on one decoder thread, against a plain libavcodec loop
//   doing the same (decode, convert to 32-bit pixels) (goal: at most 1.1x,
//   and at least 10x real time);
// - the memory a playing 720p item holds (resident size while it plays, less
//   before it was made).
//
// Both sides do the same work: the plain first picture is converted to
// 32-bit pixels as the one shown is, and both decoders have one thread.
// Each benchmark also counts the CPU time of the whole process per
// iteration ("cpu_ms", every thread): on a busy machine the wall time holds
// waits for a core as well, the CPU time only the work.
//
// Prints the ratios at the end (the medians with --benchmark_repetitions=N;
// on a busy machine add --benchmark_enable_random_interleaving=true so both
// sides meet the same load), with RATIO and FIGURE lines for bench/run.sh's
// table (BenchRatio.h): each ratio judged on wall time, the decoding speed
// as the milliseconds a second of video takes (10x real time: at most 100),
// the memory figures unjudged. Sound goes nowhere (SDL's dummy driver).
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "AVPlayer.h"
#include "AVPlayerItem.h"
#include "AVPlayerLayer.h"
#include "BenchRatio.h"
#include "FFmpeg.h"
#include "KeyValueObserving.h"
#include "MediaLimits.h"
#include "NSRunLoop.h"
#include "RatioReporter.h"
#include "PictureMemoryUse.h"
#include "PixelMemoryPool.h"
#include "PlaybackPipeline.h"
#include "ProcessMemory.h"
#include "SampleMedia.h"

namespace {

constexpr double kThroughputSeconds = 10;
constexpr int kFramesPerSecond = 30;

SampleMediaOptions clipOptions(double seconds, bool audio) {
    SampleMediaOptions options;
    options.width = 1280;
    options.height = 720;
    options.durationSeconds = seconds;
    options.framesPerSecond = kFramesPerSecond;
    options.keyFrameIntervalSeconds = 2;
    options.audio = audio;
    return options;
}

std::string makeClip(const SampleMediaOptions& options) {
    std::shared_ptr<NSError> error;
    std::string made = SampleMedia::cachedSample(BuildPaths::binaryDir() + "/media-samples", options, &error);
    if (made.empty()) std::fprintf(stderr, "no clip: %s\n", error->localizedDescription().c_str());
    return made;
}

// A clip with sound, as players get them, and a silent one for decoding alone.
const std::string& playedClip() {
    static const std::string path = makeClip(clipOptions(5, true));
    return path;
}
const std::string& silentClip() {
    static const std::string path = makeClip(clipOptions(kThroughputSeconds, false));
    return path;
}

// A file opened with FFmpeg alone, its stream facts read and a decoder of
// one thread (as the pipeline's) opened for its video.
struct PlainVideo {
    explicit PlainVideo(const std::string& path) {
        if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) std::abort();
        avformat_find_stream_info(format, nullptr);
        index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        AVStream* stream = format->streams[index];
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        decoder.reset(avcodec_alloc_context3(codec));
        avcodec_parameters_to_context(decoder.get(), stream->codecpar);
        decoder->thread_count = 1;
        avcodec_open2(decoder.get(), codec, nullptr);
    }
    ~PlainVideo() { avformat_close_input(&format); }

    AVFormatContext* format = nullptr;
    int index = -1;
    FFmpeg::CodecContextPtr decoder;
};

// CPU time of every thread of this process, summed over the timed parts of
// a benchmark and reported per iteration.
class ProcessCpuTime {
public:
    explicit ProcessCpuTime(benchmark::State& state) : state_(state) { resume(); }
    ~ProcessCpuTime() {
        pause();
        state_.counters["cpu_ms"] = benchmark::Counter(total_, benchmark::Counter::kAvgIterations);
    }
    void pause() { total_ += now() - start_; }
    void resume() { start_ = now(); }

private:
    static double now() {
        timespec time{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
        return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
    }
    benchmark::State& state_;
    double start_ = 0;
    double total_ = 0;
};

// 32-bit pixels of a picture, as plain FFmpeg makes them for showing.
class PlainConverter {
public:
    PlainConverter(int width, int height, AVPixelFormat format)
        : width_(width),
          height_(height),
          scaler_(sws_getContext(width, height, format, width, height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr,
                                 nullptr, nullptr)),
          pixels_(std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(width) * height * 4)) {}
    ~PlainConverter() { sws_freeContext(scaler_); }
    PlainConverter(const PlainConverter&) = delete;
    PlainConverter& operator=(const PlainConverter&) = delete;

    void convert(const AVFrame& frame) {
        std::uint8_t* planes[4] = {pixels_.get()};
        int strides[4] = {width_ * 4};
        sws_scale(scaler_, frame.data, frame.linesize, 0, height_, planes, strides);
        benchmark::DoNotOptimize(pixels_.get());
    }

private:
    int width_, height_;
    SwsContext* scaler_;
    std::unique_ptr<std::uint8_t[]> pixels_;  // uninitialised, as av_image_alloc's
};

void BM_ItemToFirstPicture(benchmark::State& state) {
    NSURL url = NSURL::fileURLWithPath(playedClip());
    ProcessCpuTime cpu(state);
    for (auto _ : state) {
        auto item = AVPlayerItem::playerItemWithURL(url);
        auto player = AVPlayer::playerWithPlayerItem(item);
        auto layer = AVPlayerLayer::playerLayerWithPlayer(player);
        // The loop stops the moment the picture goes up (or the item fails).
        auto stop = [](const KeyValueChange&) { NSRunLoop::mainRunLoop().stop(); };
        auto shown = layer->observeValueForKeyPath("readyForDisplay", NSKeyValueObservingOptionNew, stop);
        auto status = item->observeValueForKeyPath("status", NSKeyValueObservingOptionNew, stop);
        NSRunLoop::mainRunLoop().runFor(10);
        if (!layer->contents()) std::abort();
        state.PauseTiming();
        cpu.pause();
        shown.reset();
        status.reset();
        player->replaceCurrentItemWithPlayerItem(nullptr);
        layer.reset();
        player.reset();
        item.reset();
        NSRunLoop::mainRunLoop().runUntilIdle();
        cpu.resume();
        state.ResumeTiming();
    }
}

// The plain calls: open, stream facts, decoder, packets until the first
// picture, and that picture in 32-bit pixels.
void BM_PlainFirstPicture(benchmark::State& state) {
    ProcessCpuTime cpu(state);
    for (auto _ : state) {
        PlainVideo plain(playedClip());
        AVFormatContext* format = plain.format;
        int index = plain.index;
        AVCodecContext* decoder = plain.decoder.get();
        auto packet = FFmpeg::makePacket();
        auto frame = FFmpeg::makeFrame();
        bool found = false;
        while (!found && av_read_frame(format, packet.get()) >= 0) {
            if (packet->stream_index == index) avcodec_send_packet(decoder, packet.get());
            av_packet_unref(packet.get());
            found = avcodec_receive_frame(decoder, frame.get()) >= 0;
        }
        if (!found) std::abort();
        PlainConverter(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format)).convert(*frame);
    }
}

// Every picture of the silent clip through the pipeline, taken as soon as
// it is queued.
void BM_PipelineDecodeAndConvert(benchmark::State& state) {
    ProcessCpuTime cpu(state);
    for (auto _ : state) {
        std::mutex mutex;
        std::condition_variable changed;
        bool failed = false;
        PlaybackPipeline::Listener listener;
        listener.decoded = [&] { changed.notify_one(); };
        listener.failed = [&](const std::shared_ptr<NSError>&) {
            std::lock_guard lock(mutex);
            failed = true;
            changed.notify_one();
        };
        std::shared_ptr<NSError> error;
        MediaLimits limits;
        limits.decoderThreads = 1;
        PlaybackPipeline pipeline(MediaByteSource::openFile(silentClip(), &error), limits, 48000, listener);
        pipeline.start();
        for (;;) {
            while (auto picture = pipeline.takePicture(PlaybackPipeline::kInfinity, true)) {
                benchmark::DoNotOptimize(picture->image);
            }
            if (pipeline.ended()) break;
            std::unique_lock lock(mutex);
            if (failed) std::abort();
            changed.wait_for(lock, std::chrono::milliseconds(1));
        }
    }
}

// The same pictures with FFmpeg alone: read, decode, convert to 32-bit pixels.
void BM_PlainDecodeAndConvert(benchmark::State& state) {
    ProcessCpuTime cpu(state);
    for (auto _ : state) {
        PlainVideo plain(silentClip());
        AVFormatContext* format = plain.format;
        int index = plain.index;
        const AVCodecParameters& parameters = *format->streams[index]->codecpar;
        AVCodecContext* decoder = plain.decoder.get();
        PlainConverter converter(parameters.width, parameters.height, static_cast<AVPixelFormat>(parameters.format));
        auto packet = FFmpeg::makePacket();
        auto frame = FFmpeg::makeFrame();
        auto drain = [&] {
            while (avcodec_receive_frame(decoder, frame.get()) >= 0) {
                converter.convert(*frame);
                av_frame_unref(frame.get());
            }
        };
        while (av_read_frame(format, packet.get()) >= 0) {
            if (packet->stream_index == index) avcodec_send_packet(decoder, packet.get());
            av_packet_unref(packet.get());
            drain();
        }
        avcodec_send_packet(decoder, nullptr);
        drain();
    }
}

BENCHMARK(BM_ItemToFirstPicture)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PlainFirstPicture)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PipelineDecodeAndConvert)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_PlainDecodeAndConvert)->Unit(benchmark::kMillisecond)->MinTime(3);

// Resident memory in MiB, from the kernel's account of this process.
double residentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

// Picture memory kept for the next pictures (video after video).
double keptPictureMiB() {
    return static_cast<double>(PixelMemoryPool::shared()->keptBytes()) / (1 << 20);
}

// Plays the clip with sound for `seconds` of real time; answers the largest
// resident size seen while it played, less the size before the item was made
// (picture memory kept from earlier benchmarks for reuse counts as the
// playing item's).
double memoryWhilePlaying(double seconds) {
    NSRunLoop::mainRunLoop().runUntilIdle();
    double before = residentMiB() - keptPictureMiB();
    double peak = before;
    {
        auto item = AVPlayerItem::playerItemWithURL(NSURL::fileURLWithPath(playedClip()));
        auto player = AVPlayer::playerWithPlayerItem(item);
        auto layer = AVPlayerLayer::playerLayerWithPlayer(player);
        player->play();
        for (int step = 0; step < seconds * 20; ++step) {
            NSRunLoop::mainRunLoop().runFor(0.05);
            peak = std::max(peak, residentMiB());
        }
        player->replaceCurrentItemWithPlayerItem(nullptr);
    }
    NSRunLoop::mainRunLoop().runUntilIdle();
    return peak - before;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ProcessMemory::keepFreedMemory();  // as the app does
    benchmark::Initialize(&argc, argv);
    if (playedClip().empty() || silentClip().empty()) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto& ms = reporter.milliseconds;
    auto figure = [&](const char* ours, const char* plain, const char* text, double goal) {
        if (!ms.count(ours) || !ms.count(plain)) return;
        std::printf("%s: ours %.2f ms, plain FFmpeg %.2f ms, ratio %.2fx (goal <= %.1fx)\n", text, ms[ours], ms[plain],
                    ms[ours] / ms[plain], goal);
        double oursCpu = reporter.counters[ours]["cpu_ms"], plainCpu = reporter.counters[plain]["cpu_ms"];
        char cpuRatio[32] = "-";
        if (plainCpu > 0) {
            std::printf("  CPU time, all threads: ours %.2f ms, plain FFmpeg %.2f ms, ratio %.2fx\n", oursCpu, plainCpu,
                        oursCpu / plainCpu);
            std::snprintf(cpuRatio, sizeof cpuRatio, "%.3f", oursCpu / plainCpu);
        }
        std::printf("RATIO\tPlaybackBench\t%s\t%.3f\t%s\t%.2f\n", text, ms[ours] / ms[plain], cpuRatio, goal);
    };
    figure("BM_ItemToFirstPicture", "BM_PlainFirstPicture", "item to first picture shown", 1.3);
    figure("BM_PipelineDecodeAndConvert", "BM_PlainDecodeAndConvert",
           "decode and convert 10 s of 720p, one decoder thread", 1.1);
    if (ms.count("BM_PipelineDecodeAndConvert")) {
        const double perSecond = ms["BM_PipelineDecodeAndConvert"] / kThroughputSeconds;
        std::printf("decoding speed: %.1fx real time (goal >= 10x)\n", 1000 / perSecond);
        BenchRatio::printFigure("PlaybackBench", "decoding 720p through the pipeline, per second of video",
                                "ms", perSecond, 1000 / 10.0);
    }
    const double playing = memoryWhilePlaying(3);
    std::printf("memory held while playing 720p with sound: %.1f MiB\n", playing);
    BenchRatio::printFigure("PlaybackBench", "memory held while playing 720p with sound", "MiB", playing, 0);
    const double keptStopped = keptPictureMiB();
    std::printf("picture memory kept for the next video once it stopped: %.1f MiB\n", keptStopped);
    BenchRatio::printFigure("PlaybackBench", "picture memory kept once the video stopped", "MiB", keptStopped, 0);
    NSRunLoop::mainRunLoop().runFor(PictureMemoryUse::kGraceSeconds + 0.5);
    const double keptIdle = keptPictureMiB();
    std::printf("picture memory kept once no player lived for %.0f s: %.1f MiB\n", PictureMemoryUse::kGraceSeconds,
                keptIdle);
    BenchRatio::printFigure("PlaybackBench", "picture memory kept with no player for the grace time", "MiB", keptIdle,
                            0);
    return 0;
}
