// The trimmer strip on generated clips in a 375-point window: the initial
// ranges of both layouts, handle drags with a finger, the shortest range,
// scrolling the long layout, the snap-back just above 300 s, the drawn
// handle, and a file that is no video. Virtual clock.
#include <cmath>
#include <fstream>

#include "Finger.h"
#include "NSRunLoop.h"
#include "SampleMedia.h"
#include "Sandbox.h"
#include "TestFiles.h"
#include "UI/Recording/ZUVVideoTrimmerView.h"
#include "UIKitTest.h"
#include "UIWindow.h"

namespace {

// Keeps every range the strip reports, in order. Tests read the newest one for the current choice
// and the number of entries to see whether a move was reported at all.
class RangeLog : public ZUVVideoTrimmerDelegate {
public:
    void didChangeLeftPosition(ZUVVideoTrimmerView&, double startTime, double endTime) override {
        ranges.push_back({startTime, endTime});
    }
    std::vector<std::pair<double, double>> ranges;
};

// Puts a strip into a real window, so that finger drags go through hit testing and arrive at the
// handles as touches. Each strip built reports to the same log.
class TrimmerStripTest : public UIKitTest {
protected:
    // The strip's top in the window. Drags aim at `kTop + 30`, the middle of its 60 points.
    static constexpr double kTop = 400;

    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        log = std::make_shared<RangeLog>();
    }
    void TearDown() override {
        // The strip and its window are let go before the drain, so picture decoding still queued
        // finishes while the base class is still set up.
        strip = nullptr;
        window = nullptr;
        runUntilIdle();
        UIKitTest::TearDown();
    }

    static std::string clip(double seconds) {
        SampleMediaOptions options;
        options.width = 160;
        options.height = 90;
        options.durationSeconds = seconds;
        // Long clips get one frame a second and a key frame every 20 s. A 600 s clip then has 600
        // frames instead of 6000, which keeps making and decoding it quick.
        options.framesPerSecond = seconds > 100 ? 1 : 10;
        options.keyFrameIntervalSeconds = seconds > 100 ? 20 : 1;
        options.audio = false;
        std::shared_ptr<NSError> error;
        std::string path = SampleMedia::cachedSample(mediaSamplesDir(), options, &error);
        EXPECT_FALSE(path.empty()) << (error ? error->localizedDescription() : "");
        return path;
    }

    // The asset, colour and delegate are set before `resetSubviews`, which lays the strip out from
    // them and reports the first range. A second call in one test leaves the earlier strip in the
    // window beneath the new one and keeps adding to the same log.
    void build(const std::string& path) {
        strip = ZUVVideoTrimmerView::create(CGRectMake(0, kTop, 375, 60));
        strip->asset = AVAsset::assetWithURL(NSURL::fileURLWithPath(path));
        strip->themeColor = UIColor::colorWithRed(200 / 255.0, 39 / 255.0, 39 / 255.0, 1);
        strip->delegate = log;
        window->addSubview(strip);
        strip->resetSubviews();
        runUntilIdle();
    }
    // (-1, -1) stands for no report yet, which can't be mistaken for the real range (0, 0) of an
    // unreadable file.
    std::pair<double, double> last() const { return log->ranges.empty() ? std::pair{-1.0, -1.0} : log->ranges.back(); }

