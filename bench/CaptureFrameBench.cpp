// One camera frame of a recording, on one core: the 480 x 640 test-pattern
// picture through a colour look, the blend of the 77 x 44 watermark (a
// rendered view, as the recorder lays it), the crop to 480 x 480, the
// conversion to the encoder's pictures and the writer at 1048576 bit/s and
// 20 frames a second; the same path with the beauty filter behind the look,
// and the beauty filter's kernel alone against its double reference (median
// milliseconds, goal <= 4 ms; the largest difference, goal <= 1 level).
// Prints the median milliseconds per frame of the whole path (goal <= 50
// ms, the frame budget at 20 fps; target <= 15 ms, also with the beauty
// filter) and of each stage, then the writer's encoding as a multiple of a
// plain libavcodec/libx264 loop encoding the same frames with the same
// settings (BenchRatio.h; goal <= 1.1).
//
// The kernel and the whole path are judged in bench/run.sh's table (FIGURE
// lines) by their CPU time, which a busy machine does not stretch; their
// wall time is printed beside it.
//
//   bench_CaptureFrameBench [--rounds=N]   (time per iteration = 40 frames)
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AVMediaFormat.h"
#include "AVVideoSettings.h"
#include "BenchRatio.h"
#include "CameraScene.h"
#include "ClassRegistry.h"
#include "ColorLooks.h"
#include "CropFilter.h"
#include "DispatchQueue.h"
#include "FFmpeg.h"
#include "FrameOutput.h"
#include "FramePixels.h"
#include "FrameProcessing.h"
#include "Median.h"
#include "MovieEncoder.h"
#include "MovieWriter.h"
#include "NSRunLoop.h"
#include "NormalBlendFilter.h"
#include "OneCore.h"
#include "UI/Recording/BeautyKernel.h"
#include "UI/Recording/ZUVBeautyFilter.h"
#include "UIElementSource.h"
#include "UIImage.h"
#include "UIImageView.h"

namespace {

constexpr int kFrames = 40;  // two seconds at 20 fps
constexpr int kFramesPerSecond = 20;
constexpr std::int64_t kBitRate = 1048576;

// Frames the benchmark sends by hand.
class BenchSource : public FrameOutput {
public:
    static std::shared_ptr<BenchSource> create() { return createObject<BenchSource>(); }
    void push(const CGImagePtr& image, double time) {
        FrameProcessing::runSynchronously([&] { deliverFrame({image, time}); });
    }
};

// Keeps the last frame it got.
class LastFrame : public FrameInput {
public:
    void newFrameReady(const VideoFrame& frame, int) override { last = frame.image; }
    CGImagePtr last;
};

double millisecondsOf(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double cpuMilliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double threadCPUMilliseconds() {
    return cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
}

// A frame's time: wall and the whole process's CPU (the writer's threads
// included), in milliseconds.
struct FrameTime {
    double wall = 0;
    double cpu = 0;
};

std::string scratchPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("quavel-capture-bench-" + name)).string();
}

// The camera's pictures of a recording.
const std::vector<CGImagePtr>& cameraFrames() {
    static const std::vector<CGImagePtr> frames = [] {
        auto scene = CameraScene::testPattern();
        std::vector<CGImagePtr> made;
        for (int i = 0; i < kFrames; ++i)
            made.push_back(scene->pictureAt(i, double(i) / kFramesPerSecond, 480, 640, AVCaptureDevicePositionBack, nullptr));
        return made;
    }();
    return frames;
}

// The watermark overlay as the recorder builds it.
std::shared_ptr<UIElementSource> watermark() {
    auto overlay = UIView::create(CGRectMake(0, 0, 480, 640));
    auto mark = UIImageView::create(CGRectMake(390, 10, 77, 44));
    auto image = CGImage::createByWriting(154, 88, [](std::uint8_t* pixels, int bytesPerRow) {
        for (int y = 0; y < 88; ++y)
            for (int x = 0; x < 154; ++x)
                reinterpret_cast<std::uint32_t*>(pixels + y * bytesPerRow)[x] = (x + y) % 7 ? 0xE0E0E0E0u : 0xFFE6453Cu;
    });
    mark->setImage(UIImage::imageWithCGImage(image, 2));
    overlay->addSubview(mark);
    return UIElementSource::createWithView(overlay);
}

Json recorderSettings() {
    return Json{{AVVideoCodecKey, AVVideoCodecH264},
                {AVVideoWidthKey, 480},
                {AVVideoHeightKey, 480},
                {AVVideoCompressionPropertiesKey, {{AVVideoAverageBitRateKey, kBitRate}}}};
}

