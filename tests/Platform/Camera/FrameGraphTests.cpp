/*
 * Checks how pictures, end signals and changes of targets pass through a graph of sources, filters
 * and sinks. Most tests push pictures by hand from a TestSource and then read what a TestSink
 * recorded; one runs a camera on the fixture's clock instead. A push has delivered its picture by
 * the time it returns, so assertions follow it without waiting. Where a blend is involved, the
 * order of the addTarget calls matters, because it decides which input each source feeds.
 */
#include <atomic>
#include <thread>

#include "CameraTest.h"
#include "NormalBlendFilter.h"
#include "PassThroughFilter.h"
#include "PixelKernelFilter.h"
#include "VideoCamera.h"

namespace {

class FrameGraphTest : public CameraTest {
protected:
    static CGImagePtr grey(int width = 8, int height = 8, std::uint8_t level = 128) {
        return picture(width, height, [level](int, int) -> std::array<std::uint8_t, 4> { return {level, level, level, 255}; });
    }
};

TEST_F(FrameGraphTest, ARemovedTargetNeverReceivesAnotherFrameWhileFramesRunOnAnotherThread) {
    auto source = TestSource::create();
    auto filter = PassThroughFilter::create();
    auto kept = std::make_shared<TestSink>(), removed = std::make_shared<TestSink>(), churned = std::make_shared<TestSink>();
    source->addTarget(filter);
    filter->addTarget(kept);
    filter->addTarget(removed);

    // Set last by the changer thread, after countAtRemoval. That count is a plain variable, so the
    // main thread reads it only after join().
    std::atomic<bool> removedNow{false};
    std::size_t countAtRemoval = 0;
    // Waiting for 20 pictures puts the removal in the middle of the running stream; the same 20 is
    // the lower bound asserted at the end.
    std::thread changer([&] {
        while (removed->count() < 20) std::this_thread::yield();
        filter->removeTarget(removed);
        // Taken once removeTarget has returned. A frame still on its way to the sink after that
        // return would raise the count and fail the comparison at the end.
        countAtRemoval = removed->count();
        removedNow = true;
        // More changes while frames keep coming.
        for (int i = 0; i < 50; ++i) {
            filter->addTarget(churned);
            filter->removeTarget(churned);
        }
    });
    auto image = grey();
    int frames = 0;
    // The loop has no fixed length: it goes on until 100 pushes have ended with the flag set,
    // however late the other thread gets to the removal.
    for (int extra = 0; extra < 100; ++frames) {
        source->push(image, frames * 0.05);
        if (removedNow) ++extra;
    }
    changer.join();
    EXPECT_EQ(removed->count(), countAtRemoval);
    EXPECT_GE(countAtRemoval, 20u);
    // This sink was attached throughout, so changes to its neighbours must not cost it a single
    // picture.
    EXPECT_EQ(kept->count(), static_cast<std::size_t>(frames));
    EXPECT_EQ(filter->targets().size(), 1u);
}

TEST_F(FrameGraphTest, TargetChangesFromACompletionActionTakeEffectBeforeTheNextFrame) {
    auto camera = VideoCamera::createWithSessionPreset(AVCaptureSessionPreset640x480, AVCaptureDevicePositionBack);
    auto filter = PassThroughFilter::create();
    auto sink = std::make_shared<TestSink>(), later = std::make_shared<TestSink>();
    camera->setFrameRate(20);
    camera->addTarget(filter);
    filter->addTarget(sink);
    int seen = 0;
    filter->setFrameProcessingCompletionBlock([&](FrameOutput& output, double) {
        EXPECT_TRUE(FrameProcessing::isOnQueue());
        // The fifth picture is frame 4, and the sink already has it when the action runs. So the
        // sink stops at five pictures and the later one starts with frame 5.
        if (++seen == 5) {
            output.removeTarget(sink);
            output.addTarget(later);
        }
    });
    camera->startCameraCapture();
    advance(0.52);  // frames 0 to 10
    EXPECT_EQ(sink->count(), 5u);
    EXPECT_EQ(later->frameNumbers(), (std::vector<std::int64_t>{5, 6, 7, 8, 9, 10}));
    camera->stopCameraCapture();
}

TEST_F(FrameGraphTest, TwoInputFiltersTakeTheFreeInputWaitForBothAndFollowInputZerosTime) {
    auto blend = NormalBlendFilter::create();
    auto picture = TestSource::create(), overlay = TestSource::create();
    auto sink = std::make_shared<TestSink>();
    blend->addTarget(sink);
    // The first source to be attached takes input 0, and the overlay then gets input 1.
    picture->addTarget(blend);
    overlay->addTarget(blend);
    picture->addTarget(blend);  // already there: stays at input 0
    EXPECT_EQ(picture->targets().size(), 1u);
    // The class name is needed because the local variable picture hides the fixture's function.
    auto clear = FrameGraphTest::picture(8, 8, [](int, int) -> std::array<std::uint8_t, 4> { return {0, 0, 0, 0}; });

    picture->push(grey(), 1.0);
    picture->push(grey(), 1.5);  // the newest picture counts
    EXPECT_EQ(sink->count(), 0u) << "waits for the overlay";
    // Completes the pair. The result carries 1.5, the time of input 0, and not the overlay's 7.0.
    overlay->push(clear, 7.0);
    ASSERT_EQ(sink->count(), 1u);
    EXPECT_EQ(sink->frames()[0].time, 1.5);
    // The first result used up both inputs, so an overlay alone yields nothing. It stays waiting
    // until a picture comes from the replacement source below.
    overlay->push(clear, 8.0);
    EXPECT_EQ(sink->count(), 1u) << "waits for the next picture";

    {
        // A second overlay source takes input 1 as well; a new picture
        // source, once the old one is gone, takes input 0 again.
        auto another = TestSource::create();
        another->addTarget(blend);
        // Nothing calls removeTarget here: input 0 becomes free because the source itself goes
        // away.
        picture.reset();
        auto replacement = TestSource::create();
        replacement->addTarget(blend);
        replacement->push(grey(), 2.0);
        EXPECT_EQ(sink->count(), 2u) << "input 0 from the new source met the waiting overlay";
    }
}

TEST_F(FrameGraphTest, OneCompletionActionRunsAfterTheTargetsAndANewOneReplacesIt) {
    auto source = TestSource::create();
    auto sink = std::make_shared<TestSink>();
    source->addTarget(sink);
    std::vector<std::string> calls;
    source->setFrameProcessingCompletionBlock([&](FrameOutput&, double) { calls.push_back("first"); });
    source->setFrameProcessingCompletionBlock([&](FrameOutput&, double time) {
        // Reading the sink's count inside the action shows the order: it is already 1, so the
        // target had the picture first.
        calls.push_back("second at " + std::to_string(time) + " after " + std::to_string(sink->count()));
    });
    source->push(grey(), 2.0);
    source->setFrameProcessingCompletionBlock(nullptr);
    source->push(grey(), 3.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"second at 2.000000 after 1"}));
}

