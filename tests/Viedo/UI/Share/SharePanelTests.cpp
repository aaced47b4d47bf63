// The share panel: its two rows and their order, the sheet sliding over the
// shrunk screen and back, the dimmed share items, and the caller's block
// called only after the panel has gone, never for cancel or the mask.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "ControllerLog.h"
#include "Finger.h"
#include "UI/Share/ZUVShareItemViewCell.h"
#include "UI/Share/ZUVShareView.h"
#include "UIKitTest.h"
#include "UIViewController.h"
#include "UIWindow.h"

namespace {

// Holds a full-screen controller in the key window and two parallel records of the block's calls:
// entry i of goneWhenChosen belongs to entry i of chosen. Both grow through a test, so a later
// expectation lists the earlier choices too.
class SharePanelTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        screen = UIViewController::create();
        window = showInKeyWindow(screen);
    }

    // The panel shown and settled.
    std::shared_ptr<ZUVShareView> showPanel(std::vector<ZUVShareType> events, bool dimmed = false) {
        // The block looks at the window at the moment it is called, which is how a test can tell a
        // call made after the removal from one made during the slide.
        auto panel = ZUVShareView::createWithEventTypes(std::move(events), [this](ZUVShareType type) {
            chosen.push_back(type);
            goneWhenChosen.push_back(shown() == nullptr);
        });
        panel->setDisEnableShare(dimmed);
        panel->show();
        // Runs the whole slide; before that the sheet is still moving, and frames or taps would
        // meet it on its way.
        advance(ZUVShareView::kAnimationDuration);
        return panel;
    }

    // Searches the window's direct subviews and returns the first panel found, or null once none
    // is attached.
    std::shared_ptr<ZUVShareView> shown() const {
        for (const auto& view : window->subviews())
            if (auto panel = std::dynamic_pointer_cast<ZUVShareView>(view)) return panel;
        return nullptr;
    }

    static std::vector<std::string> titlesOf(const std::shared_ptr<UICollectionView>& row) {
        // Cells are there to be fetched only after a layout pass, so the row is laid out before it
        // is asked for them.
        row->layoutIfNeeded();
        std::vector<std::string> titles;
        for (int64_t item = 0; item < row->numberOfItemsInSection(0); ++item) {
            auto cell = std::dynamic_pointer_cast<ZUVShareItemViewCell>(
                row->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(item, 0)));
            // A missing cell becomes "?" so that the other titles keep their positions and the
            // comparison fails readably instead of dereferencing null.
            titles.push_back(cell ? cell->labelDesc()->text() : "?");
        }
        return titles;
    }

    void expectScreenRestored() {
        // The shrink is a transform on the screen's view, so both the transform and the resulting
        // frame must be back to their start.
        EXPECT_TRUE(CGAffineTransformIsIdentity(screen->view()->transform()));
        EXPECT_EQ(screen->view()->frame(), CGRectMake(0, 0, 375, 667));
    }

    std::shared_ptr<UIViewController> screen;
    std::shared_ptr<UIWindow> window;
    Finger finger;
    std::vector<ZUVShareType> chosen;
    std::vector<bool> goneWhenChosen;
};