// The whole path as the recorder wires it (with the beauty filter behind
// the look when asked), drained frame by frame; the median milliseconds.
FrameTime wholePath(bool beauty) {
    std::string path = scratchPath("path.mov");
    auto camera = BenchSource::create();
    auto writer = MovieWriter::createWithMovieURLFileType(NSURL::fileURLWithPath(path), CGSizeMake(480, 480),
                                                          AVFileTypeQuickTimeMovie, recorderSettings());
    auto pathLook = ClassRegistry::createAs<FrameFilter>("Look01");
    if (!pathLook) return {};
    std::shared_ptr<FrameOutput> last = pathLook;
    camera->addTarget(pathLook);
    if (beauty) {
        auto filter = ZUVBeautyFilter::create();
        filter->setBeautyLevel(0.5);
        filter->setBrightLevel(0.2);
        pathLook->addTarget(filter);
        last = filter;
    }
    auto pathBlend = NormalBlendFilter::create();
    auto pathCrop = CropFilter::createWithCropRegion(CGRectMake(0, 0, 1, 0.75));
    auto pathElement = watermark();
    last->addTarget(pathBlend);
    std::weak_ptr<UIElementSource> weakElement = pathElement;
    last->setFrameProcessingCompletionBlock([weakElement](FrameOutput&, double time) {
        if (auto element = weakElement.lock()) element->updateWithTimestamp(time);
    });
    pathElement->addTarget(pathBlend);
    pathBlend->addTarget(pathCrop);
    pathCrop->addTarget(writer);
    writer->startRecording();
    std::vector<double> wall, cpu;
    for (int i = 0; i < kFrames; ++i) {
        double cpuStart = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        wall.push_back(millisecondsOf([&] {
            camera->push(cameraFrames()[i], double(i) / kFramesPerSecond);
            NSRunLoop::mainRunLoop().runUntilIdle();
        }));
        cpu.push_back(cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart);
    }
    writer->finishRecording();
    NSRunLoop::mainRunLoop().runUntilIdle();
    std::filesystem::remove(path);
    return {median(wall), median(cpu)};
}

// A picture as a face fills it: smooth shading with fine grain.
CGImagePtr naturalPicture(int width, int height) {
    return CGImage::createByWriting(width, height, [&](std::uint8_t* pixels, int bytesPerRow) {
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(pixels + y * bytesPerRow);
            for (int x = 0; x < width; ++x) {
                double fx = double(x) / width, fy = double(y) / height;
                int grain = ((x * 7919 + y * 104729) ^ (x * y)) % 17 - 8;
                auto level = [&](double v) { return std::uint32_t(std::clamp(int(v + grain), 0, 255)); };
                row[x] = 0xFF000000u | level(200 - 60 * fy + 20 * fx) << 16 | level(150 - 50 * fy + 10 * fx) << 8 |
                         level(120 - 40 * fy);
            }
        }
    });
}

// The beauty filter's kernel on one 480 x 640 frame, against its double
// reference: the median milliseconds of each, and the largest difference.
void printBeauty() {
    auto input = naturalPicture(480, 640);
    FramePixels pixels = pixelsOf(*input);
    auto filter = ZUVBeautyFilter::create();
    filter->setBeautyLevel(0.5);
    filter->setBrightLevel(0.2);
    filter->setInputSize(CGSizeMake(480, 640), 0);
    auto uniforms = ZUVBeautyFilter::uniformsOf(filter->parameters(), 480, 640);
    int bytesPerRow = 480 * 4;
    std::vector<std::uint8_t> fast(bytesPerRow * 640), reference(fast.size());
    BeautyKernel kernel;
    kernel.render(pixels, fast.data(), bytesPerRow, uniforms);  // the tables
    std::vector<double> fastTimes, fastCPUTimes, referenceTimes;
    for (int i = 0; i < 20; ++i) {
        double cpuStart = threadCPUMilliseconds();
        fastTimes.push_back(millisecondsOf([&] { kernel.render(pixels, fast.data(), bytesPerRow, uniforms); }));
        fastCPUTimes.push_back(threadCPUMilliseconds() - cpuStart);
    }
    for (int i = 0; i < 3; ++i)
        referenceTimes.push_back(
            millisecondsOf([&] { BeautyKernel::renderReference(pixels, reference.data(), bytesPerRow, uniforms); }));
    int largest = 0;
    for (std::size_t i = 0; i < fast.size(); ++i) largest = std::max(largest, std::abs(fast[i] - reference[i]));
    std::printf("beauty filter, 480 x 640, one core:\n");
    std::printf("  %-34s %7.2f ms  (goal <= 4 ms)\n", "kernel", median(fastTimes));
    std::printf("  %-34s %7.2f ms  (this thread's CPU time: a busy machine stretches the other)\n", "kernel, CPU",
                median(fastCPUTimes));
    std::printf("  %-34s %7.2f ms\n", "double reference", median(referenceTimes));
    std::printf("  %-34s %7d      (goal <= 1 level)\n", "largest difference", largest);
    const char* kernelFigure = "beauty filter kernel, 480 x 640, one core";
    BenchRatio::printFigure("CaptureFrameBench", kernelFigure, "ms CPU", median(fastCPUTimes), 4);
    BenchRatio::printFigure("CaptureFrameBench", kernelFigure, "ms wall", median(fastTimes), 0);
    BenchRatio::printFigure("CaptureFrameBench", "beauty filter kernel / double reference", "levels apart", largest, 1);
}

