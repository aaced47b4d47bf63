// The equal-column layout in a real collection view, and the stretchy
// picture header of a table.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "Common/Layout/UICollectionViewDelegateEqualLayout.h"
#include "Common/Layout/UICollectionViewEqualLayout.h"
#include "Common/Layout/UITableViewScaleView.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UIKitTest.h"
#include "UITableView.h"
#include "UIWindow.h"

namespace {

// Items of the given heights; a header when one is given.
class EqualLayoutTestGrid : public UICollectionViewDataSource, public UICollectionViewDelegateEqualLayout {
public:
    // The height list alone decides how many items there are, whatever section is asked about.
    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) override {
        return static_cast<int64_t>(heights.size());
    }
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override {
        return collectionView->dequeueReusableCellWithReuseIdentifier("cell", indexPath);
    }
    std::optional<CGSize> sizeForItemAtIndexPath(const Collection&, const Layout&, NSIndexPath indexPath) override {
        ++sizeQuestions;
        // The width of 999 is deliberately unlike any column. The expected frames are 178.5 or 117
        // wide, which shows that the layout takes only the height from this answer.
        return CGSizeMake(999, heights[static_cast<std::size_t>(indexPath.item())]);
    }
    std::optional<CGSize> sizeForHeaderCollectionView(const Collection&, const Layout&) override { return headerSize; }
    UIViewPtr viewForHeaderCollectionView(const Collection&, const Layout&) override {
        // A new view is made on each call, so a header placed by a later pass can be told from an
        // earlier one by its pointer. With no header size there is no view either.
        return headerSize ? UIView::create() : nullptr;
    }

    std::vector<double> heights;
    std::optional<CGSize> headerSize;
    int sizeQuestions = 0;
};

// Answers nothing of the layout's own questions.
class EqualLayoutTestPlainGrid : public UICollectionViewDataSource, public UICollectionViewDelegate {
public:
    // Three items are just enough to fill both columns and start a second row.
    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) override { return 3; }
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override {
        return collectionView->dequeueReusableCellWithReuseIdentifier("cell", indexPath);
    }
};

class EqualLayoutTest : public UIKitTest {
protected:
    // With insets of 6 on both sides and 6 between two columns, the 375 point width leaves (375 -
    // 12 - 6) / 2 = 178.5 for each column. The frames expected by the tests follow from these
    // numbers.
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        layout = UICollectionViewEqualLayout::create();
        // As every grid of the app sets it.
        layout->sectionInset = UIEdgeInsetsMake(6, 6, 6, 6);
        layout->spacingLine = 6;
        layout->spacingInteritem = 6;
        collection = UICollectionView::create(CGRectMake(0, 0, 375, 667), layout);
        collection->registerClassForCellWithReuseIdentifier<UICollectionViewCell>("cell");
        window->addSubview(collection);
    }

    // The grid must be both data source and delegate. Reloading makes the collection ask again,
    // and the forced layout of the window runs the pass at once, so frames can be read as soon as
    // this returns. Each test holds its grid in a local variable meanwhile.
    template <class Grid>
    void show(const std::shared_ptr<Grid>& grid) {
        collection->setDataSource(grid);
        collection->setDelegate(grid);
        collection->reloadData();
        window->layoutIfNeeded();
    }

    CGRect frameOf(int64_t item) {
        auto attributes = collection->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(item, 0));
        // An item without attributes gives the null rectangle, so the comparison fails with a
        // message instead of dereferencing a null pointer.
        return attributes ? attributes->frame : CGRectNull;
    }

    // Cells are subviews of the collection too, so the header is recognised by its tag. The result
    // is null when none is placed.
    UIViewPtr header() {
        for (const auto& subview : collection->subviews()) {
            if (subview->tag() == UICollectionViewEqualLayout::kHeaderViewTag) return subview;
        }
        return nullptr;
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UICollectionViewEqualLayout> layout;
    std::shared_ptr<UICollectionView> collection;
};

