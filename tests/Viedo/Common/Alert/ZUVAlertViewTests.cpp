/*
 * Checks ZUVAlertView, a box of icon and title row, message and one row of buttons over a dimming
 * background. Most tests build an alert and read its frames or fonts directly, as the box is laid
 * out on creation and built anew by setters. The others show it on the fixture's window, where it
 * attaches to the topmost view and not to the window itself. A tap reports the title's index to
 * the delegate and removes the alert with no fade to wait for.
 */
#include <memory>
#include <string>
#include <vector>

#include "Common/Alert/ZUVAlertView.h"
#include "../OverlayTest.h"
#include "UIApplication.h"
#include "UIWindow.h"

namespace {

// Keeps the indexes alone, so it holds no reference to the alert.
class AlertViewChoiceLog : public ZUVAlertViewDelegate {
public:
    void clickedButtonAtIndex(const std::shared_ptr<ZUVAlertView>& alertView, int64_t index) override {
        (void)alertView;
        indexes.push_back(index);
    }
    std::vector<int64_t> indexes;
};

// Adds nothing to OverlayTest; it gives these tests a suite name of their own.
class ZUVAlertViewTest : public OverlayTest {
protected:
};

TEST_F(ZUVAlertViewTest, TheBoxStacksTitleRowMessageAndAnEqualRowOfButtons) {
    // Test text engine: 14-point CJK characters are 14 wide and 16.8 high
    // (17 once rounded up), 12-point ones 12 by 14.4 (15).
    auto icon = UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(40, 40));
    // The icon is 40 by 40 on purpose: the row must show it at 20 by 20, whatever its own size.
    auto alert = ZUVAlertView::create("提示", icon, "确定要删除吗", {}, {"取消", "确定"});
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->frame(), CGRectMake(0, 0, 375, 667));
    EXPECT_EQ(alert->backgroundView()->frame(), alert->frame());
    const double box = 328.125;  // 375 x 280 / 320

    EXPECT_EQ(alert->iconImageView()->frame(), CGRectMake(0, 0, 20, 20));
    // The label starts 5 points after the 20-point icon and two characters take 28, so the row is
    // 20 + 5 + 28 = 53 wide and is centred as one unit.
    EXPECT_EQ(alert->titleLabel()->frame(), CGRectMake(25, 1, 28, 17));
    EXPECT_EQ(alert->titleView()->frame(), CGRectMake((box - 53) / 2, 20, 53, 20)) << "the icon is the taller";
    // The row ends at 40 and 20 points of space follow, hence y 60. Six 12-point characters fit on
    // one line, and the height is that line's 15 plus 30 of padding.
    EXPECT_EQ(alert->messageLabel()->frame(), CGRectMake(30, 60, box - 60, 15 + 30));
    EXPECT_EQ(alert->messageLabel()->numberOfLines(), 2);
    ASSERT_EQ(alert->buttonArray().size(), 2u);
    // The message ends at 105; 20 points of space and a 1-point line bring the buttons to 126, and
    // 126 + 44 = 170 is the box height. Two buttons share 328.125 equally.
    EXPECT_EQ(alert->buttonArray()[0]->frame(), CGRectMake(0, 126, 164.0625, 44));
    EXPECT_EQ(alert->buttonArray()[1]->frame(), CGRectMake(164.0625, 126, 164.0625, 44));
    EXPECT_EQ(alert->buttonArray()[1]->currentTitle(), "确定");
    EXPECT_EQ(alert->buttonArray()[0]->subviews().size() - alert->buttonArray()[1]->subviews().size(), 1u)
        << "a divider on every button but the last";
    // 20 + 20 (title row) + 45 + 20 (message) + 65 (buttons).
    EXPECT_EQ(alert->contentView()->frame(), CGRectMake((375 - box) / 2, (667 - 170) / 2.0, box, 170));
    EXPECT_DOUBLE_EQ(CGRectGetMaxY(alert->buttonArray()[0]->frame()), 170);
}

// Each missing part gives up its height and the parts below move up. An empty title leaves a row
// of height 0, so the message begins at 20 + 0 + 20 = 40. Parts left out have no label object, so
// their accessors return null.
TEST_F(ZUVAlertViewTest, NoTitleOrNoButtonsShrinkTheBox) {
    auto untitled = ZUVAlertView::create("", nullptr, "确定要删除吗", {}, {"确定"});
    EXPECT_EQ(untitled->titleLabel(), nullptr);
    EXPECT_DOUBLE_EQ(untitled->titleView()->frame().size.height, 0);
    EXPECT_DOUBLE_EQ(untitled->messageLabel()->frame().origin.y, 40);
    EXPECT_EQ(untitled->buttonArray()[0]->frame().size.width, 328.125);

    auto buttonless = ZUVAlertView::create("提示", nullptr, "确定要删除吗", {}, {});
    EXPECT_TRUE(buttonless->buttonArray().empty());
    EXPECT_DOUBLE_EQ(buttonless->contentView()->bounds().size.height,
                     CGRectGetMaxY(buttonless->messageLabel()->frame()))
        << "the box ends at the message's bottom";
    EXPECT_EQ(buttonless->contentView()->subviews().size(), 2u) << "title row and message, no line";

    // Without a message the line and buttons follow the title row.
    auto messageless = ZUVAlertView::create("提示", nullptr, "", {}, {"确定"});
    EXPECT_EQ(messageless->messageLabel(), nullptr);
    // The same sum as in the full box without the message: the title row ends at 37, then come 20
    // of space and the line, giving 58. The button ends at 102, the height checked next.
    EXPECT_DOUBLE_EQ(messageless->buttonArray()[0]->frame().origin.y, 20 + 17 + 20 + 1);
    EXPECT_DOUBLE_EQ(messageless->contentView()->bounds().size.height, 20 + 17 + 65);
}