// A kernel with every kind of parameter: blue scaled by "gain", green set
// from "offset" (a pair), red from "colour" (a quadruple), and the input
// size kept through the size hook.
class TestKernel : public PixelKernelFilter {
public:
    static std::shared_ptr<TestKernel> create() { return createObject<TestKernel>(); }
    // Recomputed whenever a size arrives, so the parameter follows a change of picture size: 24 x
    // 32 gives 1/24 and 1/32.
    void setInputSize(CGSize size, int index) override {
        PixelKernelFilter::setInputSize(size, index);
        setVec2("texel", {float(1 / size.width), float(1 / size.height)});
    }

protected:
    // A pixel is one 32-bit word with alpha in the top byte, then red, green and blue. Output rows
    // are found through bytesPerRow, which need not equal four times the width.
    void processPixels(const FramePixels& input, std::uint8_t* output, int bytesPerRow, const Parameters& p) override {
        for (int y = 0; y < input.height; ++y) {
            auto* out = reinterpret_cast<std::uint32_t*>(output + y * bytesPerRow);
            for (int x = 0; x < input.width; ++x) {
                // The limit of 255 keeps a large product out of the green byte. With a level of
                // 100, a gain of 1.5 gives 150 and 0.5 gives 50.
                std::uint32_t blue = std::min(255.0f, (input.pixelRow(y)[x] & 0xFF) * p.floatValue("gain"));
                std::uint32_t green = std::min(255.0f, p.vec2Value("offset")[0] + p.vec2Value("offset")[1]);
                std::uint32_t red = std::min(255.0f, p.vec4Value("colour")[3]);
                out[x] = 0xFF000000u | red << 16 | green << 8 | blue;
            }
        }
    }
};

TEST_F(FrameGraphTest, PixelKernelsComputeFromTheirParametersAndLearnTheInputSize) {
    auto source = TestSource::create();
    auto kernel = TestKernel::create();
    auto sink = std::make_shared<TestSink>();
    source->addTarget(kernel);
    kernel->addTarget(sink);
    kernel->setFloat("gain", 1.5f);
    kernel->setVec2("offset", {20, 30});
    kernel->setVec4("colour", {0, 0, 0, 200});
    source->push(grey(48, 64, 100), 0);
    kernel->setFloat("gain", 0.5f);
    source->push(grey(24, 32, 100), 0.1);

    auto frames = sink->frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(rawPixel(*frames[0].image, 5, 5), 0xFFC83296u);  // red 200, green 50, blue 150
    EXPECT_EQ(rawPixel(*frames[1].image, 5, 5) & 0xFF, 50u) << "a new value applies to the next frame";
    EXPECT_EQ(frames[1].image->width(), 24);
    auto texel = kernel->parameters().vec2Value("texel");
    EXPECT_FLOAT_EQ(texel[0], 1.0f / 24);
    EXPECT_FLOAT_EQ(texel[1], 1.0f / 32);
    EXPECT_EQ(kernel->parameters().floatValue("never set"), 0);
}

TEST_F(FrameGraphTest, TheEndOfASourceTravelsThroughFiltersFromInputZeroOnly) {
    auto source = TestSource::create(), overlay = TestSource::create();
    auto filter = PassThroughFilter::create();
    auto blend = NormalBlendFilter::create();
    auto sink = std::make_shared<TestSink>();
    source->addTarget(filter);
    filter->addTarget(blend);
    // Attached after the filter, so the overlay holds input 1 and its end must stop at the blend.
    overlay->addTarget(blend);
    blend->addTarget(sink);
    overlay->end();
    EXPECT_EQ(sink->ends.load(), 0);
    source->end();
    EXPECT_EQ(sink->ends.load(), 1);
}

}  // namespace
