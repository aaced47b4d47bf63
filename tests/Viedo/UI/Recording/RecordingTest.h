#pragma once
// The fixture of the recording engine's tests: pictures of chosen pixels,
// a frame source the test drives, a sink that keeps what reaches it, and
// reading the pictures and facts of the files the engine writes.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AVAsset.h"
#include "CGImage.h"
#include "FrameInput.h"
#include "FrameOutput.h"
#include "FramePixels.h"
#include "FrameProcessing.h"
#include "UIKitTest.h"

class RecordingTest : public UIKitTest {
protected:
    // Frames the test sends by hand, on the processing queue as every frame travels.
    class Source : public FrameOutput {
    public:
        static std::shared_ptr<Source> create() { return createObject<Source>(); }
        void push(const CGImagePtr& image, double time) {
            FrameProcessing::runSynchronously([&] { deliverFrame({image, time}); });
        }
    };

    // Keeps the pictures that arrive.
    class Sink : public FrameInput {
    public:
        void newFrameReady(const VideoFrame& frame, int) override {
            std::lock_guard lock(mutex_);
            frames_.push_back(frame.image);
        }
        std::vector<CGImagePtr> frames() const {
            std::lock_guard lock(mutex_);
            return frames_;
        }

    private:
        mutable std::mutex mutex_;
        std::vector<CGImagePtr> frames_;
    };

    // A picture whose pixel (x, y) is the opaque colour {red, green, blue}.
    static CGImagePtr picture(int width, int height, const std::function<std::array<std::uint8_t, 3>(int x, int y)>& colour) {
        return CGImage::createByWriting(width, height, [&](std::uint8_t* pixels, int bytesPerRow) {
            for (int y = 0; y < height; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(pixels + y * bytesPerRow);
                for (int x = 0; x < width; ++x) {
                    auto [red, green, blue] = colour(x, y);
                    row[x] = 0xFF000000u | std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | blue;
                }
            }
        });
    }
    static CGImagePtr grey(int width, int height, std::uint8_t level) {
        return picture(width, height, [level](int, int) { return std::array<std::uint8_t, 3>{level, level, level}; });
    }

    // {red, green, blue} of a pixel of an opaque picture.
    static std::array<int, 3> rgb(const CGImage& image, int x, int y) {
        std::uint32_t p = pixelsOf(image).pixelRow(y)[x];
        return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
    }

    static double durationOf(const std::string& path) {
        return CMTimeGetSeconds(AVAsset::assetWithURL(NSURL::fileURLWithPath(path))->duration());
    }
};