void printStages() {
    auto look = ClassRegistry::createAs<FrameFilter>("Look01");
    auto blend = NormalBlendFilter::create();
    auto crop = CropFilter::createWithCropRegion(CGRectMake(0, 0, 1, 0.75));
    auto element = watermark();
    if (!look || !element) {
        std::fprintf(stderr, "the look or the watermark cannot be made\n");
        return;
    }
    // Each stage on its own.
    auto lookSource = BenchSource::create(), blendPicture = BenchSource::create(), cropSource = BenchSource::create();
    auto lookOut = std::make_shared<LastFrame>(), blendOut = std::make_shared<LastFrame>(),
         cropOut = std::make_shared<LastFrame>(), overlayOut = std::make_shared<LastFrame>();
    lookSource->addTarget(look);
    look->addTarget(lookOut);
    auto overlayOnly = watermark();
    overlayOnly->addTarget(overlayOut);
    blendPicture->addTarget(blend);
    element->addTarget(blend);
    blend->addTarget(blendOut);
    cropSource->addTarget(crop);
    crop->addTarget(cropOut);
    MovieEncoderSettings settings;
    settings.path = scratchPath("stages.mov");
    settings.fileType = AVFileTypeQuickTimeMovie;
    settings.width = settings.height = 480;
    settings.averageBitRate = kBitRate;
    auto encoder = MovieEncoder::open(settings, nullptr);
    if (!encoder) return;

    std::map<std::string, std::vector<double>> stages;
    for (int i = 0; i < kFrames; ++i) {
        const CGImagePtr& frame = cameraFrames()[i];
        double time = double(i) / kFramesPerSecond;
        stages["look (33-level table)"].push_back(millisecondsOf([&] { lookSource->push(frame, time); }));
        stages["watermark view rendered"].push_back(millisecondsOf([&] { overlayOnly->updateWithTimestamp(time); }));
        blendPicture->push(lookOut->last, time);
        stages["blend of the watermark"].push_back(millisecondsOf([&] { element->updateWithTimestamp(time); }));
        stages["crop to 480 x 480"].push_back(millisecondsOf([&] { cropSource->push(blendOut->last, time); }));
        stages["conversion to YUV"].push_back(millisecondsOf([&] { encoder->convertPicture(*cropOut->last, nullptr); }));
        stages["conversion and H.264 encoding"].push_back(
            millisecondsOf([&] { encoder->encodePicture(*cropOut->last, time, nullptr); }));
    }
    encoder->finish(nullptr);
    std::filesystem::remove(settings.path);

    FrameTime plainPath = wholePath(false), beautyPath = wholePath(true);
    std::printf("one recorded frame, 480 x 640 camera picture, one core (median of %d frames):\n", kFrames);
    std::printf("  %-34s %7.2f ms  (CPU %.2f ms; goal <= 50 ms, target <= 15 ms)\n", "whole path", plainPath.wall,
                plainPath.cpu);
    std::printf("  %-34s %7.2f ms  (CPU %.2f ms; goal <= 50 ms, target <= 15 ms)\n", "whole path, beauty on",
                beautyPath.wall, beautyPath.cpu);
    for (const auto& [stage, times] : stages) std::printf("  %-34s %7.2f ms\n", stage.c_str(), median(times));
    for (auto [figure, time] : {std::pair{"recorded frame, whole path", plainPath},
                                std::pair{"recorded frame, whole path, beauty on", beautyPath}}) {
        BenchRatio::printFigure("CaptureFrameBench", figure, "ms CPU", time.cpu, 15);
        BenchRatio::printFigure("CaptureFrameBench", figure, "ms wall", time.wall, 0);
    }
}

