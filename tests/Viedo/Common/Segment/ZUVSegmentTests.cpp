/*
 * Checks how a segment control lays out its buttons, marks the selected one and reports selections
 * to its delegate. Most of the setup goes through makeSegment, which attaches a two-button segment
 * to a window, and selection is then changed by finger taps or by setSelectIndex. The delegate is
 * a log that collects the reported indices in order, so tests can tell a repeated report from a
 * missing one. Setter order matters: texts and line hiding act on buttons that exist already, so
 * setItems comes before them.
 */
#include <memory>
#include <string>
#include <vector>

#include "Common/Segment/ZUVSegment.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "Finger.h"
#include "UIKitTest.h"
#include "UIWindow.h"

namespace {

// Keeps the indices in the order they arrive, without merging repeats.
class SegmentDelegateLog : public ZUVSegmentDelegate {
public:
    void selectIndex(ZUVSegment& segment, int64_t index) override {
        (void)segment;
        selections.push_back(index);
    }
    std::vector<int64_t> selections;
};

class ZUVSegmentTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        log = std::make_shared<SegmentDelegateLog>();
    }

    // Configured the way the user centres do it.
    std::shared_ptr<ZUVSegment> makeSegment(bool canExchange) {
        // The exchange flag is set before the items and the texts after them. The button selected
        // at the start leaves no entry in the log, so the tests count from an empty list.
        auto made = ZUVSegment::segmentWithFrame(CGRectMake(0, 200, 375, 49), 0);
        made->setButtonDownLineHidden(false);
        made->setCanExchange(canExchange);
        made->setItems({"video_icon", "video_icon"});
        made->setDelegate(log);
        made->setBtnDataSource({"12", "3"});
        window->addSubview(made);
        window->layoutIfNeeded();
        return made;
    }

    // The container is as wide as a button and moves with the selection; the coloured line is its
    // first subview and narrower. at() throws if the container is empty.
    static std::shared_ptr<UIView> underline(const std::shared_ptr<ZUVSegment>& segment) {
        return segment->underlineContainer()->subviews().at(0);
    }
    static uint32_t textHex(const std::shared_ptr<ZUVButton>& button) {
        return UIColor_Extend::hex(*button->numLabel()->textColor());
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<SegmentDelegateLog> log;
    Finger finger;
};

TEST_F(ZUVSegmentTest, ButtonsShareTheWidthAndTheRedLineSitsUnderTheSelectedOne) {
    auto segment = makeSegment(true);
    const auto& buttons = segment->buttons();
    ASSERT_EQ(buttons.size(), 2u);
    // Two buttons split 375 into 187.5 each.
    EXPECT_EQ(buttons[0]->frame(), CGRectMake(0, 1, 187.5, 49));
    EXPECT_EQ(buttons[1]->frame(), CGRectMake(187.5, 1, 187.5, 49));
    // The tag is not the index: the button at index 1 carries 101.
    EXPECT_EQ(buttons[1]->tag(), 101);
    EXPECT_TRUE(buttons[0]->isSelected());
    EXPECT_FALSE(buttons[1]->isSelected());
    EXPECT_EQ(segment->underlineContainer()->frame(), CGRectMake(0, 47, 187.5, 2));
    // The 75 pt line is centred in its container: (187.5 - 75) / 2 = 56.25. The container ends at
    // 47 + 2 = 49, the segment's bottom edge.
    EXPECT_EQ(underline(segment)->frame(), CGRectMake(56.25, 0, 75, 2));
    EXPECT_EQ(UIColor_Extend::hex(*underline(segment)->backgroundColor()), 0xE6453Cu);

    // Icon on top, text under it, and a separator only between buttons.
    EXPECT_EQ(buttons[0]->iconImageView()->frame(), CGRectMake((187.5 - 24) / 2, 2, 24, 24));
    EXPECT_DOUBLE_EQ(buttons[0]->numLabel()->frame().origin.y, 28);
    EXPECT_EQ(buttons[0]->numLabel()->text(), "12");
    // The separator takes the last half point of its button, 187.5 - 0.5 = 187. The last button
    // has no neighbour to the right, so its own is hidden.
    EXPECT_EQ(buttons[0]->separateView()->frame(), CGRectMake(187, 10, 0.5, 27));
    EXPECT_FALSE(buttons[0]->separateView()->isHidden());
    EXPECT_TRUE(buttons[1]->separateView()->isHidden());
    EXPECT_TRUE(segment->bottomLine->isHidden());
}