    // A slow drag of a handle, by its centre in the window.
    void dragHandle(const std::shared_ptr<ZUVThumbView>& handle, double dx) {
        // Converting to a null view gives window coordinates, which the finger needs. The handle's
        // place is read anew at each call, so drags can follow one another.
        CGPoint from = handle->convertPointToView(CGPointMake(handle->bounds().size.width / 2, 30), nullptr);
        finger.drag(from, CGPointMake(from.x + dx, from.y), 1.0, 20, 0.3);
        runUntilIdle();
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUVVideoTrimmerView> strip;
    std::shared_ptr<RangeLog> log;
    Finger finger;
};

TEST_F(TrimmerStripTest, TheInitialRangeOfBothLayouts) {
    build(clip(60));
    EXPECT_FALSE(strip->isLongLayout());
    ASSERT_EQ(log->ranges.size(), 1u);
    EXPECT_NEAR(last().first, 0, 1e-9);
    EXPECT_NEAR(last().second, 60, 1e-6);
    // The shortest range is 6 s, and at 375 / 600 = 0.625 points a second that makes 3.75 points.
    // The overlay is the full 375 less those, 371.25.
    EXPECT_NEAR(strip->widthPerSecond(), 375.0 / 600, 1e-9);
    EXPECT_NEAR(strip->overlayWidth(), 375 - 3.75, 1e-9);
    // The first picture and nine more slots, each with its own picture once decoded.
    auto thumbnails = strip->thumbnailViews();
    ASSERT_EQ(thumbnails.size(), 10u);
    // Ten slots share the 375 points, 37.5 each, so the fourth starts at 112.5.
    EXPECT_EQ(thumbnails[3]->frame().origin.x, 37.5 * 3);
    EXPECT_NE(thumbnails[1]->image()->cgImage(), thumbnails[2]->image()->cgImage());
    EXPECT_FALSE(strip->trackerView()->isHidden());
    EXPECT_EQ(strip->trackerView()->frame().origin.x, 20);
    // The borders run between the inner edges of the two 20-point handles: from 20 to 355, which
    // is 335 wide.
    EXPECT_EQ(strip->topBorder()->frame(), CGRectMake(20, 0, 335, 2));
    EXPECT_EQ(strip->bottomBorder()->frame(), CGRectMake(20, 58, 335, 2));

    build(clip(600));
    EXPECT_TRUE(strip->isLongLayout());
    EXPECT_NEAR(last().first, 0, 1e-9);
    EXPECT_NEAR(last().second, 300, 1e-6);
    // In the long layout 300 s fill the 335 points between the handles, so 600 s need 670 and the
    // rest is reached by scrolling.
    EXPECT_NEAR(strip->frameView()->frame().size.width, 670, 1e-9);
    EXPECT_NEAR(strip->contentView()->frame().size.width, 670, 1e-9);
    EXPECT_EQ(strip->rightOverlayView()->frame().origin.x, 355);
}

TEST_F(TrimmerStripTest, HandleDragsKeepAtLeastTheShortestRange) {
    build(clip(60));
    // The left handle all the way right: the clamp leaves 3.75 points, and
    // both handles count, so 7 s remain.
    dragHandle(strip->leftThumbView(), 400);
    // On screen 60 s take 375 points, 6.25 a second. The left overlay ends at 355 - 3.75 = 351.25,
    // and less the handle's 20 points that is 331.25 / 6.25 = 53 s.
    EXPECT_NEAR(last().first, 53, 0.01);
    EXPECT_NEAR(last().second, 60, 1e-6);
    EXPECT_NEAR(CGRectGetMaxX(strip->leftOverlayView()->frame()), 355 - 3.75, 1e-9);
    EXPECT_NEAR(strip->topBorder()->frame().size.width, 3.75, 1e-9);

    // Fast back to the left: the outer edge stops at 0.
    finger.drag(Finger::centerOf(strip->leftThumbView()), CGPointMake(-200, kTop + 30), 0.1, 4);
    runUntilIdle();
    EXPECT_NEAR(last().first, 0, 1e-9);
    EXPECT_NEAR(strip->leftThumbView()->convertPointToView(CGPointZero, strip).x, 0, 1e-9);

    // The right handle 100 points left, then past the screen's edge: stays.
    dragHandle(strip->rightThumbView(), -100);
    double end = last().second;
    EXPECT_LT(end, 50);
    EXPECT_GT(end, 40);
    dragHandle(strip->rightThumbView(), 40);
    EXPECT_GT(last().second, end);
    end = last().second;
    CGRect before = strip->rightOverlayView()->frame();
    finger.drag(Finger::centerOf(strip->rightThumbView()), CGPointMake(500, kTop + 30), 1.0, 20, 0.3);
    runUntilIdle();
    // The overlay begins with the 20-point handle, so this says that the whole handle stays on the
    // screen.
    EXPECT_LE(CGRectGetMinX(strip->rightOverlayView()->frame()) + 20, 375);
    EXPECT_GE(strip->rightOverlayView()->frame().origin.x, before.origin.x);
}

TEST_F(TrimmerStripTest, AVideoUnderSixSecondsCannotBeChanged) {
    build(clip(4));
    auto first = last();
    EXPECT_NEAR(first.second, 4, 1e-6);
    dragHandle(strip->leftThumbView(), 100);
    dragHandle(strip->rightThumbView(), -100);
    // The single entry is the report made while building. With 4 s of video no position leaves the
    // 6 s the strip insists on, so neither handle may move.
    EXPECT_EQ(log->ranges.size(), 1u) << "every move is refused";
    // The overlay's right edge is still at 20, its place before any drag.
    EXPECT_EQ(strip->leftOverlayView()->frame().origin.x, 20 - strip->overlayWidth());
}

TEST_F(TrimmerStripTest, TheLongLayoutScrollsAndJustAboveItsLimitSnapsBack) {
    build(clip(600));
    strip->scrollView()->setContentOffset(CGPointMake(67, 0));
    runUntilIdle();
    // 67 of the 335 points are a fifth of 300 s, so the range starts at 60 and keeps its length of
    // 300 s.
    EXPECT_NEAR(last().first, 60, 1e-6);
    EXPECT_NEAR(last().second, 360, 1e-6);
    EXPECT_NEAR(strip->startTime(), 60, 1e-6);
    // The tracker follows the start while shown.
    EXPECT_NEAR(strip->trackerView()->frame().origin.x, 20, 1e-6);
    // Scrolling has to move the range with the tracker hidden as well. The report comes within the
    // call that sets the offset, so no drain is needed before reading it.
    strip->hideTracker(true);
    strip->scrollView()->setContentOffset(CGPointMake(134, 0));
    EXPECT_NEAR(last().first, 120, 1e-6);
    EXPECT_NEAR(last().second, 420, 1e-6);

    build(clip(300.2));
    EXPECT_TRUE(strip->isLongLayout());
    // By time alone 300.2 s would need only 335.22 points. The content is 30 points wider than the
    // frame instead, which leaves room to scroll where there is hardly any time to scroll through.
    EXPECT_NEAR(strip->contentView()->frame().size.width, 335 + 30, 1e-9);
    // Put back at once (the animation starts from the new offset), and
    // the range told again.
    std::size_t reports = log->ranges.size();
    strip->scrollView()->setContentOffset(CGPointMake(25, 0));
    EXPECT_GT(log->ranges.size(), reports);
    // Long enough for the animation back to finish, after which both the offset and the start must
    // be 0 again.
    advance(0.35);
    runUntilIdle();
    EXPECT_EQ(strip->scrollView()->contentOffset().x, 0);
    EXPECT_NEAR(last().first, 0, 1e-9);
}

TEST_F(TrimmerStripTest, TheDrawnHandleAndItsWideGrip) {
    build(clip(60));
    auto handle = strip->leftThumbView();
    EXPECT_FALSE(handle->thumbImage());
    EXPECT_FALSE(handle->isRight());
    EXPECT_TRUE(strip->rightThumbView()->isRight());
    auto picture = render(handle, 1);
    // Theme colour in the middle of a gap between grips, a darker grip bar
    // at x = 4, a rounded outer corner.
    EXPECT_TRUE(PixelNear(pixelAt(picture, 6, 30), CGPixel{200, 39, 39, 255}, 3));
    EXPECT_FALSE(PixelNear(pixelAt(picture, 4.5, 30), CGPixel{200, 39, 39, 255}, 3));
    // The alpha is low at the very corner because the rounding leaves most of that pixel
    // uncovered.
    EXPECT_LT(pixelAt(picture, 0, 0).alpha, 200);
    // The handle is 20 points wide but takes touches up to 30 points beyond either side, from -30
    // to 50. The checks sit one point inside and one point outside those limits.
    EXPECT_TRUE(handle->pointInside(CGPointMake(-29, 30), nullptr));
    EXPECT_TRUE(handle->pointInside(CGPointMake(49, 30), nullptr));
    EXPECT_FALSE(handle->pointInside(CGPointMake(-31, 30), nullptr));

    // On a little-endian machine 0xFF0000FF lies in memory as FF 00 00 FF, which is blue first and
    // alpha last. A handle given a picture shows it up to the corner, where the drawn one is
    // rounded.
    auto image = UIImage::imageWithCGImage(CGImage::createByWriting(20, 60, [](std::uint8_t* pixels, int bytesPerRow) {
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 20; ++x) reinterpret_cast<std::uint32_t*>(pixels + y * bytesPerRow)[x] = 0xFF0000FFu;
    }));
    auto imaged = ZUVThumbView::create(CGRectMake(0, 0, 20, 60), image);
    EXPECT_TRUE(PixelNear(pixelAt(render(imaged, 1), 0, 0), kBlue));
}

TEST_F(TrimmerStripTest, AFileThatIsNoVideoShowsNothingToChoose) {
    std::string garbage = Sandbox::documentsPath() + "/garbage.mp4";
    std::ofstream(garbage) << "not a movie";
    build(garbage);
    EXPECT_TRUE(strip->thumbnailViews().empty());
    // The strip still reports once, with an empty range, so its delegate isn't left waiting for a
    // first value.
    EXPECT_EQ(last(), (std::pair{0.0, 0.0}));
    dragHandle(strip->leftThumbView(), 100);
    dragHandle(strip->rightThumbView(), -100);
    EXPECT_EQ(log->ranges.size(), 1u);
    // With no duration a conversion from points to time could divide by zero. Whatever is reported
    // after the scroll must be a finite number.
    strip->scrollView()->setContentOffset(CGPointMake(10, 0));
    advance(0.5);
    EXPECT_TRUE(std::isfinite(last().first) && std::isfinite(last().second));
}

}  // namespace
