/*
 * Checks a sheet of buttons that slides up from the bottom of the key window: how its items are
 * stacked, how it closes and what it leaves behind. Each test fills a sheet item by item, shows
 * it, and moves the clock by the animation's length before looking at frames or sending a tap. The
 * screen's view is scaled down while a sheet is up, so the closing tests also check that it
 * returns to full size. A sheet that is shown belongs to the window, and showing one needs a key
 * window.
 */
#include <memory>
#include <string>
#include <vector>

#include "ActionRecorder.h"
#include "Common/PopView/UIButtonExSheet.h"
#include "Common/PopView/ZUVActionSheetView.h"
#include "ControllerLog.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "Finger.h"
#include "UIApplication.h"
#include "UIKitTest.h"
#include "UIViewController.h"
#include "UIWindow.h"

namespace {

class ZUVActionSheetViewTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        screen = UIViewController::create();
        window = showInKeyWindow(screen);
    }

    // The panel may also hold the title and separators, so only views of the item type are kept.
    // They come in subview order, which the tests rely on as top to bottom.
    static std::vector<std::shared_ptr<UIButtonExSheet>> itemsOf(const std::shared_ptr<ZUVActionSheetView>& sheet) {
        std::vector<std::shared_ptr<UIButtonExSheet>> items;
        for (const auto& view : sheet->bottomView()->subviews()) {
            if (auto item = std::dynamic_pointer_cast<UIButtonExSheet>(view)) items.push_back(item);
        }
        return items;
    }

    std::shared_ptr<UIViewController> screen;
    std::shared_ptr<UIWindow> window;
    Finger finger;
};

TEST_F(ZUVActionSheetViewTest, ItemsStackWithTheirSpacesAndSeparators) {
    auto black = UIColor::blackColor();
    struct Item {
        bool line;
        // The gap above this item, which the layout ignores for the first one.
        double space;
    };
    struct Case {
        std::optional<std::string> title;
        std::vector<Item> items;
        std::vector<double> tops;
        double height;
    };
    for (const Case& c : {
             // Items are 49 high. The first starts at 10 and ends at 59, a space of 10 puts the
             // second at 69, and the panel ends at 118. With a title the first item starts at 60,
             // right under the label, so the later ones stand at 119 and 178 and the height is
             // 227.
             Case{std::nullopt, {{false, 10}, {false, 10}}, {10, 69}, 118},
             Case{"分享到", {{false, 10}, {false, 10}, {false, 10}}, {60, 119, 178}, 227},
             Case{std::nullopt, {{true, 10}, {false, 10}}, {10, 69.5}, 118.5},  // 10.5 below the first's bottom
             Case{std::nullopt, {{false, 99}, {false, 0}}, {10, 59}, 108},       // the first item gets no space
         }) {
        SCOPED_TRACE(c.height);
        auto sheet = ZUVActionSheetView::create(c.title);
        for (const Item& item : c.items) sheet->addItem("举报", black, nullptr, item.line, item.space, nullptr);
        auto items = itemsOf(sheet);
        ASSERT_EQ(items.size(), c.tops.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->frame(), CGRectMake(0, c.tops[i], 375, 49)) << i;
        }
        EXPECT_DOUBLE_EQ(sheet->heightBottom(), c.height);
        EXPECT_EQ(sheet->labelTitle() != nullptr, c.title.has_value());
        if (c.title) {
            EXPECT_EQ(sheet->labelTitle()->text(), *c.title);
            EXPECT_EQ(sheet->labelTitle()->frame(), CGRectMake(10, 0, 355, 60));
        }
    }
}

