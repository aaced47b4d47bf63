// The longest take: recording stops at the first tick past the limit, the
// record button stays dimmed until a segment is deleted, and a hold that
// outlasts the limit ends its segment once. The limit is shortened to 8 s
// so the take stays cheap; the screen counts it as it counts 300 s.
#include "UILabel.h"
#include "CaptureScreenTest.h"

namespace {

class CaptureLimitTest : public CaptureScreenTest {
protected:
    static constexpr double kLimit = 8;
    void openShortened() {
        open();
        capture->maximumSeconds = kLimit;
    }
};

TEST_F(CaptureLimitTest, ATapRecordingStopsAtTheFirstTickPastTheLimitAndTheButtonWaitsForADelete) {
    openShortened();
    EXPECT_DOUBLE_EQ(ZUVCaptureViewController::kMaximumSeconds, 300);
    tapShoot();
    advance(kLimit - 0.6);
    EXPECT_TRUE(capture->isRecording());
    advance(1.2);
    EXPECT_FALSE(capture->isRecording()) << "stopped at the tick past the limit";
    ASSERT_EQ(segments(), 1u);
    auto shoot = capture->shootBtn();
    EXPECT_FALSE(shoot->isSelected());
    EXPECT_DOUBLE_EQ(shoot->alpha(), 0.6);
    EXPECT_FALSE(shoot->isUserInteractionEnabled());
    EXPECT_FALSE(capture->saveBtn()->isHidden());
    EXPECT_EQ(capture->notifyLabel()->text(), "00:08");

    // A tap on the dimmed button starts nothing.
    tapShoot();
    advance(1);
    EXPECT_FALSE(capture->isRecording());
    EXPECT_EQ(segments(), 1u);

    // Arming the delete already gives the button back; the segment goes on the second tap.
    finger.tap(capture->deleteBtn());
    EXPECT_DOUBLE_EQ(shoot->alpha(), 1);
    EXPECT_TRUE(shoot->isUserInteractionEnabled());
    finger.tap(capture->deleteBtn());
    runUntilIdle();
    EXPECT_EQ(segments(), 0u);
    record(1);
    EXPECT_EQ(segments(), 1u);
}

TEST_F(CaptureLimitTest, AHoldOutlastingTheLimitEndsItsSegmentOnce) {
    openShortened();
    finger.longPress(capture->shootBtn(), kLimit + 2);
    runUntilIdle();
    EXPECT_FALSE(capture->isRecording());
    EXPECT_FALSE(capture->isLongPressRecording());
    EXPECT_EQ(segments(), 1u) << "the release after the stop finishes nothing twice";
    EXPECT_NEAR(capture->videoDuration(), kLimit, 0.6);
    EXPECT_TRUE(capture->shootBtn()->isEnabled());
    EXPECT_FALSE(capture->shootBtn()->isUserInteractionEnabled());
}

}  // namespace