TEST_F(SharePanelTest, TheSheetRisesOverTheShrunkScreenWithTheShareRowInItsFixedOrder) {
    auto panel = ZUVShareView::create(nullptr);
    EXPECT_EQ(panel->arrayShares(), (std::vector<ZUVShareType>{ZUVShareTypeWeChat, ZUVShareTypeMoments, ZUVShareTypeQQ,
                                                               ZUVShareTypeQzone, ZUVShareTypeWeibo}));
    EXPECT_EQ(panel->arrayEvents(), std::vector<ZUVShareType>{ZUVShareTypeCopyLink});
    EXPECT_EQ(panel->frame(), CGRectMake(0, 0, 375, 667));
    // The sheet's height is its three parts stacked: 115 for the shares, 110 for the actions and
    // 49 for cancel make 274. Its top starts at 667, the bottom edge of the screen.
    EXPECT_EQ(panel->bottomView()->frame(), CGRectMake(0, 667, 375, 274)) << "below the screen until shown";
    EXPECT_DOUBLE_EQ(panel->maskView()->alpha(), 0);

    panel->show();
    EXPECT_EQ(panel->superview(), window);
    advance(ZUVShareView::kAnimationDuration);
    EXPECT_EQ(panel->bottomView()->frame(), CGRectMake(0, 667 - 274, 375, 274));
    EXPECT_DOUBLE_EQ(panel->maskView()->alpha(), 1);
    // 375 * 0.95 = 356.25 and 667 * 0.95 = 633.65; the width left over, 18.75, is split into 9.375
    // on each side.
    EXPECT_EQ(screen->view()->frame(), CGRectMake(9.375, 0, 356.25, 633.65)) << "0.95, centred, top at 0";

    EXPECT_EQ(panel->collectionViewShares()->frame(), CGRectMake(0, 0, 375, 115));
    EXPECT_EQ(panel->collectionViewEvents()->frame(), CGRectMake(0, 115, 375, 110));
    EXPECT_EQ(panel->cancelButton()->frame(), CGRectMake(0, 274 - 49, 375, 49));
    EXPECT_EQ(titlesOf(panel->collectionViewShares()),
              (std::vector<std::string>{"微信", "朋友圈", "QQ", "QQ空间", "微博"}));
    EXPECT_EQ(titlesOf(panel->collectionViewEvents()), std::vector<std::string>{"复制链接"});
    auto first = panel->itemCellForType(ZUVShareTypeWeChat);
    auto second = panel->itemCellForType(ZUVShareTypeMoments);
    auto copy = panel->itemCellForType(ZUVShareTypeCopyLink);
    ASSERT_TRUE(first && second && copy);
    // Items are 55 wide with 20 before the first and 20 between them, so the second starts at 20 +
    // 55 + 20 = 95. The top inset and the item height fill the row: 20 + 95 = 115 here, 15 + 95 =
    // 110 in the action row.
    EXPECT_EQ(first->frame(), CGRectMake(20, 20, 55, 95));
    EXPECT_EQ(second->frame(), CGRectMake(95, 20, 55, 95));
    EXPECT_EQ(copy->frame(), CGRectMake(20, 15, 55, 95));
    first->layoutIfNeeded();
    EXPECT_EQ(first->imageView()->frame(), CGRectMake(0, 0, 55, 55));
    // The label is wider than the item and centred on it: (55 - 75) / 2 = -10. It starts 10 below
    // the 55-high picture and ends 10 above the item's bottom edge.
    EXPECT_EQ(first->labelDesc()->frame(), CGRectMake(-10, 65, 75, 20));
    EXPECT_TRUE(first->imageView()->image()) << "share_wx";
}

TEST_F(SharePanelTest, TheItemsTablesAndTheActionRowFollowTheCaller) {
    // Codes 10 and -1 lie just outside the known range on either side and must give an empty
    // title, no picture and no share type.
    const std::vector<std::pair<int64_t, std::string>> titles = {
        {0, "朋友圈"}, {1, "微信"}, {2, "QQ"},   {3, "微博"}, {4, "QQ空间"}, {5, "复制链接"},
        {6, "举报"},   {7, "删除"}, {8, "下载"}, {9, "拉黑"}, {10, ""},      {-1, ""},
    };
    for (const auto& [code, title] : titles) {
        EXPECT_EQ(ZUVShareView::stringForShareType(code), title) << code;
        EXPECT_EQ(ZUVShareView::imageForShareType(code) != nullptr, !title.empty()) << code;
        // Copy-link, code 5, counts as a share type although it is shown in the action row; the
        // dimming depends on this.
        EXPECT_EQ(ZUVShareView::isShareType(code), code >= 0 && code < 6) << code;
    }
    auto panel = showPanel({ZUVShareTypeCopyLink, ZUVShareTypeReport, ZUVShareTypeDownload, ZUVShareTypeBlock});
    EXPECT_EQ(titlesOf(panel->collectionViewEvents()), (std::vector<std::string>{"复制链接", "举报", "下载", "拉黑"}));
    // A second panel opens while the first is still up. Its empty list leaves the action row empty
    // and does not touch the five fixed shares.
    auto empty = showPanel({});
    EXPECT_EQ(titlesOf(empty->collectionViewEvents()), std::vector<std::string>{});
    EXPECT_EQ(titlesOf(empty->collectionViewShares()).size(), 5u);
}

