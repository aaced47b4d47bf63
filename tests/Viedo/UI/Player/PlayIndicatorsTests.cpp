// The loading image and the seek box of the player's overlay.
#include <gtest/gtest.h>

#include <cmath>

#include "CABasicAnimation.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "TextAttributes.h"
#include "UI/Player/ZUVPlayImageLoadingView.h"
#include "UI/Player/ZUVPlayTimeHudView.h"
#include "UIColor.h"
#include "UIKitTest.h"

namespace {

using PlayIndicatorsTest = UIKitTest;

TEST_F(PlayIndicatorsTest, StartingTwiceLeavesOneTurnAndStoppingRemovesIt) {
    auto loading = ZUVPlayImageLoadingView::create(CGRectMake(0, 0, 70, 70));
    loading->layoutIfNeeded();
    const auto& image = loading->imageViewLoad();
    // The image keeps 5 points clear on each side of the 70 point view, which leaves 60.
    EXPECT_EQ(image->frame(), CGRectMake(5, 5, 60, 60));
    EXPECT_EQ(image->image(), UIImage::imageNamed("play_loading"));

    loading->startLoading();
    auto turn = std::dynamic_pointer_cast<CABasicAnimation>(
        image->layer()->animationForKey(ZUVPlayImageLoadingView::kAnimationKey));
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->keyPath, "transform.rotation.z");
    EXPECT_EQ(turn->duration, 0.8);
    EXPECT_TRUE(turn->cumulative);
    // In effect endless: 2147483648 turns of 0.8 seconds last more than fifty years.
    EXPECT_GE(turn->repeatCount, 2147483648.0f);
    // Moves into the middle of a turn, where a restart would make the image jump back.
    advance(0.3);
    loading->startLoading();
    EXPECT_TRUE(loading->isLoading());
    EXPECT_EQ(image->layer()->animationKeys().size(), 1u);
    // Counting keys is not enough, since adding an animation under the same key replaces the old
    // one and still leaves one key. Comparing the objects shows that the first turn is the one
    // still running.
    EXPECT_EQ(image->layer()->animationForKey(ZUVPlayImageLoadingView::kAnimationKey), turn)
        << "the running turn goes on, not restarted";

    loading->stopLoading();
    EXPECT_FALSE(loading->isLoading());
    EXPECT_TRUE(image->layer()->animationKeys().empty());
    loading->startLoading();
    auto again = image->layer()->animationForKey(ZUVPlayImageLoadingView::kAnimationKey);
    ASSERT_TRUE(again);
    // The old turn is still held by the test, so its address cannot be reused and the comparison
    // really tells two objects apart.
    EXPECT_NE(again, turn) << "a fresh turn from the resting angle";
}

class SeekBoxTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        hud = ZUVPlayTimeHudView::create(CGRectMake(0, 0, 667, 375));
        hud->layoutIfNeeded();
    }
    std::shared_ptr<ZUVPlayTimeHudView> hud;
};

TEST_F(SeekBoxTest, TheTextsShowDirectionAndTimesWithTheCurrentTimeInRed) {
    EXPECT_FALSE(hud->isUserInteractionEnabled());
    // The last argument marks the beginning of a drag, the moment at which the box is sized; later
    // steps pass false.
    hud->configShowIsForward(true, "0:15:00", "1:02:03", true);
    EXPECT_EQ(hud->labelDirection->text(), "快进");
    auto text = hud->labelTiemShow->attributedText();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string(), "0:15:00/1:02:03") << "one line";
    NSRange red;
    auto colour = text->attributeAtIndex(NSForegroundColorAttributeName, 0, &red).objectAs<UIColor>();
    ASSERT_TRUE(colour);
    EXPECT_TRUE(colour->isEqual(*UIColor_Extend::colorWithRGBHex(0xFF4B4B)));
    // The red run covers the seven characters of "0:15:00". The slash at index 7 already belongs
    // to the white part.
    EXPECT_EQ(red, NSMakeRange(0, 7));
    auto rest = text->attributeAtIndex(NSForegroundColorAttributeName, 7).objectAs<UIColor>();
    ASSERT_TRUE(rest);
    EXPECT_TRUE(rest->isEqual(*UIColor_Extend::colorWithRGBHex(0xFFFFFF)));
    auto font = text->attributeAtIndex(NSFontAttributeName, 10).objectAs<UIFont>();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->pointSize(), 11);

    hud->configShowIsForward(false, "0:14:00", "1:02:03", false);
    EXPECT_EQ(hud->labelDirection->text(), "后退");
    EXPECT_EQ(hud->labelTiemShow->text(), "0:14:00/1:02:03");
}

TEST_F(SeekBoxTest, TheBoxIsSizedWhenTheDragBeginsAndKeepsItsSize) {
    // The unit-test measurer advances 5.5 points a character at 11 points;
    // a label's fitting size is rounded up to whole points.
    hud->configShowIsForward(true, "0:15:00", "1:02:03", true);
    CGRect box = hud->bgmaskView->frame();
    // "0:15:00/1:02:03" has 15 characters: 15 * 5.5 = 82.5, rounded up to 83, plus 30 gives a box
    // 113 points wide.
    EXPECT_DOUBLE_EQ(box.size.width, std::ceil(15 * 5.5) + 30);
    EXPECT_EQ(box.size.height, 60);
    EXPECT_DOUBLE_EQ(CGRectGetMidX(box), 667.0 / 2);
    EXPECT_DOUBLE_EQ(box.origin.y, 375.0 / 2 - 30);
    EXPECT_EQ(hud->labelTiemShow->frame().size.width, box.size.width);
    // The time line ends 10 above the bottom of the 60 point box, and both labels take the full
    // width of the box.
    EXPECT_EQ(CGRectGetMaxY(hud->labelTiemShow->frame()), 50);
    EXPECT_EQ(hud->labelDirection->frame().origin.y, 15);
    EXPECT_EQ(hud->labelDirection->frame().size.width, box.size.width);

    // Steps within a drag must leave the frame alone, otherwise the box would twitch under the
    // changing digits.
    hud->configShowIsForward(true, "1:00:59", "1:02:03", false);
    hud->configShowIsForward(true, "0:00:01", "1:02:03", false);
    EXPECT_EQ(hud->bgmaskView->frame(), box) << "later steps change only the texts";

    // A short text still gets the smallest box; a new size re-centres it.
    hud->configShowIsForward(true, "00:03", "00:20", true);
    // "00:03/00:20" would need 11 * 5.5 = 60.5, so 61 + 30 = 91, which is below the minimum of 95.
    EXPECT_EQ(hud->bgmaskView->frame().size.width, 95);
    // Only the layout runs after the new size, with no further text set, so the centring has to
    // come from the layout: 187.5 across and 105.5 down.
    hud->setFrame(CGRectMake(0, 0, 375, 211));
    hud->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(hud->bgmaskView->center().x, 375.0 / 2);
    EXPECT_DOUBLE_EQ(hud->bgmaskView->center().y, 211.0 / 2);
}

}  // namespace
