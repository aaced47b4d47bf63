/*
 * Builds a row of titles from plain strings and checks the frames, colours, scales and selection
 * it ends up with against worked numbers. The fixture holds one row, a scroll view that stands for
 * the pages, and a list of the taps reported. Most tests call build first, since the row gets its
 * buttons from setItems. The selection then changes through a finger's tap, through
 * congigSelectItem in code, or through page offsets given to scrollContentView. These routes share
 * the selected index, the title colours and the line, and a tap on another title shuts out page
 * offsets until scrollContentViewDidEnd.
 */
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Common/Badge/UIView+Badge.h"
#include "Common/TitleView/ZUVTitleView.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "Finger.h"
#include "UIKitTest.h"
#include "UIScrollView.h"
#include "UIWindow.h"

namespace {

// Two CJK titles measure 34 points each in 17-point text under the test
// text engine, so with the default margin of 20 the row is 88 wide.
const std::vector<std::string> kTitleTestTwoTitles{"动态", "推荐"};
// Three titles of 34 with two margins of 20 make a row 142 wide, with buttons at 0, 54 and 108.
const std::vector<std::string> kTitleTestThreeTitles{"点赞", "评论", "官方"};

class ZUVTitleViewTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        // The width of 150 does not last: setItems sizes the row to its titles and centres it
        // again.
        titleView = ZUVTitleView::create(CGRectMake(0, 0, 150, 44));
        // The callback holds a bare this, so it may run only while the fixture lives. The flag is
        // false for a newly chosen title and true for a tap on the one already selected.
        titleView->clickCompletion = [this](int64_t index, bool again) { taps.emplace_back(index, again); };
        // One page is 375 wide, so an offset of 187.5 is half a page.
        pages = UIScrollView::create(CGRectMake(0, 100, 375, 500));
    }

    void build(const std::vector<std::string>& titles) {
        titleView->setItems(titles);
        window->addSubview(titleView);
    }

    // at() throws on a missing index, so a row with too few buttons fails the test instead of
    // reading past the end.
    std::shared_ptr<UIButton> button(std::size_t index) const { return titleView->buttonItems().at(index); }
    // Channels come back as doubles because a colour half way through a drag can fall between
    // whole values; titleHex is for the settled colours.
    std::array<double, 4> titleRGB(std::size_t index) const {
        return UIColor_Extend::rgb(*button(index)->titleColorForState(UIControlStateNormal));
    }
    uint32_t titleHex(std::size_t index) const {
        return UIColor_Extend::hex(*button(index)->titleColorForState(UIControlStateNormal));
    }
    // The offset goes straight to the row's handler. No finger moves the pages, so a test can name
    // any position, even one beyond the first or last page.
    void dragPagesTo(double offsetX) { titleView->scrollContentView(pages, offsetX); }
    CGRect line() const { return titleView->moveLine()->frame(); }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUVTitleView> titleView;
    std::shared_ptr<UIScrollView> pages;
    std::vector<std::pair<int64_t, bool>> taps;
    Finger finger;
};