TEST_F(EqualLayoutTest, EachItemGoesUnderTheShortestColumnBelowTheHeader) {
    auto grid = std::make_shared<EqualLayoutTestGrid>();
    grid->heights = {200, 100, 100, 100, 50};
    grid->headerSize = CGSizeMake(375, 48);
    show(grid);

    // Columns of 178.5; the tie at the start goes left; the third item goes
    // under the shorter right column, not alternately.
    const CGRect expected[] = {
        CGRectMake(6, 54, 178.5, 200),    CGRectMake(190.5, 54, 178.5, 100), CGRectMake(190.5, 160, 178.5, 100),
        CGRectMake(6, 260, 178.5, 100),   CGRectMake(190.5, 266, 178.5, 50),
    };
    // The header's 48 plus the inset of 6 puts the first row at 54. Item 0 ends at 254 on the left
    // and item 1 at 154 on the right, so item 2 goes right at 160 and ends at 260. Now the left is
    // shorter, so item 3 starts there at 260, and item 4 goes right at 266.
    for (int64_t i = 0; i < 5; ++i) EXPECT_EQ(frameOf(i), expected[i]) << "item " << i;
    EXPECT_EQ(grid->sizeQuestions, 5) << "each item's size is asked once per pass";
    // Column heights are the bottom edges of the last items: 260 + 100 = 360 and 266 + 50 = 316.
    // The content height is the larger one, and the content size adds the bottom inset of 6 to
    // reach 366.
    EXPECT_EQ(layout->columnHeights(), (std::vector<double>{360, 316}));
    EXPECT_DOUBLE_EQ(layout->contentHeight(), 360);
    EXPECT_EQ(collection->contentSize(), CGSizeMake(0, 366));
    EXPECT_EQ(collection->visibleCells().size(), 5u);
    // A rectangle question answers every item.
    EXPECT_EQ(layout->layoutAttributesForElementsInRect(CGRectMake(0, 0, 1, 1)).size(), 5u);

    // The header sits at the top, centred, in place of any earlier one.
    auto shown = header();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->frame(), CGRectMake(0, 0, 375, 48));
    // The old header is still held in "shown" during this second pass, so its address cannot be
    // reused and the pointer comparison below really proves that a new view took its place.
    collection->reloadData();
    window->layoutIfNeeded();
    int headers = 0;
    for (const auto& subview : collection->subviews()) headers += subview->tag() == UICollectionViewEqualLayout::kHeaderViewTag;
    EXPECT_EQ(headers, 1);
    EXPECT_NE(header(), shown);

    // Asking for one item's place does not lay it out again.
    grid->sizeQuestions = 0;
    EXPECT_EQ(frameOf(2), expected[2]);
    EXPECT_EQ(grid->sizeQuestions, 0);
}

TEST_F(EqualLayoutTest, AnAlmostHiddenHeaderLeavesItsHeightAboveTheFirstRow) {
    auto grid = std::make_shared<EqualLayoutTestGrid>();
    grid->heights = {100, 100};
    // Even a height of 0.01 is added in full: 0.01 + 6 = 6.01. It is not rounded away or treated
    // as no header.
    grid->headerSize = CGSizeMake(375, 0.01);
    show(grid);
    EXPECT_DOUBLE_EQ(frameOf(0).origin.y, 6.01);
    EXPECT_DOUBLE_EQ(frameOf(1).origin.y, 6.01);

    // Without a header the rows start at the inset; three columns share the width.
    grid->headerSize.reset();
    // Three columns need two gaps, so each is (375 - 12 - 12) / 3 = 117 wide, and the second
    // starts at 6 + 117 + 6 = 129.
    layout->numberColumn = 3;
    collection->reloadData();
    window->layoutIfNeeded();
    EXPECT_EQ(frameOf(0), CGRectMake(6, 6, 117, 100));
    EXPECT_EQ(frameOf(1), CGRectMake(129, 6, 117, 100));
    EXPECT_EQ(header(), nullptr);
}

