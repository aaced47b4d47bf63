// The shared video grid cell: its height rule with the values cached on
// the record, what it shows of a video, and taps on the uploader; in a
// real two-column grid.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common/Base/ZUVBaseCollectionCell.h"
#include "Common/Cells/ZUVVideoCollectionCell.h"
#include "Common/Layout/UICollectionViewDelegateEqualLayout.h"
#include "Common/Layout/UICollectionViewEqualLayout.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "Finger.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UIKitTest.h"
#include "UIWindow.h"

namespace {

// The 18 points are the left and right insets and the gap between the columns, 6 each, matching
// the layout set up in the grid test.
constexpr double kGridTestColumn = 178.5;  // (375 - 18) / 2

// A two-column grid of video cells sized by the cell's own rule.
class GridCellTestGrid : public UICollectionViewDataSource, public UICollectionViewDelegateEqualLayout {
public:
    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) override {
        return static_cast<int64_t>(videos.size());
    }
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override {
        auto cell = std::dynamic_pointer_cast<ZUVVideoCollectionCell>(collectionView->dequeueReusableCellWithReuseIdentifier(
            ZUVBaseCollectionCell::cellBaseIdentifier<ZUVVideoCollectionCell>(), indexPath));
        // Set before setItem, so that the cell already knows whether to measure when it receives
        // the record.
        cell->isCalculationHeight = calculate;
        cell->setItem(videos[static_cast<std::size_t>(indexPath.item())]);
        return cell;
    }
    std::optional<CGSize> sizeForItemAtIndexPath(const Collection&, const Layout&, NSIndexPath indexPath) override {
        // Uses the same flag as the cells; with different ones the height reserved by the layout
        // and the cell's content could disagree.
        double height = ZUVVideoCollectionCell::heightCellForItem(videos[static_cast<std::size_t>(indexPath.item())],
                                                                  calculate, false);
        return CGSizeMake(kGridTestColumn, height);
    }

    std::vector<std::shared_ptr<ZUVViedoInfo>> videos;
    // Tests may flip this between layouts to see whether heights are computed again.
    bool calculate = true;
};

class VideoGridCellTest : public UIKitTest {
protected:
    // Left at 0, width and height stand for a video of unknown size, which gets a square cover
    // instead of a ratio with a zero in it.
    static std::shared_ptr<ZUVViedoInfo> video(const std::string& description, double width = 0, double height = 0) {
        auto item = ZUVViedoInfo::create();
        item->des = description;
        item->width = width;
        item->height = height;
        item->userNick = "小鱼";
        return item;
    }
    // Measured instead of written as a number, so the expected heights follow the metrics of the
    // 12-point system font.
    static double lineHeight() {
        return NSString_Extension::sizeWithFont("字", MakeSystemFont(12)).height;
    }
};

TEST_F(VideoGridCellTest, HeightsFollowTheFlagsAndTheDescriptionsLength) {
    // Fixed: a square cover and one line of 14 points.
    auto fixed = video("一段很长很长很长很长很长很长很长很长很长很长很长很长的描述");
    // Adds up as 178.5 for the cover, 20 for the uploader row, 8 for the gap, 14 for the
    // description and 10 at the bottom. The long text changes nothing, because measuring is off.
    EXPECT_DOUBLE_EQ(ZUVVideoCollectionCell::heightCellForItem(fixed, false, false), 230.5);
    EXPECT_DOUBLE_EQ(fixed->heightRealForImage, kGridTestColumn);
    EXPECT_DOUBLE_EQ(fixed->heightRealForDesc, 14);

    // Measured: one line, or two lines and their spacing however long.
    double line = lineHeight();
    struct Case {
        const char* description;
        double expected;
    };
    // One line adds 0.5 to the line height, two add 2.5, that is 2 more for the spacing between
    // them. The third text is far longer than the second but gets the same height, which shows the
    // cap of two lines.
    for (const Case& c : {Case{"短", line + 0.5},
                          Case{"一段很长很长很长很长很长很长很长很长很长很长很长很长的描述", 2 * line + 2.5},
                          Case{"一段很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长"
                               "很长很长很长很长很长的描述",
                               2 * line + 2.5}}) {
        auto item = video(c.description, 100, 120);
        ZUVVideoCollectionCell::configItem(item, true, false);
        EXPECT_DOUBLE_EQ(item->heightRealForDesc, c.expected) << c.description;
        // A 100 by 120 video in a 178.5-point column gives 178.5 * 1.2 = 214.2.
        EXPECT_NEAR(item->heightRealForImage, kGridTestColumn * 1.2, 1e-4) << "the video's shape";
    }

    // A missing record takes no room and must not be dereferenced.
    EXPECT_DOUBLE_EQ(ZUVVideoCollectionCell::heightCellForItem(nullptr, true, false), 0);
}

