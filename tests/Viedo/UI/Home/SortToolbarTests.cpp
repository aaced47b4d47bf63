// The category strip on a real window: the look of the selection and of
// the marks, item widths measured once, ignored selections, taps, following
// a pager's swipe, and the open button's pause.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "SortBarTest.h"
#include "UI/Home/Sort/ZUVSortToolBarCell.h"
#include "UI/Home/Sort/ZUVSortToolbar.h"
#include "UIScrollView.h"
#include "UIScrollViewDelegate.h"

namespace {

// Drives the category strip through its setters, finger taps and a real paging scroll view, and
// reads the outcome from the cells on screen. An unselected item is drawn at 15/17 of the selected
// size, so a full change of selection covers 2/17, and a swipe's progress moves two neighbours
// along that range in opposite directions. The fixture puts the strip in the window, show loads
// items and a selection, and settle has to run before cells are looked up. Item objects are shared
// between test and strip, so measured widths can be read from the list.
constexpr double kSmall = 15.0 / 17.0;

// A tab's page pager driving the strip the way both tabs do: the progress
// of the swipe from the selected page, in single precision.
class PagerDriver : public UIScrollViewDelegate {
public:
    explicit PagerDriver(std::shared_ptr<ZUVSortToolbar> bar) : bar_(std::move(bar)) {}

    // Progress is the distance from the selected page in page widths, and the direction is passed
    // separately. With item 0 selected and pages of 375, an offset of 150 gives 0.4 forward.
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override {
        const double width = scrollView->bounds().size.width;
        const double x = scrollView->contentOffset().x;
        // Read again at each callback because changeAnimateProgress can move the selection. At 372
        // of 375 the progress 0.992 selects item 1; at 373 the distance is then counted from page
        // 1, about 0.005 backward.
        const double selected = static_cast<double>(bar_->selectIndex()) * width;
        const bool back = x < selected;
        // Keeps the rounded value that is handed to the strip, so a test can compute its
        // expectations from the same number and compare them within 1e-9.
        lastProgress = static_cast<float>(std::fabs(x - selected) / width);
        bar_->changeAnimateProgress(lastProgress, back);
    }

    float lastProgress = 0;

private:
    std::shared_ptr<ZUVSortToolbar> bar_;
};

class SortToolbarTest : public SortBarTest {
protected:
    void SetUp() override {
        // The base set-up creates the window that the strip is added to, so it has to come first.
        SortBarTest::SetUp();
        bar = ZUVSortToolbar::create(CGRectMake(0, 20, 375, 44));
        window->addSubview(bar);
    }

    void show(const Items& list, int64_t selected = 0) {
        items = list;
        bar->setItems(items);
        // Follows setItems because an index outside the current items is ignored; on an empty
        // strip the selection would be lost.
        bar->setSelectIndex(selected);
        settle();
    }
    // The first layout applies pending changes, the half second lets animations run, and the
    // second layout places whatever moved in the meantime.
    void settle() {
        window->layoutIfNeeded();
        advance(0.5);
        window->layoutIfNeeded();
    }

    // A collection view returns a cell just for items on screen, so the result can be null.
    // scaleOf and colourOf dereference it unchecked and must be given visible items.
    std::shared_ptr<ZUVSortToolBarCell> cell(int64_t index) {
        return std::dynamic_pointer_cast<ZUVSortToolBarCell>(
            bar->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0)));
    }
    double scaleOf(int64_t index) { return cell(index)->baseView()->transform().a; }
    std::string colourOf(int64_t index) { return hexOf(cell(index)->labelItem()->textColor()); }

    std::shared_ptr<ZUVSortToolbar> bar;
    Items items;
};

