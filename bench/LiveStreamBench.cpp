// The local server's live stream: 10 s of MPEG-TS made by looping a 5 s
// clip (LiveStreamLoop: open, copy the packets of two passes with their
// times carried on), beside plain FFmpeg calls doing the same remux into
// memory. Prints the loop's time as a multiple of the plain calls'.
//
//   bench_LiveStreamBench [--rounds=N]   (time per iteration = 10 s of stream)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BenchRatio.h"
#include "BuildPaths.h"
#include "FFmpeg.h"
#include "LiveStreamLoop.h"
#include "SampleMedia.h"

namespace {

constexpr double kStreamSeconds = 10;
constexpr int kPasses = 2;

const std::string& clipPath() {
    static const std::string path = [] {
        SampleMediaOptions options;
        options.durationSeconds = kStreamSeconds / kPasses;
        std::shared_ptr<NSError> error;
        std::string made = SampleMedia::cachedSample(BuildPaths::binaryDir() + "/media-samples", options, &error);
        if (made.empty()) std::fprintf(stderr, "no clip: %s\n", error->localizedDescription().c_str());
        return made;
    }();
    return path;
}

bool loopStream() {
    auto loop = LiveStreamLoop::open(clipPath(), nullptr);
    std::string bytes;
    if (!loop || !loop->produceUntil(kStreamSeconds, bytes)) return false;
    benchmark::DoNotOptimize(bytes.data());
    return !bytes.empty();
}

int appendBytes(void* opaque, std::uint8_t* buffer, int size) {
    static_cast<std::string*>(opaque)->append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(size));
    return size;
}

bool plainRemux() {
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, clipPath().c_str(), nullptr, nullptr) < 0) return false;
    avformat_find_stream_info(input, nullptr);
    AVFormatContext* output = nullptr;
    avformat_alloc_output_context2(&output, nullptr, "mpegts", nullptr);
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        AVStream* out = avformat_new_stream(output, nullptr);
        avcodec_parameters_copy(out->codecpar, input->streams[i]->codecpar);
        out->codecpar->codec_tag = 0;
        out->time_base = input->streams[i]->time_base;
    }
    std::string bytes;
    constexpr int kBufferBytes = 64 << 10;
    output->pb = avio_alloc_context(static_cast<std::uint8_t*>(av_malloc(kBufferBytes)), kBufferBytes, 1, &bytes,
                                    nullptr, appendBytes, nullptr);
    output->flags |= AVFMT_FLAG_CUSTOM_IO;
    bool ok = avformat_write_header(output, nullptr) >= 0;
    auto packet = FFmpeg::makePacket();
    for (int pass = 0; ok && pass < kPasses; ++pass) {
        av_seek_frame(input, -1, 0, AVSEEK_FLAG_BACKWARD);
        const std::int64_t offset = pass * input->duration;  // microseconds
        while (av_read_frame(input, packet.get()) >= 0) {
            const AVRational timeBase = input->streams[packet->stream_index]->time_base;
            const std::int64_t shift = av_rescale_q(offset, AVRational{1, 1000000}, timeBase);
            packet->pts += shift;
            packet->dts += shift;
            av_packet_rescale_ts(packet.get(), timeBase, output->streams[packet->stream_index]->time_base);
            if (av_interleaved_write_frame(output, packet.get()) < 0) ok = false;
            av_packet_unref(packet.get());
        }
    }
    avio_flush(output->pb);
    avio_context_free(&output->pb);
    avformat_free_context(output);
    avformat_close_input(&input);
    benchmark::DoNotOptimize(bytes.data());
    return ok && !bytes.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (clipPath().empty()) return 1;
    BenchRatio::add({.figure = "10 s live stream: server loop / plain FFmpeg remux",
                     .measured = {.work = loopStream},
                     .baseline = {.work = plainRemux},
                     .goal = 1.2});
    return BenchRatio::runAll(argc, argv, "LiveStreamBench");
}