TEST_F(VideoGridCellTest, TheDescriptionTextIsDecodedTrimmedAndTakenOnce) {
    // The bracketed part holds the two UTF-16 surrogates d83d and de00, which together make
    // U+1F600; in UTF-8 that is F0 9F 98 80. The leading spaces and the line break are dropped.
    auto item = video("  看海[/d83dde00/]\n");
    item->descriptionOP = "标题";
    // With the last flag false the description is used although descriptionOP is set; with true,
    // as below, descriptionOP takes its place.
    ZUVVideoCollectionCell::configItem(item, true, false);
    EXPECT_EQ(item->textShowDesc, "看海\xF0\x9F\x98\x80");

    auto titled = video("描述");
    titled->descriptionOP = "标题";
    ZUVVideoCollectionCell::configItem(titled, true, true);
    EXPECT_EQ(titled->textShowDesc, "标题");
    // Kept: a later call with other flags changes nothing.
    ZUVVideoCollectionCell::configItem(titled, false, false);
    EXPECT_EQ(titled->textShowDesc, "标题");
}

TEST_F(VideoGridCellTest, CachedHeightsAreReusedOnTheSecondLayout) {
    auto window = UIWindow::create();
    window->makeKeyAndVisible();
    auto layout = UICollectionViewEqualLayout::create();
    layout->sectionInset = UIEdgeInsetsMake(6, 6, 6, 6);
    layout->spacingLine = 6;
    layout->spacingInteritem = 6;
    auto collection = UICollectionView::create(CGRectMake(0, 0, 375, 667), layout);
    // The identifier has to be the one the grid dequeues with, so both take it from
    // cellBaseIdentifier.
    collection->registerClassForCellWithReuseIdentifier<ZUVVideoCollectionCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVVideoCollectionCell>());
    auto grid = std::make_shared<GridCellTestGrid>();
    // A square video, a tall one and one of unknown size, so that each way of finding the cover's
    // height is covered.
    grid->videos = {video("短", 100, 100), video("一段很长很长很长很长很长很长很长很长很长很长很长很长的描述", 100, 120),
                    video("短", 0, 0)};
    collection->setDataSource(grid);
    collection->setDelegate(grid);
    window->addSubview(collection);
    window->layoutIfNeeded();

    std::vector<CGRect> first;
    for (int64_t i = 0; i < 3; ++i) {
        // Copies the frame by value, so the later reload cannot change what was remembered.
        first.push_back(collection->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(i, 0))->frame);
    }
    EXPECT_DOUBLE_EQ(first[0].size.height, grid->videos[0]->heightRealForCell);
    // The same sum as for a fixed cell, with the measured line plus 0.5 in place of the 14 points.
    EXPECT_DOUBLE_EQ(first[0].size.height, kGridTestColumn + 20 + 8 + lineHeight() + 0.5 + 10);

    // The records change and the grid's flags too: the second pass keeps
    // every height the first one computed.
    for (const auto& item : grid->videos) {
        item->des = "另一段很长很长很长很长很长很长很长很长很长很长很长很长的描述";
        // If heights were computed again, 300 by 100 would shrink a cover to 178.5 / 3 = 59.5, so
        // a lost cache cannot go unnoticed.
        item->width = 300;
        item->height = 100;
    }
    // Turning measuring off would also change the description's height to 14 if the cached values
    // were ignored.
    grid->calculate = false;
    collection->reloadData();
    window->layoutIfNeeded();
    for (int64_t i = 0; i < 3; ++i) {
        EXPECT_EQ(collection->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(i, 0))->frame, first[i])
            << "item " << i;
    }
    auto cell = std::dynamic_pointer_cast<ZUVVideoCollectionCell>(
        collection->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0)));
    ASSERT_NE(cell, nullptr);
    // The cell, too, uses the cached 214.2 for its cover, not the record's new shape.
    EXPECT_NEAR(cell->imageView()->frame().size.height, kGridTestColumn * 1.2, 1e-4);
}