TEST_F(SortToolbarTest, TheSelectionShowsBySizeAndColourAndMarksWidenTheirItem) {
    auto list = barItems({"风景", "萌宠", "美食"});
    // The fixed first item takes index 0, so index 2 is the second name and index 3 the third.
    list[2]->showIconHot = true;
    list[3]->showIconNew = true;
    show(list, 1);

    EXPECT_DOUBLE_EQ(scaleOf(0), kSmall);
    EXPECT_DOUBLE_EQ(scaleOf(1), 1);
    EXPECT_DOUBLE_EQ(scaleOf(2), kSmall);
    EXPECT_EQ(colourOf(0), "666666") << "the colours a bar has before any are set";
    EXPECT_EQ(colourOf(1), "979797");

    // A marked item is a mark wider, its text half a mark left of centre,
    // the mark high at the end of the text.
    auto hot = cell(2);
    // lengthWidth holds the text's width without the mark; the mark's width is added when the cell
    // is sized.
    EXPECT_DOUBLE_EQ(hot->frame().size.width, list[2]->lengthWidth + ZUVSortToolBarCell::kMarkWidth);
    EXPECT_DOUBLE_EQ(hot->frame().size.height, 44);
    EXPECT_NEAR(hot->labelItem()->center().x - hot->baseView()->bounds().size.width / 2, -6.8, 1e-9);
    EXPECT_EQ(hot->imageViewHot()->alpha(), 1);
    EXPECT_EQ(hot->imageViewNew()->alpha(), 0);
    EXPECT_NEAR(CGRectGetMinX(hot->imageViewHot()->frame()), CGRectGetMaxX(hot->labelItem()->frame()), 1e-9);
    EXPECT_NEAR(CGRectGetMaxY(hot->imageViewHot()->frame()), 44 - 24, 1e-9);
    EXPECT_EQ(cell(3)->imageViewNew()->alpha(), 1);
    EXPECT_DOUBLE_EQ(cell(1)->frame().size.width, list[1]->lengthWidth) << "no mark, no extra width";

    // Once seen the marks go, and the item is back to its measured width.
    list[2]->showIconHot = false;
    // Clearing the flag changes the item object, and the reload makes its cell follow. The width
    // can shrink without a new measurement because the mark was not part of lengthWidth.
    bar->reloadItemIndex(2);
    settle();
    EXPECT_DOUBLE_EQ(cell(2)->frame().size.width, list[2]->lengthWidth);
    EXPECT_NEAR(cell(2)->labelItem()->center().x - cell(2)->baseView()->bounds().size.width / 2, 0, 1e-9);
    EXPECT_EQ(cell(2)->imageViewHot()->alpha(), 0);

    // Colours set later show at once.
    bar->setColorSelected(UIColor_Extend::colorWithRGBHex(0xE6453C));
    settle();
    EXPECT_EQ(colourOf(1), "E6453C");
}

TEST_F(SortToolbarTest, AnItemIsMeasuredOncePerObject) {
    auto list = barItems({"风景", ""});
    show(list);
    const double first = list[1]->lengthWidth;
    EXPECT_GT(first, 30);
    // Together with the padding of 30, this explains the check above: a width over 30 proves that
    // the text itself was measured.
    EXPECT_DOUBLE_EQ(list[2]->lengthWidth, 30) << "no text measures its padding alone";

    list[1]->name = "风景和更长的名字";
    bar->setItems(list);
    settle();
    // The width is kept on the item, so renaming an item in place leaves the old width. Code that
    // changes a name needs a new item object to get a fitting width.
    EXPECT_DOUBLE_EQ(list[1]->lengthWidth, first) << "the same object keeps its width";
    EXPECT_DOUBLE_EQ(cell(1)->frame().size.width, first);

    // 11 is also the vtid of the item it replaces, which shows that the kept width belongs to the
    // object and not to the vtid.
    auto again = ZUVBarItem::itemVtid(11, "风景和更长的名字");
    bar->setItems({list[0], again});
    settle();
    EXPECT_GT(again->lengthWidth, first) << "a new object is measured anew";
}

TEST_F(SortToolbarTest, SelectionsOutsideTheItemsAndEmptyListsAreIgnored) {
    // An empty bar takes no selection.
    bar->setSelectIndex(0);
    bar->setSelectIndex(2);
    EXPECT_EQ(bar->selectIndex(), 0);

    show(barItems({"风景", "萌宠", "美食", "体育", "音乐", "游戏", "旅行", "汽车", "科技", "时尚"}), 3);
    const CGPoint offset = bar->collectionView()->contentOffset();
    // Ten names and the fixed item make 11, so the last valid index is 10 and size() is the first
    // one past the end.
    for (int64_t index : {int64_t{-1}, static_cast<int64_t>(items.size()), int64_t{100}}) {
        bar->setSelectIndex(index);
        settle();
        EXPECT_EQ(bar->selectIndex(), 3) << index;
        EXPECT_EQ(bar->collectionView()->contentOffset(), offset) << index;
    }
    bar->setItems({});
    settle();
    // An empty list does not clear the strip: the same item objects, the selection and the
    // selected size stay in place.
    EXPECT_EQ(bar->items(), items);
    EXPECT_EQ(bar->selectIndex(), 3);
    EXPECT_DOUBLE_EQ(scaleOf(3), 1);
}