// The writer as the recorder uses it, fed the cropped frames.
bool writerEncodes() {
    static const std::vector<CGImagePtr> cropped = [] {
        std::vector<CGImagePtr> made;
        for (const auto& frame : cameraFrames()) made.push_back(frame->imageInRect(CGRectMake(0, 0, 480, 480)));
        return made;
    }();
    std::string path = scratchPath("writer.mov");
    auto source = BenchSource::create();
    auto writer = MovieWriter::createWithMovieURLFileType(NSURL::fileURLWithPath(path), CGSizeMake(480, 480),
                                                          AVFileTypeQuickTimeMovie, recorderSettings());
    source->addTarget(writer);
    writer->startRecording();
    for (int i = 0; i < kFrames; ++i) {
        source->push(cropped[i], double(i) / kFramesPerSecond);
        NSRunLoop::mainRunLoop().runUntilIdle();
    }
    bool ok = false;
    writer->finishRecordingWithCompletionHandler([&](const std::shared_ptr<NSError>& error) { ok = !error; });
    NSRunLoop::mainRunLoop().runUntilIdle();
    std::filesystem::remove(path);
    return ok && writer->droppedFrameCount() == 0;
}

// The same frames with FFmpeg alone: scale to YUV, libx264 with the
// writer's settings, a QuickTime file.
bool plainEncodes() {
    std::string path = scratchPath("plain.mov");
    AVFormatContext* output = nullptr;
    if (avformat_alloc_output_context2(&output, nullptr, "mov", nullptr) < 0) return false;
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    FFmpeg::CodecContextPtr encoder(avcodec_alloc_context3(codec));
    encoder->width = encoder->height = 480;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = AVRational{1, 90000};
    encoder->framerate = AVRational{30, 1};
    encoder->gop_size = 60;
    encoder->max_b_frames = 0;
    encoder->thread_count = 1;
    encoder->bit_rate = kBitRate;
    encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(encoder->priv_data, "preset", "veryfast", 0);
    bool ok = avcodec_open2(encoder.get(), codec, nullptr) >= 0;
    AVStream* stream = avformat_new_stream(output, nullptr);
    ok = ok && stream && avcodec_parameters_from_context(stream->codecpar, encoder.get()) >= 0;
    if (stream) stream->time_base = encoder->time_base;
    ok = ok && avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(output, nullptr) >= 0;
    SwsContext* scaler = sws_getContext(480, 480, AV_PIX_FMT_BGRA, 480, 480, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                        nullptr, nullptr);
    auto picture = FFmpeg::makeFrame();
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = picture->height = 480;
    ok = ok && av_frame_get_buffer(picture.get(), 0) >= 0;
    auto packet = FFmpeg::makePacket();
    auto drain = [&] {
        while (avcodec_receive_packet(encoder.get(), packet.get()) == 0) {
            if (packet->duration == 0) packet->duration = 90000 / kFramesPerSecond;
            av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            ok = ok && av_interleaved_write_frame(output, packet.get()) >= 0;
        }
    };
    for (int i = 0; ok && i < kFrames; ++i) {
        const CGImage& frame = *cameraFrames()[i];
        cairo_surface_t* surface = frame.surface();
        const std::uint8_t* planes[1] = {cairo_image_surface_get_data(surface)};
        const int strides[1] = {cairo_image_surface_get_stride(surface)};
        av_frame_make_writable(picture.get());
        sws_scale(scaler, planes, strides, 0, 480, picture->data, picture->linesize);
        picture->pts = i * (90000 / kFramesPerSecond);
        ok = avcodec_send_frame(encoder.get(), picture.get()) >= 0;
        drain();
    }
    avcodec_send_frame(encoder.get(), nullptr);
    drain();
    ok = ok && av_write_trailer(output) >= 0;
    sws_freeContext(scaler);
    avio_closep(&output->pb);
    avformat_free_context(output);
    std::filesystem::remove(path);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    pinToOneCore();
    NSRunLoop::mainRunLoop().bindToCurrentThread();
    // The graph's queues run their blocks in order on this thread.
    DispatchQueue::setGlobalJobsRunOnMainLoop(true);
    ColorLooks::registerLooks();
    FFmpeg::routeLogToAppLog();
    printBeauty();
    printStages();
    BenchRatio::add({"writer against a plain libx264 loop", {writerEncodes}, {plainEncodes}, 1.1});
    return BenchRatio::runAll(argc, argv, "CaptureFrameBench");
}
