// The beauty filter: its parameters from the three levels, and its fast
// pixel kernel against the double-precision reference of the same maths.
#include <algorithm>
#include <cstdlib>

#include "UI/Recording/BeautyKernel.h"
#include "RecordingTest.h"
#include "UI/Recording/ZUVBeautyFilter.h"
#include "UI/Recording/ZUVCaptureVideoViewModel.h"

namespace {

class BeautyFilterTest : public RecordingTest {
protected:
    static void expectVec4(const PixelKernelFilter::Vec4& actual, std::array<double, 4> expected) {
        // The tolerance covers the rounding of values such as 0.7 in single precision, and is far
        // below any difference between two levels.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6) << "component " << i;
    }

    // Every level of each component somewhere, saturated corners, and a
    // hard edge, on 48 x 64.
    static CGImagePtr pattern() {
        return picture(48, 64, [](int x, int y) -> std::array<std::uint8_t, 3> {
            // The corners are tested first, so the 4 x 4 blocks of pure colour win over the ramps.
            // Rows 30 to 33 form the black band.
            if (x < 4 && y < 4) return {255, 0, 0};
            if (x >= 44 && y < 4) return {0, 255, 0};
            if (x < 4 && y >= 60) return {0, 0, 255};
            if (x >= 44 && y >= 60) return {255, 255, 255};
            if (y >= 30 && y < 34) return {0, 0, 0};
            // Levels wrap at 256 and are not clamped, which adds sudden jumps to the ramps: at x
            // 47, y 63 red is 47 x 37 + 63 x 11 = 2432, which wraps to 128.
            auto level = [](int v) { return static_cast<std::uint8_t>(v % 256); };
            return {level(x * 37 + y * 11), level(y * 4 + x * 5), level(x * y * 7 + 3)};
        });
    }

    // A picture as a face fills it: smooth shading with fine grain.
    static CGImagePtr natural(int width, int height) {
        return picture(width, height, [width, height](int x, int y) -> std::array<std::uint8_t, 3> {
            double fx = double(x) / width, fy = double(y) / height;
            // The grain runs from -8 to 8 and depends only on the position, so each run sees the
            // same picture. The shading lies between 80 and 220, which keeps the sum clear of both
            // ends of the range.
            int grain = ((x * 7919 + y * 104729) ^ (x * y)) % 17 - 8;
            auto level = [&](double v) { return static_cast<std::uint8_t>(std::clamp(int(v + grain), 0, 255)); };
            return {level(200 - 60 * fy + 20 * fx), level(150 - 50 * fy + 10 * fx), level(120 - 40 * fy)};
        });
    }

    // The largest difference in levels between the kernel and the reference.
    static int largestDifference(const CGImage& input, const BeautyKernel::Uniforms& uniforms) {
        FramePixels pixels = pixelsOf(input);
        int bytesPerRow = input.width() * 4;
        std::vector<std::uint8_t> fast(bytesPerRow * input.height()), reference(fast.size());
        BeautyKernel kernel;
        kernel.render(pixels, fast.data(), bytesPerRow, uniforms);
        BeautyKernel::renderReference(pixels, reference.data(), bytesPerRow, uniforms);
        int largest = 0;
        // The bytes become int before the subtraction, so 3 - 5 is -2 and does not wrap to 254.
        // The fourth byte of each pixel is compared too.
        for (std::size_t i = 0; i < fast.size(); ++i) largest = std::max(largest, std::abs(fast[i] - reference[i]));
        return largest;
    }

    static BeautyKernel::Uniforms uniformsFor(double beauty, double bright, double tone) {
        auto filter = ZUVBeautyFilter::create();
        // Tone has to come before beauty: a new tone reaches the parameters only with the next
        // beauty level, and in the other order every case would run with the default tone. The
        // input size supplies the step that uniformsOf needs.
        filter->setToneLevel(tone);
        filter->setBeautyLevel(beauty);
        filter->setBrightLevel(bright);
        filter->setInputSize(CGSizeMake(48, 64), 0);
        return ZUVBeautyFilter::uniformsOf(filter->parameters(), 48, 64);
    }