TEST_F(ZUVTitleViewTest, TitlesAreCentredWithinTheAvailableWidthAndLaidOutFromTheLeft) {
    build(kTitleTestTwoTitles);
    // The row is 34 + 20 + 34 = 88 wide, and (375 - 88) / 2 = 143.5 centres it.
    EXPECT_EQ(titleView->frame(), CGRectMake(143.5, 0, 88, 44));
    EXPECT_EQ(button(0)->frame(), CGRectMake(0, 0, 34, 44));
    EXPECT_EQ(button(1)->frame(), CGRectMake(54, 0, 34, 44));
    EXPECT_EQ(button(1)->tag(), 101);
    EXPECT_EQ(line(), CGRectMake(0, 42, 34, 2));
    EXPECT_EQ(titleHex(0), 0xE6453Cu);
    EXPECT_EQ(titleHex(1), 0x979797u);

    // The hairline runs the screen's width along the row's bottom.
    auto lined = ZUVTitleView::create(CGRectMake(0, 0, 150, 44));
    lined->appearance()->isShowSeperateLine = true;
    lined->setItems(kTitleTestTwoTitles);
    window->addSubview(lined);
    window->layoutIfNeeded();
    auto hairline = lined->subviews().back();
    // The hairline's frame is in the row's coordinates. To span the screen from a row 88 wide it
    // must start at -143.5, which is the screen's left edge.
    EXPECT_EQ(hairline->frame(), CGRectMake((88 - 375) / 2.0, 43.5, 375, 0.5));

    // A narrower host centres within its own width; titles wider than the
    // screen overflow evenly on both sides.
    auto narrow = ZUVTitleView::create(CGRectMake(0, 0, 150, 44));
    narrow->appearance()->superMaxWidth = 200;
    narrow->setItems(kTitleTestTwoTitles);
    // With 200 to centre in, the row starts at (200 - 88) / 2 = 56.
    EXPECT_DOUBLE_EQ(narrow->frame().origin.x, 56);
    auto wide = ZUVTitleView::create(CGRectMake(0, 0, 150, 44));
    const std::string tenWide = "一二三四五六七八九十";
    wide->setItems({tenWide, tenWide, tenWide});
    // Ten characters of 17 points make 170 per title, so the row is 550 wide and starts at -87.5.
    EXPECT_DOUBLE_EQ(wide->frame().size.width, 3 * 170 + 40);
    EXPECT_DOUBLE_EQ(wide->frame().origin.x, (375.0 - 550) / 2);
}

TEST_F(ZUVTitleViewTest, ATapSelectsRecoloursScalesAndMovesTheLineAndATapOnTheSelectedTitleOnlyReports) {
    titleView->appearance()->isNeedScale = true;
    build(kTitleTestTwoTitles);
    // The first title is selected by setItems itself, so it is enlarged before any tap.
    EXPECT_EQ(button(0)->transform(), CGAffineTransformMakeScale(1.2, 1.2));

    finger.tap(button(1));
    advance(0.3);
    ASSERT_EQ(taps, (std::vector<std::pair<int64_t, bool>>{{1, false}}));
    EXPECT_EQ(titleView->selectIndex(), 1);
    EXPECT_EQ(titleHex(0), 0x979797u);
    EXPECT_EQ(titleHex(1), 0xE6453Cu);
    EXPECT_EQ(button(0)->transform(), CGAffineTransformIdentity);
    EXPECT_EQ(button(1)->transform(), CGAffineTransformMakeScale(1.2, 1.2));
    // The line spans the enlarged title: 34 x 1.2 wide around its centre.
    EXPECT_NEAR(line().origin.x, 54 - 3.4, 1e-9);
    EXPECT_NEAR(line().size.width, 40.8, 1e-9);
    // Kept to show that a second tap on the same title leaves the line exactly where it was.
    CGRect lineAfterTap = line();

    finger.tap(button(1));
    advance(0.3);
    EXPECT_EQ(taps.back(), std::make_pair(int64_t{1}, true));
    EXPECT_EQ(titleView->selectIndex(), 1);
    EXPECT_EQ(titleHex(1), 0xE6453Cu);
    EXPECT_EQ(line(), lineAfterTap);
}

TEST_F(ZUVTitleViewTest, HalfWayThroughAPageDragBothTitlesShowTheMidColourAndScale) {
    titleView->appearance()->isNeedScale = true;
    build(kTitleTestTwoTitles);
    dragPagesTo(187.5);
    for (std::size_t i : {0u, 1u}) {
        auto rgb = titleRGB(i);
        // Each channel is the mean of the plain and the selected colour. Red, for one, is (151 +
        // 230) / 2 = 190.5. Both titles meet at this value, one fading out while the other fades
        // in.
        EXPECT_NEAR(rgb[0], (0x97 + 0xE6) / 2.0, 1e-3) << i;
        EXPECT_NEAR(rgb[1], (0x97 + 0x45) / 2.0, 1e-3) << i;
        EXPECT_NEAR(rgb[2], (0x97 + 0x3C) / 2.0, 1e-3) << i;
        // Half way between the plain scale of 1 and the selected scale of 1.2.
        EXPECT_NEAR(button(i)->transform().a, 1.1, 1e-6) << i;
    }
    // Half a page is not enough to change the selection, though both titles already look alike.
    EXPECT_EQ(titleView->selectIndex(), 0);
}