TEST_F(SortToolbarTest, ATapSelectsCentresAndReports) {
    // The list is long so that item 4 has enough neighbours on both sides to be brought to the
    // middle.
    show(barItems({"风景", "萌宠", "美食", "体育", "音乐", "游戏", "旅行", "汽车", "科技", "时尚"}));
    std::vector<int64_t> reported;
    bar->clickCompletion = [&](int64_t index) { reported.push_back(index); };

    finger.tap(cell(4));
    settle();
    // Comparing the whole list also shows that one tap reports once.
    EXPECT_EQ(reported, (std::vector<int64_t>{4}));
    EXPECT_EQ(bar->selectIndex(), 4);
    EXPECT_DOUBLE_EQ(scaleOf(4), 1);
    EXPECT_DOUBLE_EQ(scaleOf(3), kSmall);
    // The tapped item now stands in the middle of the strip.
    const CGRect onStrip = cell(4)->convertRectToView(cell(4)->bounds(), bar);
    EXPECT_NEAR(CGRectGetMidX(onStrip), 375.0 / 2, 0.5);
}

TEST_F(SortToolbarTest, TheBarFollowsAPagerSwipe) {
    show(barItems({"风景", "萌宠", "美食"}));
    bar->setColorNormal(UIColor_Extend::colorWithRGBHex(0x000000));
    bar->setColorSelected(UIColor_Extend::colorWithRGBHex(0xFF8800));
    settle();

    auto pager = UIScrollView::create(CGRectMake(0, 64, 375, 500));
    pager->setPagingEnabled(true);
    // Four pages match the strip's four items, since the driver uses the item index as the page
    // index.
    pager->setContentSize(CGSizeMake(375 * 4, 500));
    auto driver = std::make_shared<PagerDriver>(bar);
    pager->setDelegate(driver);
    window->addSubview(pager);

    // Half way to the next page, the finger still down: both names are
    // between their sizes and colours.
    finger.down(CGPointMake(340, 300));
    finger.moveTo(CGPointMake(250, 300), 0.1, 4);
    // The finger travels 240 of 375 points, at most 0.64 of a page. The test reads the real
    // progress from the driver because a drag may lose some distance before scrolling starts.
    finger.moveTo(CGPointMake(100, 300), 0.2, 6);
    const double p = driver->lastProgress;
    // The bounds keep the progress well away from 0.01 and 0.99, where the strip treats a swipe as
    // not begun or as arrived.
    ASSERT_GT(p, 0.2);
    ASSERT_LT(p, 0.8);
    EXPECT_EQ(bar->selectIndex(), 0);
    // At progress 0.5 both names are at 16/17; at 1 they would have swapped sizes, 15/17 and 1.
    EXPECT_NEAR(scaleOf(0), 1 - 2 * p / 17, 1e-9);
    EXPECT_NEAR(scaleOf(1), kSmall + 2 * p / 17, 1e-9);
    // The design colours' components are single-precision quotients.
    double r = 0, g = 0, b = 0, a = 0;
    cell(0)->labelItem()->textColor()->getRed(r, g, b, a);
    // The colour runs from FF8800 to black on the item being left and the other way on its
    // neighbour. Red starts at 255 and green at 136; blue is 0 at both ends and shows nothing.
    EXPECT_NEAR(r * 255, 255 - 255 * p, 1e-4);
    EXPECT_NEAR(g * 255, 136 - 136 * p, 1e-4);
    cell(1)->labelItem()->textColor()->getRed(r, g, b, a);
    EXPECT_NEAR(r * 255, 255 * p, 1e-4);
    EXPECT_NEAR(g * 255, 136 * p, 1e-4);
    EXPECT_EQ(a, 1);
    EXPECT_DOUBLE_EQ(scaleOf(2), kSmall) << "cells beyond the neighbour stay as they were";

    // Landing on the next page selects its item.
    finger.up();
    // Gives the released pager time to come to rest on page 1, at offset 375.
    advance(1);
    window->layoutIfNeeded();
    EXPECT_EQ(pager->contentOffset().x, 375);
    EXPECT_EQ(bar->selectIndex(), 1);
    EXPECT_DOUBLE_EQ(scaleOf(1), 1);
    EXPECT_DOUBLE_EQ(scaleOf(0), kSmall);
    EXPECT_EQ(colourOf(1), "FF8800");
    EXPECT_EQ(colourOf(0), "000000");
}

