/*
 * Sends small pictures of known pixels through the frame filters and compares the results with the
 * same arithmetic done in double precision. run() links source, filter and sink and returns the
 * picture that comes out. Two ways of reading a pixel are used: rawPixel() gives the stored
 * premultiplied word, pixelAt() the straight colour, and mixing them up gives wrong results
 * wherever alpha is below 255. Comparing two image pointers checks that a filter with nothing to
 * do hands its input on without a copy.
 */
#include <cmath>

#include "CameraTest.h"
#include "ClassRegistry.h"
#include "ColorLookFilter.h"
#include "CropFilter.h"
#include "GaussianBlurFilter.h"
#include "NormalBlendFilter.h"
#include "PassThroughFilter.h"
#include "UIElementSource.h"
#include "UIImage.h"
#include "UIImageView.h"

namespace {

class FilterPixelTest : public CameraTest {
protected:
    // Runs one picture (and an overlay for a blend) through `filter`.
    static CGImagePtr run(const std::shared_ptr<FrameFilter>& filter, const CGImagePtr& input,
                          const CGImagePtr& overlay = nullptr) {
        // Nothing but their order tells a blend which source is the picture and which the overlay,
        // so the picture's source is attached and pushed first.
        auto source = TestSource::create(), second = TestSource::create();
        // Each run has its own sink, so a filter can go through run() again, as the blur does,
        // without the earlier frames being mixed in.
        auto sink = std::make_shared<TestSink>();
        source->addTarget(filter);
        if (overlay) second->addTarget(filter);
        filter->addTarget(sink);
        source->push(input, 0);
        if (overlay) second->push(overlay, 0);
        // push() returns only after the frame has travelled the whole chain, so no queue has to be
        // run before reading. Null means that the filter let nothing through.
        auto frames = sink->frames();
        return frames.empty() ? nullptr : frames.back().image;
    }

    struct Components {
        double blue, green, red, alpha;
    };
    static Components components(std::uint32_t pixel) {
        // The word holds alpha in its top byte, then red, green and blue: 0xFFFF0000 gives alpha
        // 255, red 255, green 0 and blue 0. The values stay premultiplied.
        return {double(pixel & 0xFF), double((pixel >> 8) & 0xFF), double((pixel >> 16) & 0xFF), double(pixel >> 24)};
    }
};

TEST_F(FilterPixelTest, NormalBlendLaysTheOverlayOverByItsAlpha) {
    auto base = pattern48x64();
    // Clear on the left third, half-covering in the middle, opaque on the right.
    auto overlay = picture(48, 64, [](int x, int y) -> std::array<std::uint8_t, 4> {
        // In the middle third alpha grows with y from 60 to 186, so many degrees of cover are
        // tested in one picture.
        std::uint8_t alpha = x < 16 ? 0 : x < 32 ? static_cast<std::uint8_t>(60 + y * 2) : 255;
        return {static_cast<std::uint8_t>(200 - y), 40, static_cast<std::uint8_t>(x * 5), alpha};
    });
    auto out = run(NormalBlendFilter::create(), base, overlay);
    ASSERT_TRUE(out);
    int worst = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 48; ++x) {
            Components o = components(rawPixel(*overlay, x, y)), b = components(rawPixel(*base, x, y));
            Components got = components(rawPixel(*out, x, y));
            // The overlay is already premultiplied, so it is added whole and only the base is
            // scaled. At (20, 20) the alpha is 100 and keep is 0.608; the overlay's green of 40 is
            // stored as 16 and the base's green is 100, so about 76.8 is expected.
            double keep = 1 - o.alpha / 255;
            double expected[4] = {o.blue + b.blue * keep, o.green + b.green * keep, o.red + b.red * keep,
                                  o.alpha + b.alpha * keep};
            double actual[4] = {got.blue, got.green, got.red, got.alpha};
            for (int c = 0; c < 4; ++c) worst = std::max(worst, int(std::lround(std::fabs(actual[c] - expected[c]))));
        }
    EXPECT_LE(worst, 1);
    EXPECT_EQ(rawPixel(*out, 3, 3), rawPixel(*base, 3, 3)) << "under a clear overlay the picture stays";

    auto clear = picture(48, 64, [](int, int) -> std::array<std::uint8_t, 4> { return {0, 0, 0, 0}; });
    EXPECT_EQ(run(NormalBlendFilter::create(), base, clear), base) << "a clear overlay costs no copy";
}

TEST_F(FilterPixelTest, AnOverlayOfAnotherSizeIsStretchedOverThePicture) {
    auto base = pattern48x64();
    // 24 x 32: opaque red in its top-right quarter only.
    auto overlay = picture(24, 32, [](int x, int y) -> std::array<std::uint8_t, 4> {
        return x >= 12 && y < 16 ? std::array<std::uint8_t, 4>{0, 0, 255, 255} : std::array<std::uint8_t, 4>{0, 0, 0, 0};
    });
    auto out = run(NormalBlendFilter::create(), base, overlay);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->width(), 48);
    // Each overlay pixel covers 2 x 2 of the picture, so the red quarter from x = 12 and above y =
    // 16 becomes x >= 24 and y < 32. The four points lie on either side of those edges, where any
    // smoothing or shift by one pixel would show.
    EXPECT_EQ(rawPixel(*out, 24, 0), 0xFFFF0000u);
    EXPECT_EQ(rawPixel(*out, 47, 31), 0xFFFF0000u);
    EXPECT_EQ(rawPixel(*out, 23, 0), rawPixel(*base, 23, 0));
    EXPECT_EQ(rawPixel(*out, 47, 32), rawPixel(*base, 47, 32));
}