TEST_F(ZUVTitleViewTest, TheStretchingLineGrowsTowardsTheTargetThenShrinksOntoIt) {
    build(kTitleTestTwoTitles);
    // (offset, selected page, expected line x, expected width): forward
    // from page 0, then back from page 1.
    struct Step {
        double offset;
        int64_t from;
        double x;
        double width;
    };
    // The titles start 54 points apart. A quarter page forward stretches the line by half of that,
    // 34 + 27 = 61, with its left edge still at 0. The first and last steps share the offset 93.75
    // and the middle two share 281.25, yet the results differ, because the selected page decides
    // the direction.
    const Step steps[] = {
        {0.25 * 375, 0, 0, 61},
        {0.75 * 375, 0, 29, 61},
        {375 - 0.25 * 375, 1, 27, 61},
        {375 - 0.75 * 375, 1, 0, 59},
    };
    for (const auto& step : steps) {
        // Each step starts from a settled selection. Without this the line would be judged from
        // the page the previous step left selected.
        titleView->congigSelectItem(step.from);
        dragPagesTo(step.offset);
        EXPECT_DOUBLE_EQ(line().origin.x, step.x) << step.offset;
        EXPECT_DOUBLE_EQ(line().size.width, step.width) << step.offset;
        EXPECT_DOUBLE_EQ(line().size.height, 2);
    }

    // Without the stretch the line slides with the same width.
    titleView->appearance()->animation = false;
    titleView->congigSelectItem(0);
    dragPagesTo(187.5);
    // Half of the 54 points between the titles is 27, and the width stays at 34.
    EXPECT_EQ(line(), CGRectMake(27, 42, 34, 2));
}

TEST_F(ZUVTitleViewTest, NearlyThereSelectsTheNeighbourWithoutRecolouringAndEdgesStayPut) {
    build(kTitleTestThreeTitles);
    dragPagesTo(0.5 * 375);
    // The colour at half a page is kept for comparison: the jump to 373.125 changes the selected
    // index but must leave the title's colour as it was.
    auto midway = titleRGB(1);
    dragPagesTo(0.995 * 375);
    EXPECT_EQ(titleView->selectIndex(), 1);
    EXPECT_EQ(titleRGB(1), midway);

    // Back from the first page and forward from the last do nothing.
    titleView->congigSelectItem(0);
    // A negative offset would lead to a page before the first, so there is no neighbour to select.
    dragPagesTo(-100);
    EXPECT_EQ(titleView->selectIndex(), 0);
    titleView->congigSelectItem(2);
    CGRect before = line();
    // The last page starts at 750, so 850 lies beyond it and has no title to move towards.
    dragPagesTo(2 * 375 + 100);
    EXPECT_EQ(titleView->selectIndex(), 2);
    EXPECT_EQ(line(), before);
}

TEST_F(ZUVTitleViewTest, PageReportsBetweenATapAndTheEndOfItsScrollAreIgnored) {
    build(kTitleTestThreeTitles);
    finger.tap(button(2));
    advance(0.3);
    CGRect afterTap = line();
    auto colourAfterTap = titleRGB(2);
    // The offset 562.5 lies half way between the second and third pages. It would blend the third
    // title's colour if the row still listened, but the tap has made it deaf to page offsets.
    dragPagesTo(1.5 * 375);
    EXPECT_EQ(line(), afterTap);
    EXPECT_EQ(titleRGB(2), colourAfterTap);
    EXPECT_EQ(titleView->selectIndex(), 2);

    // The end of the scroll opens the row to page offsets again, so the same offset that was
    // ignored above now changes the colour.
    titleView->scrollContentViewDidEnd();
    dragPagesTo(1.5 * 375);
    EXPECT_NE(titleRGB(2), colourAfterTap);

    // A tap on the open page starts no scroll: the next drag still counts.
    titleView->congigSelectItem(0);
    finger.tap(button(0));
    advance(0.3);
    dragPagesTo(0.995 * 375);
    EXPECT_EQ(titleView->selectIndex(), 1);
}