TEST_F(SharePanelTest, DimmedShareItemsStillReachTheBlockOnceThePanelHasGone) {
    auto panel = showPanel({ZUVShareTypeCopyLink, ZUVShareTypeDelete, ZUVShareTypeDownload, ZUVShareTypeBlock}, true);
    for (int64_t code = 0; code <= 9; ++code) {
        // Report was not among the events passed in, so this panel has no cell for it; each other
        // code from 0 to 9 has one.
        if (code == ZUVShareTypeReport) continue;
        auto cell = panel->itemCellForType(static_cast<ZUVShareType>(code));
        ASSERT_TRUE(cell) << code;
        // Dimming goes by code, not by row: copy-link (5) is dimmed among the actions, while
        // delete, download and block (7 to 9) stay at full strength.
        EXPECT_DOUBLE_EQ(cell->contentView()->alpha(), code < 6 ? ZUVShareView::kDimmedAlpha : 1.0) << code;
    }
    std::weak_ptr<ZUVShareView> weak = panel;
    finger.tap(panel->itemCellForType(ZUVShareTypeMoments));
    // The first tap has already started the closing, so this one must neither replace the choice
    // nor add a second call.
    finger.tap(panel->itemCellForType(ZUVShareTypeBlock));  // while it slides away
    // Without the test's own reference the panel has to survive on the window's until the slide
    // ends; the weak pointer then shows that nothing else keeps it.
    panel = nullptr;
    EXPECT_TRUE(chosen.empty()) << "not before the panel has gone";
    advance(ZUVShareView::kAnimationDuration);
    EXPECT_EQ(chosen, std::vector<ZUVShareType>{ZUVShareTypeMoments});
    EXPECT_EQ(goneWhenChosen, std::vector<bool>{true});
    EXPECT_TRUE(weak.expired());
    expectScreenRestored();

    // Undimmed, every item is at full strength.
    auto plain = showPanel({ZUVShareTypeCopyLink});
    EXPECT_DOUBLE_EQ(plain->itemCellForType(ZUVShareTypeWeChat)->contentView()->alpha(), 1.0);
    finger.tap(plain->itemCellForType(ZUVShareTypeCopyLink));
    advance(ZUVShareView::kAnimationDuration);
    // The first entry is left from the dimmed panel above; only the second comes from this one.
    EXPECT_EQ(chosen, (std::vector<ZUVShareType>{ZUVShareTypeMoments, ZUVShareTypeCopyLink}));
}

TEST_F(SharePanelTest, CancelAndTheMaskCloseWithoutCallingTheBlock) {
    auto panel = showPanel({ZUVShareTypeCopyLink});
    finger.tap(panel->cancelButton());
    advance(ZUVShareView::kAnimationDuration);
    // The test still holds the panel here, so a null superview shows that it was taken out of the
    // window, not merely destroyed.
    EXPECT_EQ(panel->superview(), nullptr);
    expectScreenRestored();

    panel = showPanel({ZUVShareTypeCopyLink});
    // The open sheet starts at 667 - 274 = 393, so a point at y = 100 hits the mask.
    finger.tap(CGPointMake(187.5, 100));  // the mask above the sheet
    advance(ZUVShareView::kAnimationDuration + 0.4);
    EXPECT_EQ(panel->superview(), nullptr);
    expectScreenRestored();

    // Switched off, the mask keeps the panel.
    panel = showPanel({ZUVShareTypeCopyLink});
    panel->setTapDismiss(false);
    finger.tap(CGPointMake(187.5, 100));
    // Waits as long as the closing tap above was given, so a panel still attached really ignored
    // the tap and is not just slow to leave.
    advance(ZUVShareView::kAnimationDuration + 0.4);
    EXPECT_EQ(panel->superview(), window);
    panel->dismiss();
    advance(ZUVShareView::kAnimationDuration);
    // Covers all the closings so far: cancel, the mask and a direct dismiss().
    EXPECT_TRUE(chosen.empty());
    expectScreenRestored();

    // A panel without a block closes on an item and reports nothing.
    auto quiet = ZUVShareView::create(nullptr);
    quiet->show();
    advance(ZUVShareView::kAnimationDuration);
    // With no block to call, the tap must still run the whole closing and put the screen back.
    finger.tap(quiet->itemCellForType(ZUVShareTypeQQ));
    advance(ZUVShareView::kAnimationDuration);
    EXPECT_EQ(quiet->superview(), nullptr);
    expectScreenRestored();
}

}  // namespace