TEST_F(FilterPixelTest, CropCutsTheNormalisedRegion) {
    auto base = pattern48x64();
    struct Case {
        CGRect region;
        CGRect pixels;
    };
    // Regions are fractions of the 48 x 64 picture: the second starts at 0.25 * 48 = 12 and 0.5 *
    // 64 = 32. In the third the top edge, 0.9 * 64 = 57.6, is rounded to 58, which leaves 6 rows.
    for (const Case& c : std::vector<Case>{
             {CGRectMake(0, 0, 1, 0.75), CGRectMake(0, 0, 48, 48)},
             {CGRectMake(0.25, 0.5, 0.5, 0.25), CGRectMake(12, 32, 24, 16)},
             {CGRectMake(-1, 0.9, 5, 5), CGRectMake(0, 58, 48, 6)},  // clamped to the picture
         }) {
        auto crop = CropFilter::createWithCropRegion(c.region);
        auto out = run(crop, base);
        ASSERT_TRUE(out);
        ASSERT_EQ(out->width(), int(c.pixels.size.width)) << c.region.origin.x;
        ASSERT_EQ(out->height(), int(c.pixels.size.height)) << c.region.origin.x;
        int x0 = int(c.pixels.origin.x), y0 = int(c.pixels.origin.y);
        for (int y = 0; y < out->height(); ++y)
            for (int x = 0; x < out->width(); ++x) ASSERT_EQ(rawPixel(*out, x, y), rawPixel(*base, x0 + x, y0 + y));
    }
    auto crop = CropFilter::createWithCropRegion(CGRectMake(0, 0, 1, 0.75));
    crop->setCropRegion(CGRectMake(0.5, 0.5, 0, 0.2));  // empty: ignored
    // The height is still the old 0.75 and not the 0.2 of the refused region, so an empty region
    // changes no part of the crop.
    EXPECT_EQ(crop->cropRegion().size.height, 0.75);
    EXPECT_EQ(run(CropFilter::create(), base), base) << "the whole picture passes without a copy";
    // The recording's square: the top three quarters of the portrait camera picture.
    EXPECT_EQ(CropFilter::pixelRect(CGRectMake(0, 0, 1, 0.75), 480, 640).size.height, 480);
}

// The table's look of one colour in double precision: trilinear between
// the eight entries around it.
std::array<double, 3> lookedUp(const LookTable& table, double red, double green, double blue) {
    // The table has 33 entries along each axis, 0 to 32, so level 255 falls exactly on entry 32.
    double position[3] = {red * 32 / 255, green * 32 / 255, blue * 32 / 255};
    int lower[3];
    double weight[3];
    for (int c = 0; c < 3; ++c) {
        // The cap at 31 keeps the upper neighbour inside the table. Level 255 gives position 32,
        // lower entry 31 and weight 1, so the whole weight still goes to entry 32.
        lower[c] = std::min(31, int(std::floor(position[c])));
        weight[c] = position[c] - lower[c];
    }
    std::array<double, 3> result{0, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of `corner` choose the lower or upper neighbour for red, green and blue in
        // turn. Corner 5, binary 101, takes upper red, lower green and upper blue. The eight
        // weights add up to 1.
        int r = lower[0] + (corner & 1), g = lower[1] + ((corner >> 1) & 1), b = lower[2] + ((corner >> 2) & 1);
        double w = ((corner & 1) ? weight[0] : 1 - weight[0]) * (((corner >> 1) & 1) ? weight[1] : 1 - weight[1]) *
                   (((corner >> 2) & 1) ? weight[2] : 1 - weight[2]);
        auto entry = table.entry(r, g, b);
        for (int c = 0; c < 3; ++c) result[c] += w * entry[c];
    }
    return result;
}

