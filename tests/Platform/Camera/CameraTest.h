#pragma once
// The fixture of the frame-graph tests: a source the test drives by hand,
// a target that keeps what it received, pictures of chosen pixels, and
// readers of the movie files the writer made.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "AVAsset.h"
#include "ColorLooks.h"
#include "FrameOutput.h"
#include "FramePixels.h"
#include "FrameProcessing.h"
#include "MediaTest.h"
#include "MediaTrackReader.h"
#include "MovieFrameReader.h"
#include "MovieTimeline.h"
#include "SampleFrameCode.h"

// A source whose frames the test sends (on the processing queue, as every
// frame travels).
class TestSource : public FrameOutput {
public:
    static std::shared_ptr<TestSource> create() { return createObject<TestSource>(); }
    void push(const CGImagePtr& image, double time) {
        FrameProcessing::runSynchronously([&] { deliverFrame({image, time}); });
    }
    void end() {
        FrameProcessing::runSynchronously([&] { deliverEnd(); });
    }
};

// Keeps what arrives; safe to read from any thread.
class TestSink : public FrameInput {
public:
    void newFrameReady(const VideoFrame& frame, int index) override {
        std::lock_guard lock(mutex_);
        frames_.push_back(frame);
        indexes_.push_back(index);
        sizes_.push_back(size_);
    }
    void setInputSize(CGSize size, int) override { size_ = size; }
    void endProcessing(int) override { ++ends; }

    std::vector<VideoFrame> frames() const {
        std::lock_guard lock(mutex_);
        return frames_;
    }
    std::size_t count() const {
        std::lock_guard lock(mutex_);
        return frames_.size();
    }
    std::vector<int> indexes() const {
        std::lock_guard lock(mutex_);
        return indexes_;
    }
    std::vector<CGSize> sizes() const {
        std::lock_guard lock(mutex_);
        return sizes_;
    }
    // The frame numbers the pictures show (-1 where none can be read).
    std::vector<std::int64_t> frameNumbers() const {
        std::vector<std::int64_t> numbers;
        for (const auto& frame : frames()) numbers.push_back(SampleFrameCode::readFrameNumber(*frame.image).value_or(-1));
        return numbers;
    }
    std::atomic<int> ends{0};

private:
    mutable std::mutex mutex_;
    std::vector<VideoFrame> frames_;
    std::vector<int> indexes_;
    std::vector<CGSize> sizes_;
    CGSize size_ = CGSizeZero;
};

class CameraTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        ColorLooks::registerLooks();
    }

    // A picture whose every pixel `colour` (x, y) gives, as straight BGRA
    // components (blue, green, red, alpha), premultiplied on the way in.
    static CGImagePtr picture(int width, int height,
                              const std::function<std::array<std::uint8_t, 4>(int x, int y)>& colour) {
        return CGImage::createByWriting(width, height, [&](std::uint8_t* pixels, int bytesPerRow) {
            for (int y = 0; y < height; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(pixels + y * bytesPerRow);
                for (int x = 0; x < width; ++x) {
                    auto [blue, green, red, alpha] = colour(x, y);
                    auto premultiply = [alpha = alpha](std::uint32_t c) { return (c * alpha + 127) / 255; };
                    row[x] = std::uint32_t(alpha) << 24 | premultiply(red) << 16 | premultiply(green) << 8 | premultiply(blue);
                }
            }
        });
    }

    // A 48 x 64 picture with every level of each component somewhere:
    // gradients across, down and diagonally, with some grey.
    static CGImagePtr pattern48x64() {
        return picture(48, 64, [](int x, int y) -> std::array<std::uint8_t, 4> {
            auto level = [](int v) { return static_cast<std::uint8_t>(v % 256); };
            return {level(x * 37 + y * 11), level(y * 4 + x), level((x * y * 7) + 3), 255};
        });
    }

    // The raw premultiplied pixel at (x, y).
    static std::uint32_t rawPixel(const CGImage& image, int x, int y) { return pixelsOf(image).pixelRow(y)[x]; }

    // Every picture of a movie file, as stored, with its time.
    static std::vector<VideoFrame> readPictures(const std::string& path) {
        std::shared_ptr<NSError> error;
        auto asset = AVAsset::assetWithURL(NSURL::fileURLWithPath(path));
        auto timeline = MovieTimeline::ofAsset(*asset, &error);
        EXPECT_TRUE(timeline) << (error ? error->localizedDescription() : "");
        std::vector<VideoFrame> pictures;
        if (!timeline) return pictures;
        MovieFrameReader reader(*timeline, asset->mediaLimits(), false);
        VideoFrame picture;
        AudioSampleBuffer sound;
        while (reader.next(picture, sound, &error) == MovieFrameReader::Item::Picture) pictures.push_back(picture);
        EXPECT_EQ(error, nullptr);
        return pictures;
    }

    // The frame numbers pictures show (-1 where none can be read).
    static std::vector<std::int64_t> frameNumbers(const std::vector<VideoFrame>& pictures) {
        std::vector<std::int64_t> numbers;
        for (const auto& picture : pictures) numbers.push_back(SampleFrameCode::readFrameNumber(*picture.image).value_or(-1));
        return numbers;
    }

    // The facts of a movie file (empty when it cannot be read).
    static MediaFacts factsOf(const std::string& path) {
        auto facts = AVAsset::assetWithURL(NSURL::fileURLWithPath(path))->mediaFacts();
        return facts ? *facts : MediaFacts{};
    }
};