TEST_F(ZUVSegmentTest, TapsSelectMoveTheLineAndTellTheDelegateEveryTime) {
    auto segment = makeSegment(true);
    const auto& buttons = segment->buttons();
    finger.tap(buttons[1]);
    advance(0.1);
    EXPECT_EQ(log->selections, std::vector<int64_t>{1});
    EXPECT_EQ(segment->selectIndex(), 1);
    EXPECT_FALSE(buttons[0]->isSelected());
    EXPECT_TRUE(buttons[1]->isSelected());
    EXPECT_EQ(segment->underlineContainer()->frame(), CGRectMake(187.5, 47, 187.5, 2));

    // Tapping the selected button reports it again and leaves it selected; it does not toggle.
    finger.tap(buttons[1]);
    advance(0.1);
    EXPECT_EQ(log->selections, (std::vector<int64_t>{1, 1}));
    EXPECT_TRUE(buttons[1]->isSelected());
    EXPECT_FALSE(buttons[0]->isSelected());

    // The owner's own selection reports too; one outside the buttons is ignored.
    segment->setSelectIndex(0);
    // 2 is one past the last of two buttons and -1 lies below the first. Neither is logged nor
    // moves the selection.
    segment->setSelectIndex(2);
    segment->setSelectIndex(-1);
    EXPECT_EQ(log->selections, (std::vector<int64_t>{1, 1, 0}));
    EXPECT_EQ(segment->selectIndex(), 0);
    EXPECT_TRUE(buttons[0]->isSelected());
}

TEST_F(ZUVSegmentTest, WithoutExchangeNothingMarksTheSelection) {
    auto segment = makeSegment(false);
    // The line's view still exists but has no colour, so nothing is drawn.
    EXPECT_EQ(underline(segment)->backgroundColor(), nullptr);
    EXPECT_EQ(segment->selectColor, nullptr);
    finger.tap(segment->buttons()[1]);
    advance(0.1);
    EXPECT_EQ(log->selections, std::vector<int64_t>{1});
    EXPECT_EQ(textHex(segment->buttons()[0]), 0x666666u);
    EXPECT_EQ(textHex(segment->buttons()[1]), 0x666666u);

    // A button that asks for it turns its text red while selected.
    segment->buttons()[1]->setIsNeedChange(true);
    EXPECT_EQ(textHex(segment->buttons()[1]), 0xFF0000u);
    segment->setSelectIndex(0);
    EXPECT_EQ(textHex(segment->buttons()[1]), 0x666666u);
}

TEST_F(ZUVSegmentTest, TextsAndLineHidingFollowTheButtonsThatExist) {
    // Built by hand because makeSegment adds the items too early for the first call below.
    auto segment = ZUVSegment::segmentWithFrame(CGRectMake(0, 0, 375, 49), 0);
    segment->setButtonDownLineHidden(true);  // no buttons yet: nothing to hide
    segment->setCanExchange(true);
    segment->setItems({"video_icon", "video_icon"});
    EXPECT_FALSE(segment->underlineContainer()->isHidden());
    // Until texts are supplied, this button shows "100".
    EXPECT_EQ(segment->buttons()[1]->numLabel()->text(), "100");
    // Three texts for two buttons: the surplus one is ignored.
    segment->setBtnDataSource({"7", "8", "9"});
    EXPECT_EQ(segment->buttons()[0]->numLabel()->text(), "7");
    EXPECT_EQ(segment->buttons()[1]->numLabel()->text(), "8");
    segment->setButtonDownLineHidden(true);
    EXPECT_TRUE(segment->underlineContainer()->isHidden());

    // A delegate that has gone away is not called.
    segment->setDelegate(log);
    // Drops the fixture's own reference. The selection must still go through.
    log.reset();
    segment->setSelectIndex(1);
    EXPECT_EQ(segment->selectIndex(), 1);
}

}  // namespace