TEST_F(FilterPixelTest, EveryLookMatchesItsTableInDoublePrecision) {
    // Half the pattern half transparent, to check the unpremultiplied lookup.
    auto base = picture(48, 64, [](int x, int y) -> std::array<std::uint8_t, 4> {
        auto level = [](int v) { return static_cast<std::uint8_t>(v % 256); };
        return {level(x * 37 + y * 11), level(y * 4 + x), level((x * y * 7) + 3), y < 32 ? std::uint8_t(255) : std::uint8_t(128)};
    });
    for (const std::string& name : ColorLooks::lookNames()) {
        // Looks are created by class name, which works only because the fixture's SetUp() has
        // registered them.
        auto filter = ClassRegistry::createAs<ColorLookFilter>(name);
        ASSERT_TRUE(filter) << name;
        EXPECT_EQ(filter->className(), name);
        ASSERT_TRUE(filter->table()) << name << ": the build bakes every table";
        const LookTable& table = *filter->table();
        auto out = run(filter, base);
        ASSERT_TRUE(out);
        int worst = 0, changed = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 48; ++x) {
                CGPixel in = base->pixelAt(x, y);
                // The lookup takes straight colour, while the output is read premultiplied, so the
                // expected value is scaled by alpha / 255 before comparing. A looked-up 200 at
                // alpha 128 should be stored as about 100.
                auto expected = lookedUp(table, in.red, in.green, in.blue);
                std::uint32_t raw = rawPixel(*out, x, y);
                double alpha = raw >> 24;
                EXPECT_EQ(alpha, in.alpha);
                double got[3] = {double((raw >> 16) & 0xFF), double((raw >> 8) & 0xFF), double(raw & 0xFF)};
                double before[3] = {double(in.red), double(in.green), double(in.blue)};
                bool differs = false;
                for (int c = 0; c < 3; ++c) {
                    worst = std::max(worst, int(std::lround(std::fabs(got[c] - expected[c] * alpha / 255))));
                    // The threshold of 2 is wider than the rounding error allowed above, so
                    // rounding alone does not count as a change. More than half of the 3072 pixels
                    // must pass it.
                    differs |= std::fabs(got[c] - before[c] * alpha / 255) > 2;
                }
                changed += differs;
            }
        EXPECT_LE(worst, 1) << name;
        EXPECT_GT(changed, 48 * 64 / 2) << name << " changes the picture";
    }
    auto mono = ClassRegistry::createAs<ColorLookFilter>("Look07");
    auto out = run(mono, pattern48x64());
    CGPixel pixel = out->pixelAt(20, 20);
    EXPECT_TRUE(pixel.red == pixel.green && pixel.green == pixel.blue) << "Look07 is black and white";
    EXPECT_TRUE(std::dynamic_pointer_cast<PassThroughFilter>(ClassRegistry::create("Look00"))) << "the look of no look";
}

TEST_F(FilterPixelTest, GaussianBlurOfRadiusZeroIsThePictureItselfAndALargerOneSoftensEdges) {
    auto edge = picture(48, 64, [](int x, int) -> std::array<std::uint8_t, 4> {
        std::uint8_t level = x < 24 ? 0 : 255;
        return {level, level, level, 255};
    });
    auto blur = GaussianBlurFilter::create();
    EXPECT_EQ(blur->blurRadiusInPixels(), 0);
    EXPECT_EQ(run(blur, edge), edge);
    // A negative radius reads back as 0, the value that leaves the picture alone.
    blur->setBlurRadiusInPixels(-3);
    EXPECT_EQ(blur->blurRadiusInPixels(), 0);
    blur->setBlurRadiusInPixels(3);
    auto soft = run(blur, edge);
    ASSERT_TRUE(soft);
    // The edge lies between columns 23 and 24. Columns 2 and 45 are more than 20 pixels away,
    // beyond the reach of a radius of 3, while the two columns beside the edge must each move by
    // more than 40 levels towards the other side.
    EXPECT_EQ(soft->pixelAt(2, 30).red, 0) << "far from the edge nothing changes";
    EXPECT_EQ(soft->pixelAt(45, 30).red, 255);
    EXPECT_GT(soft->pixelAt(23, 30).red, 40);
    EXPECT_LT(soft->pixelAt(24, 30).red, 215);
}

TEST_F(FilterPixelTest, AUIElementSourceRendersItsViewWithClearEverywhereElse) {
    auto overlay = UIView::create(CGRectMake(0, 0, 48, 64));
    // The box covers columns 30 to 41 and rows 10 to 17, so x = 29 and y = 18 below are the first
    // pixels outside it.
    auto box = UIImageView::create(CGRectMake(30, 10, 12, 8));
    box->setImage(UIImage::imageWithCGImage(picture(4, 4, [](int, int) -> std::array<std::uint8_t, 4> { return {255, 0, 0, 255}; })));
    overlay->addSubview(box);
    auto element = UIElementSource::createWithView(overlay);
    auto sink = std::make_shared<TestSink>();
    element->addTarget(sink);
    // The view is in no window and no loop is run: this call alone draws it and delivers one
    // frame, stamped with the time given.
    element->updateWithTimestamp(4.5);
    auto frames = sink->frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].time, 4.5);
    const CGImage& out = *frames[0].image;
    EXPECT_EQ(out.width(), 48);
    EXPECT_EQ(out.height(), 64);
    EXPECT_EQ(rawPixel(out, 35, 13), 0xFF0000FFu) << "the image, stretched into its box";
    EXPECT_EQ(rawPixel(out, 30, 10), 0xFF0000FFu);
    EXPECT_EQ(rawPixel(out, 29, 13) >> 24, 0u);
    EXPECT_EQ(rawPixel(out, 35, 18) >> 24, 0u);
}

}  // namespace