TEST_F(VideoGridCellTest, ACellShowsTheVideoAndItsMarks) {
    auto cell = ZUVVideoCollectionCell::create(CGRectMake(0, 0, kGridTestColumn, 260));
    cell->isCalculationHeight = true;
    auto item = video("看海");
    item->playCount = 123456;
    item->vipFlag = true;
    item->price = 30;
    cell->setItem(item);
    cell->layoutIfNeeded();

    EXPECT_EQ(cell->item(), item);
    EXPECT_EQ(cell->labelTitle()->text(), "小鱼");
    // Large counts are shown in units of 10,000 with two decimals: 123456 / 10000 = 12.3456,
    // rounded to 12.35.
    EXPECT_EQ(cell->labelNumberPlay()->text(), "12.35万");
    EXPECT_FALSE(cell->imageViewVip()->isHidden());
    EXPECT_FALSE(cell->imageViewPivraBi()->isHidden());
    EXPECT_EQ(cell->labelDesc()->text(), "看海");
    // Zero means no line limit on the label; the two-line cap comes from the height worked out for
    // the description.
    EXPECT_EQ(cell->labelDesc()->numberOfLines(), 0);
    // The record names no pictures, so both image views show their placeholders.
    EXPECT_EQ(cell->imageView()->image()->name(), "placeholder_viedo");
    EXPECT_EQ(cell->imageViewIcon()->image()->name(), "placeholder_person");

    // The cover, then the avatar over its edge, the row under it.
    EXPECT_EQ(cell->imageView()->frame(), CGRectMake(0, 0, kGridTestColumn, kGridTestColumn));
    // The avatar begins 10 points above the cover's lower edge and is 30 high, so it ends level
    // with the 20-point row.
    EXPECT_EQ(cell->imageViewIcon()->frame(), CGRectMake(5, kGridTestColumn - 10, 30, 30));
    CGRect count = cell->labelNumberPlay()->frame();
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(count), kGridTestColumn - 5);
    EXPECT_DOUBLE_EQ(count.origin.y, kGridTestColumn);
    // The row is laid out from the right: the count ends 5 from the edge, and the 7-point play
    // mark leaves 3 before it.
    EXPECT_EQ(cell->imageViewPlay()->frame(), CGRectMake(count.origin.x - 10, kGridTestColumn, 7, 20));
    // Starts at 5 + 30 + 5 = 40, clear of the avatar, and stops 3 points before the play mark, so
    // a long name gives way to the count.
    EXPECT_EQ(cell->labelTitle()->frame(), CGRectMake(40, kGridTestColumn, count.origin.x - 13 - 40, 20));
    EXPECT_DOUBLE_EQ(cell->labelDesc()->frame().origin.y, kGridTestColumn + 20 + 8);
    EXPECT_DOUBLE_EQ(cell->labelDesc()->frame().size.height, item->heightRealForDesc);

    // The coin mark shows for a price to pay and for a bought video.
    struct Case {
        int64_t price;
        bool shown;
    };
    for (const Case& c : {Case{0, false}, Case{-1, true}, Case{30, true}}) {
        auto priced = video("看海");
        priced->price = c.price;
        cell->setItem(priced);
        EXPECT_EQ(!cell->imageViewPivraBi()->isHidden(), c.shown) << "price " << c.price;
        // The first record in this cell had the VIP mark, so setItem has to hide marks as well as
        // show them; reused cells depend on this.
        EXPECT_TRUE(cell->imageViewVip()->isHidden());
    }

    // Anything but a video leaves the cell as it was.
    auto shown = cell->item();
    cell->setItem(NSObject::create());
    cell->setItem(nullptr);
    EXPECT_EQ(cell->item(), shown);
}

TEST_F(VideoGridCellTest, TheSelectionMarkFollowsTheSelectedState) {
    auto cell = ZUVVideoCollectionCell::create(CGRectMake(0, 0, kGridTestColumn, 260));
    EXPECT_TRUE(cell->selectImageView()->isHidden());
    cell->setSelected(true);
    // The state is expressed by swapping pictures: the unselected state has a picture of its own,
    // not an empty view.
    EXPECT_EQ(cell->selectImageView()->image()->name(), "select_image");
    cell->setSelected(false);
    EXPECT_EQ(cell->selectImageView()->image()->name(), "unSelect_image");
}

TEST_F(VideoGridCellTest, TappingTheUploaderReportsTheVideoWhenSomebodyListens) {
    auto window = UIWindow::create();
    window->makeKeyAndVisible();
    auto cell = ZUVVideoCollectionCell::create(CGRectMake(0, 0, kGridTestColumn, 260));
    // The cell needs a window for the finger's touches to reach it.
    window->addSubview(cell);
    auto item = video("看海");
    cell->setItem(item);
    window->layoutIfNeeded();
    Finger finger;

    // Nobody listens: nothing happens.
    finger.tap(cell->labelTitle());
    advance(1);

    std::vector<std::shared_ptr<ZUVViedoInfo>> reported;
    cell->blockPersonDidClick = [&](const std::shared_ptr<ZUVViedoInfo>& video) { reported.push_back(video); };
    finger.tap(cell->labelTitle());
    advance(1);
    finger.tap(cell->imageViewIcon());
    advance(1);
    // Stops before the indexing below if a report is missing. Exactly two also means that the tap
    // made before the block was set is not reported later.
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0], item);
    EXPECT_EQ(reported[1], item);
}

}  // namespace
