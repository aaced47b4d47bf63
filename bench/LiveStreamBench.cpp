// Live streams, both ends:
//
// - the local server's stream: 10 s of MPEG-TS made by looping a 5 s clip
//   (LiveStreamLoop: open, copy the packets of two passes with their times
//   carried on), beside plain FFmpeg calls doing the same remux into memory
//   (goal <= 1.2x);
// - the player's side: from making a live item of a stream on a loopback
//   server (its 2 s start burst sent at once, then nothing until the client
//   leaves) to its layer showing the first picture, beside plain FFmpeg
//   opening the same bytes from memory as a stream, reading its stream
//   facts and decoding and converting the first picture (goal <= 1.5x).
//
// Prints each as a multiple of the plain calls'.
//
//   bench_LiveStreamBench [--rounds=N]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "AVPlayer.h"
#include "AVPlayerItem.h"
#include "AVPlayerLayer.h"
#include "BenchRatio.h"
#include "BuildPaths.h"
#include "FFmpeg.h"
#include "KeyValueObserving.h"
#include "LiveStreamLoop.h"
#include "LoopbackServer.h"
#include "NSRunLoop.h"
#include "ProcessMemory.h"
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

// The start burst of a stream as the local server sends it: 2 s of the
// app's clips (360 x 640, 30 frames a second, a key frame each second, sound).
const std::string& burstBytes() {
    static const std::string bytes = [] {
        SampleMediaOptions options;
        options.durationSeconds = 2;
        options.keyFrameIntervalSeconds = 1;
        options.transportStream = true;
        std::shared_ptr<NSError> error;
        std::string path = SampleMedia::cachedSample(BuildPaths::binaryDir() + "/media-samples", options, &error);
        std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
        std::string read;
        char buffer[1 << 16];
        for (std::size_t count; file && (count = std::fread(buffer, 1, sizeof buffer, file)) > 0;) read.append(buffer, count);
        if (file) std::fclose(file);
        return read;
    }();
    return bytes;
}

// A live item on a loopback stream until its first picture is up. Each
// round gets a stream of its own; the last round's item and stream are
// ended outside the timing.
class LiveFirstPicture {
public:
    void setUp() {
        tearDown();
        body_ = std::make_shared<LoopbackServer::GrowingBody>();
        body_->append(burstBytes());
        LoopbackServer::Reply reply;
        reply.headers.set("Content-Type", "video/mp2t");
        reply.growing = body_;
        server_.reply("GET", "/live/bench.ts", reply);
    }

    bool work() {
        auto url = NSURL::URLWithString(server_.url("/live/bench.ts"));
        item_ = AVPlayerItem::playerItemWithLiveStreamURL(*url);
        player_ = AVPlayer::playerWithPlayerItem(item_);
        layer_ = AVPlayerLayer::playerLayerWithPlayer(player_);
        // The loop stops the moment the picture goes up (or the item fails).
        auto stop = [](const KeyValueChange&) { NSRunLoop::mainRunLoop().stop(); };
        auto shown = layer_->observeValueForKeyPath("readyForDisplay", NSKeyValueObservingOptionNew, stop);
        auto status = item_->observeValueForKeyPath("status", NSKeyValueObservingOptionNew, stop);
        NSRunLoop::mainRunLoop().runFor(10);
        return layer_->contents() != nullptr;
    }

    void tearDown() {
        if (player_) player_->replaceCurrentItemWithPlayerItem(nullptr);
        layer_.reset();
        player_.reset();
        item_.reset();
        if (body_) body_->end();  // the server's side of the stream ends too
        body_.reset();
        NSRunLoop::mainRunLoop().runUntilIdle();
    }

private:
    LoopbackServer server_{LoopbackServer::Options{.keepConnections = true}};
    std::shared_ptr<LoopbackServer::GrowingBody> body_;
    AVPlayerItemPtr item_;
    AVPlayerPtr player_;
    AVPlayerLayerPtr layer_;
};

// Reads the burst from memory once, front to back, as a stream is read.
struct MemoryStream {
    const std::string* bytes;
    std::size_t position = 0;
    static int read(void* opaque, std::uint8_t* buffer, int size) {
        auto* stream = static_cast<MemoryStream*>(opaque);
        std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(size), stream->bytes->size() - stream->position);
        if (count == 0) return AVERROR_EOF;
        std::memcpy(buffer, stream->bytes->data() + stream->position, count);
        stream->position += count;
        return static_cast<int>(count);
    }
};

// The plain calls: open, stream facts, a one-thread decoder, packets until
// the first picture, and that picture in 32-bit pixels.
bool plainFirstPicture() {
    MemoryStream stream{&burstBytes()};
    constexpr int kBufferBytes = 64 << 10;
    AVIOContext* io = avio_alloc_context(static_cast<std::uint8_t*>(av_malloc(kBufferBytes)), kBufferBytes, 0, &stream,
                                         MemoryStream::read, nullptr, nullptr);
    AVFormatContext* format = avformat_alloc_context();
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    bool found = false;
    if (avformat_open_input(&format, nullptr, nullptr, nullptr) >= 0) {
        avformat_find_stream_info(format, nullptr);
        int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        const AVCodec* codec = index >= 0 ? avcodec_find_decoder(format->streams[index]->codecpar->codec_id) : nullptr;
        FFmpeg::CodecContextPtr decoder(avcodec_alloc_context3(codec));
        if (codec && decoder) {
            avcodec_parameters_to_context(decoder.get(), format->streams[index]->codecpar);
            decoder->thread_count = 1;
            avcodec_open2(decoder.get(), codec, nullptr);
            auto packet = FFmpeg::makePacket();
            auto frame = FFmpeg::makeFrame();
            while (!found && av_read_frame(format, packet.get()) >= 0) {
                if (packet->stream_index == index) avcodec_send_packet(decoder.get(), packet.get());
                av_packet_unref(packet.get());
                found = avcodec_receive_frame(decoder.get(), frame.get()) >= 0;
            }
            if (found) {
                SwsContext* scaler = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                                    frame->width, frame->height, AV_PIX_FMT_RGB32, SWS_BILINEAR,
                                                    nullptr, nullptr, nullptr);
                std::uint8_t* planes[4] = {};
                int strides[4] = {};
                av_image_alloc(planes, strides, frame->width, frame->height, AV_PIX_FMT_RGB32, 32);
                sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
                sws_freeContext(scaler);
                benchmark::DoNotOptimize(planes[0]);
                av_freep(&planes[0]);
            }
        }
        avformat_close_input(&format);
    } else {
        avformat_free_context(format);
    }
    av_freep(&io->buffer);
    avio_context_free(&io);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    ProcessMemory::keepFreedMemory();  // as the app does
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (clipPath().empty() || burstBytes().empty()) return 1;
    auto live = std::make_shared<LiveFirstPicture>();
    BenchRatio::add({.figure = "live stream on loopback: item to first picture / plain FFmpeg open and decode",
                     .measured = {.work = [live] { return live->work(); }, .setUp = [live] { live->setUp(); }},
                     .baseline = {.work = plainFirstPicture},
                     .goal = 1.5});
    BenchRatio::add({.figure = "10 s live stream: server loop / plain FFmpeg remux",
                     .measured = {.work = loopStream},
                     .baseline = {.work = plainRemux},
                     .goal = 1.2});
    return BenchRatio::runAll(argc, argv, "LiveStreamBench");
}