    // One picture through a filter.
    static CGImagePtr run(const std::shared_ptr<FrameFilter>& filter, const CGImagePtr& input) {
        // The chain is joined before the push so that the frame has somewhere to go. Each call
        // reads a new sink, so a filter used repeatedly still returns the picture for this input,
        // or null if nothing came through.
        auto source = Source::create();
        auto sink = std::make_shared<Sink>();
        source->addTarget(filter);
        filter->addTarget(sink);
        source->push(input, 0);
        auto frames = sink->frames();
        return frames.empty() ? nullptr : frames.back();
    }
};

TEST_F(BeautyFilterTest, LevelsSetTheParametersAndToneWaitsForTheNextBeautyLevel) {
    auto filter = ZUVBeautyFilter::create();
    EXPECT_EQ(filter->beautyLevel(), 0.5);
    EXPECT_EQ(filter->brightLevel(), 0.5);
    EXPECT_EQ(filter->toneLevel(), 0.5);
    // The expected vectors in this test follow 1 - 0.6 x beauty, 1 - 0.3 x beauty, and twice 0.1 +
    // 0.3 x tone. With both levels at 0.5 that gives 0.7, 0.85, 0.25 and 0.25.
    expectVec4(filter->parameters().vec4Value("params"), {0.7, 0.85, 0.25, 0.25});
    EXPECT_FLOAT_EQ(filter->parameters().floatValue("brightness"), 0);

    filter->setToneLevel(1);
    expectVec4(filter->parameters().vec4Value("params"), {0.7, 0.85, 0.25, 0.25});
    // Setting beauty works out the whole vector again, so the waiting tone of 1 arrives with it:
    // 0.1 + 0.3 = 0.4.
    filter->setBeautyLevel(0);
    expectVec4(filter->parameters().vec4Value("params"), {1, 1, 0.4, 0.4});
    // Beauty comes first and tone second, and both take effect at once: 1 - 0.6 = 0.4, 1 - 0.3 =
    // 0.7, and 0.1 for tone 0.
    filter->setParams(1, 0);
    expectVec4(filter->parameters().vec4Value("params"), {0.4, 0.7, 0.1, 0.1});

    // Brightness is 0.6 x (bright - 0.5), so 0.5 is neutral and 0.2 gives -0.18.
    for (auto [bright, brightness] : {std::pair{0.0, -0.3}, {0.5, 0.0}, {1.0, 0.3}, {0.2, -0.18}}) {
        filter->setBrightLevel(bright);
        EXPECT_NEAR(filter->parameters().floatValue("brightness"), brightness, 1e-6) << "bright " << bright;
    }

    // The recorder's filter.
    auto model = ZUVCaptureVideoViewModel::create();
    const auto& shared = model->beautifyFilter();
    // The model hands out one and the same filter, so a level set through one call is seen through
    // the next.
    EXPECT_EQ(shared, model->beautifyFilter());
    expectVec4(shared->parameters().vec4Value("params"), {0.7, 0.85, 0.25, 0.25});
    EXPECT_NEAR(shared->parameters().floatValue("brightness"), -0.18, 1e-6);
    EXPECT_EQ(shared->toneLevel(), 0.5);
}

TEST_F(BeautyFilterTest, TheStepFollowsEveryInputSizeSoTheRadiusStaysTwentyPixels) {
    auto filter = ZUVBeautyFilter::create();
    // One filter takes all three sizes in turn, so a step kept from an earlier size would show.
    for (CGSize size : {CGSizeMake(480, 640), CGSizeMake(48, 64), CGSizeMake(720, 1280)}) {
        run(filter, grey(int(size.width), int(size.height), 90));
        auto step = filter->parameters().vec2Value("singleStepOffset");
        // The step is a fraction of the picture, 2 / 480 for the first width. Multiplied by the
        // width again it is 2 whole pixels, which is what the uniforms hold.
        EXPECT_FLOAT_EQ(step[0], float(2 / size.width));
        EXPECT_FLOAT_EQ(step[1], float(2 / size.height));
        auto uniforms = ZUVBeautyFilter::uniformsOf(filter->parameters(), int(size.width), int(size.height));
        EXPECT_EQ(uniforms.stepX, 2);
        EXPECT_EQ(uniforms.stepY, 2);
    }
}

TEST_F(BeautyFilterTest, MidGreyTakesTheRecordersLookAndBrightnessShiftsEveryChannel) {
    auto filter = ZUVCaptureVideoViewModel::create()->beautifyFilter();
    // On a flat picture each tap reads the same colour, so the position cannot matter and both
    // corners must match the centre.
    auto out = run(filter, grey(48, 64, 128));
    ASSERT_TRUE(out);
    // The saturation rows tint grey, and bright 0.2 darkens by 0.18.
    for (auto [x, y] : {std::pair{0, 0}, {24, 32}, {47, 63}}) EXPECT_EQ(rgb(*out, x, y), (std::array<int, 3>{103, 99, 108}));

    // Black stays black whatever the smoothing; bright 1 adds 0.3 and clamps.
    filter->setBrightLevel(1);
    out = run(filter, grey(48, 64, 0));
    // 0.3 x 255 is 76.5, which comes out as 77.
    EXPECT_EQ(rgb(*out, 10, 10), (std::array<int, 3>{77, 77, 77}));
    out = run(filter, grey(48, 64, 255));
    EXPECT_EQ(rgb(*out, 10, 10), (std::array<int, 3>{255, 255, 255}));
}

TEST_F(BeautyFilterTest, TheKernelMatchesTheReferenceWithinOneLevelEdgesAndSaturatedColoursIncluded) {
    struct Case {
        double beauty, bright, tone;
    };
    // Beauty, bright and tone each appear at 0 and at 1 somewhere in the list, with values between
    // them as well.
    for (Case c : {Case{0.5, 0.2, 0.5}, Case{0, 0.5, 0.5}, Case{1, 0, 1}, Case{0.5, 1, 0}, Case{0.3, 0.7, 0.8}}) {
        auto uniforms = uniformsFor(c.beauty, c.bright, c.tone);
        EXPECT_LE(largestDifference(*pattern(), uniforms), 1) << c.beauty << " " << c.bright << " " << c.tone;
        EXPECT_LE(largestDifference(*natural(48, 64), uniforms), 1) << c.beauty << " " << c.bright << " " << c.tone;
    }
}

TEST_F(BeautyFilterTest, TheFilterSmoothsGrainAndReadsTheEdgeBeyondTheFrame) {
    auto filter = ZUVCaptureVideoViewModel::create()->beautifyFilter();
    auto input = pattern();
    auto out = run(filter, input);
    ASSERT_TRUE(out);
    // The filter's own output is the kernel's.
    auto uniforms = ZUVBeautyFilter::uniformsOf(filter->parameters(), 48, 64);
    std::vector<std::uint8_t> reference(48 * 64 * 4);
    // The uniforms were read after run(), when the input size had already set the step; read
    // earlier, they would not describe this frame.
    BeautyKernel::renderReference(pixelsOf(*input), reference.data(), 48 * 4, uniforms);
    FramePixels pixels = pixelsOf(*out);
    // The output is read through row(y) because its rows may be padded, while the reference is
    // packed at 48 x 4 = 192 bytes a row.
    int largest = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 48 * 4; ++x) largest = std::max(largest, std::abs(pixels.row(y)[x] - reference[y * 48 * 4 + x]));
    EXPECT_LE(largest, 1);

    // A corner pixel reads the edge for its taps outside: on a picture
    // whose border is one colour, the corner comes out as in a flat picture.
    auto framed = picture(48, 64, [](int x, int y) -> std::array<std::uint8_t, 3> {
        // The border is 22 pixels deep, just more than the radius of twenty, so taps inside the
        // frame stay on grey. Taps that wrapped round to the far corner would bring in the red.
        bool border = x < 22 || y < 22;
        return border ? std::array<std::uint8_t, 3>{128, 128, 128} : std::array<std::uint8_t, 3>{250, 20, 20};
    });
    EXPECT_EQ(rgb(*run(filter, framed), 0, 0), (std::array<int, 3>{103, 99, 108}));
}

}  // namespace