TEST_F(ZUVActionSheetViewTest, AnItemRunsItsBlockOnceAndTheSheetSlidesAwayRestoringTheScreen) {
    auto root = screen->view();
    std::vector<std::string> ran;
    std::weak_ptr<ZUVActionSheetView> weakSheet;
    {
        // The sheet is created in an inner scope so that the test's own reference is gone
        // afterwards. If the window did not keep it, the weak pointer would already be empty.
        auto sheet = ZUVActionSheetView::create();
        sheet->addItem("保存到相册", UIColor_Extend::colorWithRGBHex(0x333333), [&ran] { ran.push_back("save"); });
        sheet->addItem("取 消", UIColor_Extend::colorWithRGBHex(0x333333), nullptr);
        sheet->show();
        weakSheet = sheet;
    }
    auto sheet = weakSheet.lock();
    ASSERT_TRUE(sheet) << "the window keeps the sheet";
    EXPECT_EQ(window->subviews().back(), sheet);
    advance(ZUVActionSheetView::kAnimationDuration);
    EXPECT_EQ(sheet->bottomView()->frame(), CGRectMake(0, 667 - 118, 375, 118));
    EXPECT_DOUBLE_EQ(sheet->maskView()->alpha(), 1);
    // The screen is scaled by 0.95 with its top edge held: 375 * 0.95 = 356.25 and 667 * 0.95 =
    // 633.65, leaving (375 - 356.25) / 2 = 9.375 on each side.
    EXPECT_EQ(root->frame(), CGRectMake(9.375, 0, 356.25, 633.65)) << "shrunk towards the top centre";

    auto save = itemsOf(sheet)[0];
    finger.tap(save);
    finger.tap(save);  // again while it slides away
    // The second tap came before the sheet had gone, and it must not run the block again.
    EXPECT_EQ(ran, (std::vector<std::string>{"save"}));
    // The locked pointer would keep the sheet alive by itself, so it is released before the check
    // that nothing else holds it.
    sheet = nullptr;
    advance(ZUVActionSheetView::kAnimationDuration);
    EXPECT_TRUE(weakSheet.expired());
    EXPECT_EQ(root->frame(), CGRectMake(0, 0, 375, 667));
    // Checked besides the frame, so that no leftover scaling stays on the screen's view to affect
    // later layout.
    EXPECT_TRUE(CGAffineTransformIsIdentity(root->transform()));
}

TEST_F(ZUVActionSheetViewTest, TheShadeClosesTheSheetUnlessSwitchedOffAndCancelClosesItQuietly) {
    struct Case {
        bool tapDismiss;
        bool closesOnShade;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.tapDismiss);
        auto sheet = ZUVActionSheetView::create("更多");
        int ran = 0;
        sheet->addItem("删除", UIColor::redColor(), [&ran] { ++ran; });
        sheet->addItem("取 消", UIColor::blackColor(), nullptr);
        sheet->setTapDismiss(c.tapDismiss);
        sheet->show();
        advance(ZUVActionSheetView::kAnimationDuration);
        // The panel is 60 for the title plus 49 + 10 + 49 for the items, 168 in all, so it starts
        // at 499 and this point is well above it.
        finger.tap(CGPointMake(187.5, 100));  // the shade above the panel
        advance(ZUVActionSheetView::kAnimationDuration + 0.4);
        EXPECT_EQ(sheet->superview() == nullptr, c.closesOnShade);
        if (!c.closesOnShade) {
            // With the shade switched off, an item must still close the sheet. This one has a null
            // block, so closing cannot depend on there being something to run.
            finger.tap(itemsOf(sheet)[1]);  // cancel
            advance(ZUVActionSheetView::kAnimationDuration);
            EXPECT_EQ(sheet->superview(), nullptr);
        }
        // Neither way of closing may run the block of the delete item.
        EXPECT_EQ(ran, 0);
        EXPECT_EQ(screen->view()->frame(), CGRectMake(0, 0, 375, 667));
    }
}

TEST_F(ZUVActionSheetViewTest, WithoutAKeyWindowNothingIsShown) {
    window = nullptr;
    auto keep = screen;  // the screen outlives its window here
    // Makes sure the precondition holds: if some window were still key, the test would prove
    // nothing about the missing one.
    ASSERT_EQ(UIApplication::sharedApplication()->keyWindow(), nullptr);
    auto sheet = ZUVActionSheetView::create();
    sheet->addItem("举报", UIColor::blackColor(), nullptr);
    sheet->show();
    advance(1);
    // Showing has no window to attach to, so the sheet stays without a superview and the call ends
    // quietly.
    EXPECT_EQ(sheet->superview(), nullptr);
}

}  // namespace