TEST_F(SortToolbarTest, SwipeProgressAtItsEdgesAndEnds) {
    struct Case {
        const char* what;
        int64_t selected;
        double progress;
        bool back;
        int64_t selectedAfter;
        // Belongs to the item selected after the call, which is not the starting one in the two
        // cases that arrive.
        double scaleOfSelected;
    };
    const Case cases[] = {
        {"forward from the last item", 3, 0.5, false, 3, 1},
        {"forward from the last item, all the way", 3, 1, false, 3, 1},
        {"back from the first item", 0, 0.5, true, 0, 1},
        {"back from the first item, all the way", 0, 1, true, 0, 1},
        {"0.01 has not begun", 1, 0.01, false, 1, 1},
        {"0.99 has arrived", 1, 0.99, false, 2, 1},
        {"0.99 back has arrived", 1, 0.99, true, 0, 1},
        {"half way", 1, 0.5, false, 1, 1 - 1.0 / 17},
    };
    for (const auto& c : cases) {
        show(barItems({"风景", "萌宠", "美食"}), c.selected);
        // No settle follows, so the selection and the sizes must be in place when the call
        // returns.
        bar->changeAnimateProgress(c.progress, c.back);
        EXPECT_EQ(bar->selectIndex(), c.selectedAfter) << c.what;
        EXPECT_NEAR(scaleOf(c.selectedAfter), c.scaleOfSelected, 1e-12) << c.what;
        // Picks the cases where the call must do nothing: the selection stayed and its size is
        // full. Arrivals fail the first condition, the half-way case the second.
        if (c.selectedAfter == c.selected && c.scaleOfSelected == 1) {
            // Untouched: the neighbours keep the unselected size.
            for (int64_t i = 0; i < 4; ++i) {
                if (i != c.selected) {
                    EXPECT_DOUBLE_EQ(scaleOf(i), kSmall) << c.what << " item " << i;
                }
            }
        }
    }
    show(barItems({"风景", "萌宠", "美食"}), 1);
    bar->changeAnimateProgress(0.5, false);
    // The neighbour has grown by half of 2/17 and so meets the shrinking item at 16/17.
    EXPECT_NEAR(scaleOf(2), kSmall + 1.0 / 17, 1e-12);
}

TEST_F(SortToolbarTest, TheOpenButtonActsOnceWithinItsPauseAndToggles) {
    show(barItems({"风景", "萌宠"}));
    EXPECT_TRUE(bar->buttonOpen()->isHidden());
    EXPECT_DOUBLE_EQ(bar->collectionView()->frame().size.width, 375);

    bar->setShowOpenCloseButton(true);
    settle();
    EXPECT_FALSE(bar->buttonOpen()->isHidden());
    // The button takes its 40 points from the list: 375 - 40 = 335, which is also where the button
    // and the separator begin.
    EXPECT_DOUBLE_EQ(bar->collectionView()->frame().size.width, 335);
    EXPECT_EQ(bar->buttonOpen()->frame(), CGRectMake(335, 0, 40, 44));
    ASSERT_TRUE(bar->sepeateLine()->superview());
    const CGRect line = bar->sepeateLine()->convertRectToView(bar->sepeateLine()->bounds(), bar);
    // 13.5 + 17 / 2 is 22, the middle of the 44 point strip.
    EXPECT_EQ(line, CGRectMake(335, 13.5, 0.5, 17));

    std::vector<bool> asked;
    bar->openCompletion = [&](bool open) { asked.push_back(open); };
    finger.tap(bar->buttonOpen());
    advance(0.05);
    finger.tap(bar->buttonOpen());
    EXPECT_EQ(asked, (std::vector<bool>{true})) << "the second tap came within 0.2 s";
    EXPECT_TRUE(bar->openSort);

    // At least 0.25 s have now passed since the first tap, so the pause is over and the tap
    // counts.
    advance(0.2);
    finger.tap(bar->buttonOpen());
    // The block receives the new state, and the ignored tap has not flipped it: the next accepted
    // tap closes.
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
    EXPECT_FALSE(bar->openSort);

    bar->setShowOpenCloseButton(false);
    settle();
    EXPECT_TRUE(bar->buttonOpen()->isHidden());
    // The separator is taken out of the view tree, not just hidden, so its superview tells whether
    // it is shown.
    EXPECT_FALSE(bar->sepeateLine()->superview());
    EXPECT_DOUBLE_EQ(bar->collectionView()->frame().size.width, 375);
}

}  // namespace