TEST_F(ZUVAlertViewTest, ATapTellsTheDelegateTheTitlesIndexAndTheAlertGoesAtOnce) {
    auto log = std::make_shared<AlertViewChoiceLog>();
    auto alert = ZUVAlertView::create("提示", nullptr, "要去设置打开通知吗", log, {"以后再说", "去设置"});
    alert->show();
    // Here the fixture's button is the window's topmost view, so the alert becomes its subview.
    EXPECT_EQ(alert->superview(), screenButton) << "on the window's topmost view";
    EXPECT_NEAR(alert->backgroundView()->layer()->presentationLayer()->opacity(), 0, 1e-6);
    advance(ZUVAlertView::kFadeDuration);
    EXPECT_DOUBLE_EQ(alert->backgroundView()->alpha(), 0.6);

    // The clock is not advanced after this tap, so the checks below fail if the removal waits for
    // an animation.
    finger.tap(alert->buttonArray()[1]);
    EXPECT_EQ(log->indexes, (std::vector<int64_t>{1}));
    EXPECT_EQ(alert->superview(), nullptr);
    EXPECT_TRUE(alert->contentView()->isHidden());
}

// Views fetched before a setter belong to a discarded box, so they must be fetched again
// afterwards. The background is kept and stays behind the new box.
TEST_F(ZUVAlertViewTest, ASetterBuildsANewBoxInPlaceOfTheOld) {
    auto alert = ZUVAlertView::create("提示", nullptr, "确定要删除吗", {}, {"取消", "确定"});
    auto oldBox = alert->contentView();
    alert->setTitle("删除视频");
    alert->setMessage("删除后无法恢复，确定要删除吗");
    alert->setIcon(UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(20, 20)));
    EXPECT_NE(alert->contentView(), oldBox);
    EXPECT_EQ(oldBox->superview(), nullptr);
    EXPECT_EQ(alert->subviews(), (std::vector<UIViewPtr>{alert->backgroundView(), alert->contentView()}));
    EXPECT_EQ(alert->titleLabel()->text(), "删除视频");
    EXPECT_EQ(alert->buttonArray().size(), 2u);

    // A box supplied by the caller replaces the built one and is centred in the alert, here at
    // half of 375 by 667.
    auto custom = UIView::create(CGRectMake(0, 0, 200, 100));
    alert->setContentView(custom);
    EXPECT_EQ(custom->center(), CGPointMake(187.5, 333.5));
    EXPECT_EQ(alert->subviews(), (std::vector<UIViewPtr>{alert->backgroundView(), custom}));
}

// A null colour or a size of 0 means "leave as it is", so colour and size can be changed
// separately.
TEST_F(ZUVAlertViewTest, RestylingChangesOnlyWhatIsGiven) {
    auto alert = ZUVAlertView::create("提示", nullptr, "确定要删除吗", {}, {"取消", "确定"});
    auto red = UIColor::redColor();
    alert->setTitleColor(nullptr, 0);
    EXPECT_DOUBLE_EQ(alert->titleLabel()->font()->pointSize(), 14);
    EXPECT_TRUE(alert->titleLabel()->textColor()->isEqual(*UIColor::colorWithRed(28 / 255.0, 28 / 255.0, 28 / 255.0, 1)));
    alert->setTitleColor(red, 0);
    EXPECT_TRUE(alert->titleLabel()->textColor()->isEqual(*red));
    EXPECT_DOUBLE_EQ(alert->titleLabel()->font()->pointSize(), 14);
    alert->setMessageColor(nullptr, 15);
    EXPECT_DOUBLE_EQ(alert->messageLabel()->font()->pointSize(), 15);
    alert->setButtonTitleColor(red, 18, 1);
    EXPECT_TRUE(alert->buttonArray()[1]->currentTitleColor()->isEqual(*red));
    EXPECT_DOUBLE_EQ(alert->buttonArray()[1]->titleLabel()->font()->pointSize(), 18);
    // The index picks a single button; its neighbour keeps the default size of 16.
    EXPECT_DOUBLE_EQ(alert->buttonArray()[0]->titleLabel()->font()->pointSize(), 16);
    alert->setButtonTitleColor(red, 18, 2);  // no such button: nothing happens
}

// The animation is started directly, without showing the alert. It runs from 0.9 through 1.1 and
// is over by 0.31 seconds.
TEST_F(ZUVAlertViewTest, ThePopInGoesThroughItsScalesAndShowNeedsAWindowWithAView) {
    auto alert = ZUVAlertView::create("提示", nullptr, "确定要删除吗", {}, {"确定"});
    alert->showAlertAnimation();
    auto box = alert->contentView()->layer();
    EXPECT_NEAR(box->presentationLayer()->affineTransform().a, 0.9, 1e-6);
    advance(0.15);
    EXPECT_NEAR(box->presentationLayer()->affineTransform().a, 1.1, 1e-6);
    advance(0.16);
    // No animation may be left on the layer and the view's own transform must be the identity, or
    // the box would stay scaled.
    EXPECT_TRUE(box->animationKeys().empty());
    EXPECT_TRUE(CGAffineTransformIsIdentity(alert->contentView()->transform()));

    // Takes away the one view the window had, while the window itself remains.
    screenButton->removeFromSuperview();
    alert->show();
    EXPECT_EQ(alert->superview(), nullptr) << "an empty window has no view to show on";
}

}  // namespace