TEST_F(EqualLayoutTest, WithoutDelegateAnswersItemsAreTenPointsHighAndNoHeaderIsPlaced) {
    auto grid = std::make_shared<EqualLayoutTestPlainGrid>();
    show(grid);
    EXPECT_EQ(frameOf(0), CGRectMake(6, 6, 178.5, 10));
    EXPECT_EQ(frameOf(1), CGRectMake(190.5, 6, 178.5, 10));
    // The first two items both end at 16, and the tie goes to the left column as at the start, so
    // the third sits at 16 + 6 = 22. It ends at 32, and the bottom inset makes the content 38
    // high.
    EXPECT_EQ(frameOf(2), CGRectMake(6, 22, 178.5, 10));
    EXPECT_EQ(header(), nullptr);
    EXPECT_EQ(collection->contentSize(), CGSizeMake(0, 38));

    // No delegate at all.
    collection->setDelegate(std::weak_ptr<UICollectionViewDelegate>());
    collection->reloadData();
    window->layoutIfNeeded();
    EXPECT_EQ(frameOf(2), CGRectMake(6, 22, 178.5, 10));
}

class ScaleViewTest : public UIKitTest {};

TEST_F(ScaleViewTest, ThePictureStretchesOnAPullAndDriftsOnAPush) {
    auto picture = UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(10, 6));
    // The last argument is extra picture height: the image view is 214 + 20 = 234 high inside a
    // scroll view of 214.
    auto header = UITableViewScaleView::create(CGSizeMake(375, 214), picture, 20);
    auto table = UITableView::create(CGRectMake(0, 0, 375, 667));
    table->setTableHeaderView(header);
    auto window = UIWindow::create();
    window->makeKeyAndVisible();
    window->addSubview(table);
    window->layoutIfNeeded();

    auto back = header->backScrollView();
    EXPECT_EQ(back->frame(), CGRectMake(0, 0, 375, 214));
    EXPECT_EQ(header->imageView()->frame(), CGRectMake(0, 0, 375, 234));
    EXPECT_EQ(header->imageView()->image(), picture);

    // A negative offset is a pull downwards. The picture's scroll view moves up by 50 and grows by
    // the same amount to 264, so its bottom edge stays at 214. Clipping has to be off, or the part
    // above the header would be cut away.
    header->headerViewForScrollViewOffset(CGPointMake(0, -50));
    EXPECT_EQ(back->frame(), CGRectMake(0, -50, 375, 264));
    EXPECT_FALSE(header->clipsToBounds());
    EXPECT_DOUBLE_EQ(header->imageView()->frame().size.height, 264) << "fills the pulled scroll view at once";
    header->headerViewForScrollViewOffset(CGPointMake(0, -60));
    EXPECT_DOUBLE_EQ(header->imageView()->frame().size.height, 274);
    // At this offset the scroll view needs only 224 points, yet the picture keeps the 274 it
    // reached at -60. The height grows with the pull but does not shrink while easing back.
    header->headerViewForScrollViewOffset(CGPointMake(0, -10));
    EXPECT_DOUBLE_EQ(header->imageView()->frame().size.height, 274) << "easing back, it keeps the taller height";

    header->headerViewForScrollViewOffset(CGPointMake(0, 100));
    // A push of 100 moves the picture down by 100 * 0.8 = 80, so it leaves the screen more slowly
    // than the rows. The factor is not exact in single precision, hence the tolerance. Clipping is
    // on again to keep the shifted picture from spilling over the rows.
    EXPECT_NEAR(back->frame().origin.y, 80, 1e-5) << "0.8 in single precision";
    EXPECT_TRUE(header->clipsToBounds());

    // Puts the scroll view back to its resting frame whatever offset was last applied.
    header->updateScaleViewShow();
    EXPECT_EQ(back->frame(), CGRectMake(0, 0, 375, 214));
}

TEST_F(ScaleViewTest, ANegativeExtraHeightCountsAsNone) {
    auto header = UITableViewScaleView::create(CGSizeMake(320, 180), nullptr, -30);
    // The extra height of -30 is raised to 0, so the picture is 180 high and not 150, which would
    // leave part of the header uncovered.
    EXPECT_DOUBLE_EQ(header->moreHeight(), 0);
    header->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(header->imageView()->frame().size.height, 180);
}

}  // namespace