TEST_F(ZUVTitleViewTest, SelectionIndexesOutsideTheTitlesAreIgnored) {
    build(kTitleTestTwoTitles);
    // With two titles the valid indexes are 0 and 1, so this tries the first index past the end
    // and the next line the first one below zero.
    titleView->setSelectIndex(2);
    titleView->setSelectIndex(-1);
    EXPECT_EQ(titleView->selectIndex(), 0);
    titleView->congigSelectItem(5);
    EXPECT_EQ(titleHex(0), 0xE6453Cu);
    titleView->congigSelectItem(1);
    EXPECT_EQ(titleView->selectIndex(), 1);
    EXPECT_EQ(titleHex(0), 0x979797u);
    EXPECT_EQ(titleHex(1), 0xE6453Cu);
    EXPECT_EQ(line().origin.x, 54);
}

TEST_F(ZUVTitleViewTest, RedDotsFollowTheMessageTypeAndAreClearedBySelection) {
    build(kTitleTestThreeTitles);
    // Type 4 marks the first title and type 3 the third. A shown dot has the text " " and a hidden
    // one has the empty text.
    titleView->showDotByMsgType(4);
    titleView->showDotByMsgType(3);
    auto first = UIView_Badge::badgeView(button(0));
    auto third = UIView_Badge::badgeView(button(2));
    EXPECT_EQ(first->badgeDesc(), " ");
    EXPECT_EQ(first->center(), CGPointMake(47, 11));
    EXPECT_GT(first->frame().size.width, 0);
    EXPECT_EQ(third->badgeDesc(), " ");
    EXPECT_EQ(UIView_Badge::badgeView(button(1))->badgeDesc(), "");

    // In the notification centre, opening a page clears its dot.
    titleView->isNotifyCenter = true;
    titleView->congigSelectItem(2);
    // The badge is read through the pointer taken earlier, so clearing has to change that same
    // badge.
    EXPECT_EQ(third->badgeDesc(), "");
    EXPECT_EQ(first->badgeDesc(), " ");
    titleView->hiddenAllDot();
    EXPECT_EQ(first->badgeDesc(), "");
    EXPECT_EQ(first->frame(), CGRectZero);

    // A type whose title does not exist touches nothing.
    auto two = ZUVTitleView::create(CGRectMake(0, 0, 150, 44));
    two->setItems(kTitleTestTwoTitles);
    two->showDotByMsgType(3);
    EXPECT_EQ(UIView_Badge::badgeView(two->buttonItems()[1])->badgeDesc(), "");
}

TEST_F(ZUVTitleViewTest, NewTitlesRebuildTheRowAndRenamingKeepsTheButtons) {
    build(kTitleTestThreeTitles);
    titleView->congigSelectItem(2);
    // The third title was selected and has no counterpart in the new row, so the selection must
    // fall back to 0.
    titleView->setItems(kTitleTestTwoTitles);
    ASSERT_EQ(titleView->buttonItems().size(), 2u);
    EXPECT_EQ(titleView->selectIndex(), 0);
    EXPECT_EQ(button(0)->frame().origin.x, 0);
    std::size_t buttonsInRow = 0;
    // Other views can share the row with the titles, so the cast counts buttons only. Any left
    // over from the old three would show up here.
    for (const auto& view : titleView->subviews()) buttonsInRow += std::dynamic_pointer_cast<UIButton>(view) ? 1 : 0;
    EXPECT_EQ(buttonsInRow, 2u);
    finger.tap(button(1));
    advance(0.3);
    EXPECT_EQ(titleHex(1), 0xE6453Cu);

    // Renaming: wider titles move the second button, extra titles are ignored.
    auto keep = button(1);
    titleView->updateTitles({"我的动态", "推荐", "多余"});
    EXPECT_EQ(button(1), keep);
    EXPECT_EQ(button(0)->titleForState(UIControlStateNormal), "我的动态");
    // The first title is now four characters, 68 wide, so the second starts at 68 + 20 = 88 and
    // the row ends at 122.
    EXPECT_EQ(button(1)->frame(), CGRectMake(88, 0, 34, 44));
    EXPECT_EQ(titleView->frame().size.width, 122);
    EXPECT_EQ(line(), CGRectMake(0, 42, 68, 2));
    // Renaming changes what the buttons show, while items() still returns the list given to
    // setItems.
    EXPECT_EQ(titleView->items(), kTitleTestTwoTitles);

    // An empty list is ignored, so the old buttons stay.
    titleView->setItems({});
    EXPECT_EQ(titleView->buttonItems().size(), 2u);
}

}  // namespace
