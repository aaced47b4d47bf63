// Stills from a 30 s 720p clip at 10 evenly spread times, through the image
// generator and through plain FFmpeg calls doing the same work (open, seek,
// decode to the picture, scale to 960 x 540), exact pictures and nearest key
// frames. Prints the generator's time as a multiple of the plain calls', the
// median over interleaved rounds (BenchRatio.h).
//
//   bench_StillImageBench [--rounds=N]   (time per iteration = 10 stills)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "AVAssetImageGenerator.h"
#include "BenchRatio.h"
#include "FFmpeg.h"
#include "MediaLimits.h"
#include "SampleMedia.h"

namespace {

// Both sides read these three constants, so a change here alters the generator's work and the
// plain calls' work together and the ratio still compares like with like.
constexpr int kStills = 10;
constexpr double kClipSeconds = 30;
constexpr int kMaximumSide = 960;

// 30 s at 30 frames a second is 900 pictures, with a key frame asked for every 60. That spacing
// sets how much an exact still has to decode beyond its key frame.
SampleMediaOptions clipOptions() {
    SampleMediaOptions options;
    options.width = 1280;
    options.height = 720;
    options.durationSeconds = kClipSeconds;
    options.framesPerSecond = 30;
    options.keyFrameIntervalSeconds = 2;
    return options;
}

// The clip is made or found once, on the first call, and the path kept for the whole run. An empty
// path means it could not be made; that result is kept too, with no second try.
const std::string& clipPath() {
    static const std::string path = [] {
        std::shared_ptr<NSError> error;
        std::string made = SampleMedia::cachedSample(BuildPaths::binaryDir() + "/media-samples", clipOptions(), &error);
        if (made.empty()) std::fprintf(stderr, "no clip: %s\n", error->localizedDescription().c_str());
        return made;
    }();
    return path;
}

// The middle of each tenth of the clip: 1.5 s, 4.5 s, up to 28.5 s. With key frames at even
// seconds, these times fall 1.5 s or 0.5 s after one, so exact stills need decoding past it.
double stillTime(int index) {
    return (index + 0.5) * kClipSeconds / kStills;
}

// Asset and generator are made anew in each call, to match the plain side, which opens the file
// each time. The first missing picture ends the call with false.
bool generatorStills(bool exact) {
    auto asset = AVAsset::assetWithURL(NSURL::fileURLWithPath(clipPath()));
    auto generator = AVAssetImageGenerator::assetImageGeneratorWithAsset(asset);
    // A square bound: the 1280 x 720 picture fits into it as 960 x 540, the size the plain side
    // scales to.
    generator->maximumSize = CGSizeMake(kMaximumSide, kMaximumSide);
    if (exact) generator->requestedTimeToleranceBefore = generator->requestedTimeToleranceAfter = kCMTimeZero;
    for (int i = 0; i < kStills; ++i) {
        // At 600 units a second a frame of this clip lasts 20 units, so each still's time is a
        // whole number: 1.5 s is 900.
        auto image = generator->copyCGImageAtTime(CMTimeMakeWithSeconds(stillTime(i), 600), nullptr, nullptr);
        if (!image) return false;
        benchmark::DoNotOptimize(image);
    }
    return true;
}

// The same stills with FFmpeg alone: seek to the key frame before the time,
// decode up to the picture shown then (or take the key frame), scale it.
bool plainStills(bool exact) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, clipPath().c_str(), nullptr, nullptr) < 0) return false;
    avformat_find_stream_info(format, nullptr);
    int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    AVStream* stream = format->streams[index];
    // Packets of other streams are dropped while demuxing, so the read loop spends little on them.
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
    // Multiplying before dividing keeps the integer result right: 960 * 720 / 1280 = 540.
    int width = kMaximumSide, height = kMaximumSide * stream->codecpar->height / stream->codecpar->width;
    SwsContext* scaler = sws_getContext(stream->codecpar->width, stream->codecpar->height,
                                        static_cast<AVPixelFormat>(stream->codecpar->format), width, height,
                                        AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    bool allFound = true;
    for (int i = 0; i < kStills; ++i) {
        double seconds = stillTime(i);
        // With a stream index given, the seek target counts in that stream's time base, hence the
        // division. The backward flag lands on a key frame at or before the time, where decoding
        // can start.
        av_seek_frame(format, index, static_cast<std::int64_t>(seconds / timeBase), AVSEEK_FLAG_BACKWARD);
        // Drops the pictures and references left from the previous still, which would otherwise
        // mix with packets from the new position.
        avcodec_flush_buffers(decoder.get());
        bool found = false;
        while (!found && av_read_frame(format, packet.get()) >= 0) {
            if (packet->stream_index == index) avcodec_send_packet(decoder.get(), packet.get());
            av_packet_unref(packet.get());
            // One packet may give no picture yet or several, so the decoder is emptied before the
            // next packet is read.
            while (!found && avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
                double pts = static_cast<double>(frame->best_effort_timestamp) * timeBase;
                // Exact takes the first picture still showing at the time. For 1.5 s, frame 44
                // ends right at 1.5 and is passed over, frame 45 is taken; the small margin keeps
                // rounding from choosing frame 44. Otherwise the first picture decoded after the
                // seek will do.
                found = !exact || pts + frameSeconds > seconds + 1e-6;
                if (!found) av_frame_unref(frame.get());
            }
        }
        // The loop stops at the first miss, so the last value answers for all stills.
        allFound = found;
        if (!found) break;
        std::uint8_t* planes[4] = {pixels.data()};
        int strides[4] = {width * 4};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
        av_frame_unref(frame.get());
        benchmark::DoNotOptimize(pixels.data());
    }
    sws_freeContext(scaler);
    avformat_close_input(&format);
    return allFound;
}

}  // namespace

int main(int argc, char** argv) {
    // Makes the clip before any timing starts, so its cost stays out of the first round.
    if (clipPath().empty()) return 1;
    BenchRatio::add({.figure = "10 stills, exact: generator / plain FFmpeg",
                     .measured = {.work = [] { return generatorStills(true); }},
                     .baseline = {.work = [] { return plainStills(true); }},
                     .goal = 1.2});
    BenchRatio::add({.figure = "10 stills, key frames: generator / plain FFmpeg",
                     .measured = {.work = [] { return generatorStills(false); }},
                     .baseline = {.work = [] { return plainStills(false); }},
                     .goal = 1.2});
    return BenchRatio::runAll(argc, argv, "StillImageBench");
}
