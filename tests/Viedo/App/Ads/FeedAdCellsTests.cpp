// The grid ad card and the row ad: their figures and layout on a 375-point
// screen, and closing a row ad in a real table.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "App/Ads/ZUVDbAdCloseInfo.h"
#include "App/Ads/ZUVFollowVideoAdinfoCell.h"
#include "App/Ads/ZUVResult+Ads.h"
#include "App/Ads/ZUVVideoAdinfoCollectionCell.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "FeedAdTest.h"
#include "Finger.h"
#include "NSParagraphStyle.h"
#include "TextAttributes.h"
#include "UITableView+TemplateLayoutCell.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"
#include "UIWindow.h"
#include "UsageAnalytics.h"

namespace {

constexpr double kColumn = 178.5;  // (375 - 18) / 2

// Frames the layout solver computes, to a thousandth of a point.
::testing::AssertionResult RectNear(CGRect actual, CGRect expected) {
    // Each row pairs an actual figure with its expected one. The first that differs too much ends
    // the check with both rectangles in the message.
    const double values[][2] = {{actual.origin.x, expected.origin.x},
                                {actual.origin.y, expected.origin.y},
                                {actual.size.width, expected.size.width},
                                {actual.size.height, expected.size.height}};
    for (const auto& pair : values)
        if (std::abs(pair[0] - pair[1]) > 1e-3)
            return ::testing::AssertionFailure()
                   << "(" << actual.origin.x << ", " << actual.origin.y << ", " << actual.size.width << ", "
                   << actual.size.height << ") is not (" << expected.origin.x << ", " << expected.origin.y << ", "
                   << expected.size.width << ", " << expected.size.height << ")";
    return ::testing::AssertionSuccess();
}

// Expected heights are built from the measured height of one character, so the tests follow the
// font's metrics instead of fixed numbers.
double lineHeight(double fontSize) { return NSString_Extension::sizeWithFont("字", MakeSystemFont(fontSize)).height; }

using FeedAdCardTest = FeedAdTest;

TEST_F(FeedAdCardTest, TheGridCardsHeightFollowsThePictureAndTheCaption) {
    auto tall = ad(1, ZUVAdAreaCategoryGrid, 0);
    // The caption is trimmed at both ends, and the bracketed code is a UTF-16 surrogate pair: d83d
    // de00 is U+1F600, the four UTF-8 bytes expected below.
    tall->title = "  新品[/d83dde00/]\n";
    tall->width_adinfo = 600;
    tall->height_adinfo = 900;
    // Measuring also writes to the record: the cleaned caption and the picture and caption heights
    // checked next are stored there, and the card's layout is later compared with them.
    double height = ZUVVideoAdinfoCollectionCell::heightCellForItem(tall);
    EXPECT_EQ(tall->textShowDesc, "新品\xF0\x9F\x98\x80");
    // By its own shape the picture would be 178.5 * 1.5 = 267.75 high. The limit on tall pictures
    // holds it to 178.5 / 0.72 = 247.92.
    EXPECT_NEAR(tall->heightRealForImage, 247.92, 0.01);
    EXPECT_DOUBLE_EQ(tall->heightRealForDesc, lineHeight(12) + 0.5);
    // From the top: the picture, 28 points to the caption, the caption itself, then 10 points
    // below it.
    EXPECT_DOUBLE_EQ(height, tall->heightRealForImage + 28 + lineHeight(12) + 0.5 + 10);

    // Wide and unmeasured pictures; a caption that wraps takes two lines
    // however long it is.
    struct Case {
        double width, height;
        std::string title;
        double picture, caption;
    };
    // One line gets 0.5 on top of its height, two lines get 2.5.
    const double twoLines = 2 * lineHeight(12) + 2.5;
    // The wide picture would be 89.25 high and is raised to 148.75, while the 4x4 one becomes a
    // square of the column's width.
    for (const Case& c : {Case{1000, 500, "一段很长很长很长很长很长很长很长很长很长很长很长很长的广告语", kColumn * 0.8333333, twoLines},
                          Case{4, 4, std::string(400, 'x'), kColumn, twoLines}}) {
        auto item = ad(2, ZUVAdAreaCategoryGrid, 0);
        item->title = c.title;
        item->width_adinfo = c.width;
        item->height_adinfo = c.height;
        ZUVVideoAdinfoCollectionCell::configItem(item);
        EXPECT_NEAR(item->heightRealForImage, c.picture, 1e-4) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(item->heightRealForDesc, c.caption);
    }

    // Figures already on the record are used as they are.
    auto cached = ad(3, ZUVAdAreaCategoryGrid, 0);
    cached->heightRealForCell = 300;
    EXPECT_EQ(ZUVVideoAdinfoCollectionCell::heightCellForItem(cached), 300);
    // A null item has height 0.
    EXPECT_EQ(ZUVVideoAdinfoCollectionCell::heightCellForItem(nullptr), 0);
}

TEST_F(FeedAdCardTest, TheGridCardShowsTheAdUnderItsPicture) {
    auto item = ad(4, ZUVAdAreaCategoryGrid, 0);
    item->nick = "某品牌";
    item->title = "好物推荐";
    item->width_adinfo = 600;
    item->height_adinfo = 900;
    // Measure first: the cell is created with this height, and the expected frames use the picture
    // and caption heights the call leaves on the record.
    double height = ZUVVideoAdinfoCollectionCell::heightCellForItem(item);
    auto cell = ZUVVideoAdinfoCollectionCell::create(CGRectMake(0, 0, kColumn, height));
    cell->setAdInfo(item);
    // An object of another type must leave the ad set before in place, as the next check on
    // adInfo() confirms.
    cell->setAdInfo(NSObject::create());  // ignored
    cell->layoutIfNeeded();

    EXPECT_EQ(cell->adInfo(), item);
    EXPECT_EQ(cell->labelTitle()->text(), "某品牌");
    EXPECT_EQ(cell->labelDesc()->text(), "好物推荐");
    EXPECT_EQ(cell->imageViewTuiguang()->image()->name(), "tuiguang_cell");
    double picture = item->heightRealForImage;
    EXPECT_TRUE(RectNear(cell->imageView()->frame(), CGRectMake(0, 0, kColumn, picture)));
    // The icon starts 10 points above the picture's lower edge, so it overlaps the picture by a
    // third of its height.
    EXPECT_TRUE(RectNear(cell->imageViewIcon()->frame(), CGRectMake(5, picture - 10, 30, 30)));
    EXPECT_TRUE(RectNear(cell->imageViewTuiguang()->frame(), CGRectMake(kColumn - 28, picture + 4, 23, 14)));
    // The name takes what is left between the icon and the mark: 178.5 - 28 - 10 - 40 = 100.5
    // points.
    EXPECT_TRUE(RectNear(cell->labelTitle()->frame(), CGRectMake(40, picture + 1, kColumn - 28 - 10 - 40, 20)));
    EXPECT_TRUE(
        RectNear(cell->labelDesc()->frame(), CGRectMake(10, picture + 28, kColumn - 20, item->heightRealForDesc)));
    // Ties the two calculations together: the laid-out caption plus its lower margin must end
    // exactly at the height measured beforehand. A margin changed in only one of them fails here.
    EXPECT_NEAR(CGRectGetMaxY(cell->labelDesc()->frame()) + 10, height, 1e-3);
}

// A row feed as the hosts build it: ad rows measured on a template cell,
// and a closed ad's row removed from the list and the table.
class AdRowHost : public UITableViewDataSource, public UITableViewDelegate {
public:
    // Registration and height measurement both use this identifier, so the template cell is of the
    // same class as the visible rows.
    static std::string identifier() { return ZUVBaseCell::cellBaseIdentifier<ZUVFollowVideoAdinfoCell>(); }

    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) override {
        return static_cast<int64_t>(rows.size());
    }
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override {
        auto cell = ZUVBaseCell::cellFromTableView<ZUVFollowVideoAdinfoCell>(tableView);
        cell->setAdinfo(rows[static_cast<size_t>(indexPath.row)]);
        std::weak_ptr<UITableView> weakTable = tableView;
        // The table is captured weakly because it holds the cells, which hold this closure; a
        // strong reference would form a cycle. The host is captured as a plain pointer, so it must
        // outlive the cells that can still be closed.
        cell->closeAdShowStatus([this, weakTable](const std::shared_ptr<ZUVAdInfo>& closed) {
            // The row is looked up by object when the ad is closed. An index kept from the time
            // the cell was built would be wrong once an earlier row has gone.
            for (size_t row = 0; row < rows.size(); ++row) {
                if (rows[row] != closed) continue;
                // The list shrinks before the table is told, because a table view expects its data
                // source to report the new row count when rows are deleted.
                rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(row));
                if (auto table = weakTable.lock())
                    table->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(static_cast<int64_t>(row), 0)},
                                                  UITableViewRowAnimationNone);
                return;
            }
        });
        return cell;
    }
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override {
        auto item = rows[static_cast<size_t>(indexPath.row)];
        // The template cell is filled by the same setAdinfo as the visible one, so the measured
        // height and the displayed row come from the same content.
        return UITableView_TemplateLayoutCell::heightForCellWithIdentifier(
            tableView, identifier(), [item](const UITableViewCellPtr& cell) {
                std::static_pointer_cast<ZUVFollowVideoAdinfoCell>(cell)->setAdinfo(item);
            });
    }
    bool implementsHeightForRowAtIndexPath() const override { return true; }

    std::vector<std::shared_ptr<ZUVAdInfo>> rows;
};

// Puts the row feed in a real window, so taps, layout and row removal go through the table. Tests
// fill host->rows, then call reloadData and layoutIfNeeded before asking for a row.
class FeedAdRowTest : public FeedAdTest {
protected:
    void SetUp() override {
        FeedAdTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        table = UITableView::create(window->bounds());
        table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
        table->registerClassForCellReuseIdentifier<ZUVFollowVideoAdinfoCell>(AdRowHost::identifier());
        host = std::make_shared<AdRowHost>();
        table->setDataSource(host);
        table->setDelegate(host);
        window->addSubview(table);
    }

    // Gives null when the table has no visible cell at that index or the cell is of another class,
    // which is why callers assert the result first.
    std::shared_ptr<ZUVFollowVideoAdinfoCell> row(int64_t index) {
        return std::dynamic_pointer_cast<ZUVFollowVideoAdinfoCell>(
            table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0)));
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UITableView> table;
    std::shared_ptr<AdRowHost> host;
    Finger finger;
};

TEST_F(FeedAdRowTest, TheRowIsAsHighAsTheScreenPlusItsTextAndSpacesLongTextsByOnePoint) {
    auto shortAd = ad(5, ZUVAdAreaFollowVideos, 0);
    shortAd->nick = "某品牌";
    shortAd->title = " 一行字 ";
    auto longAd = ad(6, ZUVAdAreaFollowVideos, 0);
    // One unbroken word of 300 letters, so the label has to break inside it to wrap.
    longAd->title = std::string(300, 'x');
    host->rows = {shortAd, longAd};
    table->reloadData();
    window->layoutIfNeeded();

    auto first = row(0);
    ASSERT_TRUE(first);
    first->layoutIfNeeded();
    EXPECT_EQ(first->labelName()->text(), "某品牌");
    EXPECT_EQ(first->labelAdDesc()->text(), "一行字");
    EXPECT_EQ(first->imageViewIcon()->frame(), CGRectMake(10, 15, 30, 30));
    EXPECT_DOUBLE_EQ(first->labelName()->frame().origin.x, 48);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(first->buttonTuiGuang()->frame()), 365);
    // The mark begins exactly where the name ends, with no gap between them.
    EXPECT_DOUBLE_EQ(first->buttonTuiGuang()->frame().origin.x, CGRectGetMaxX(first->labelName()->frame()));
    EXPECT_EQ(first->buttonCancleAdShow()->frame(), CGRectMake(245, 50, 120, 44));
    // The close button has its full frame from the start and is hidden by its alpha alone.
    EXPECT_EQ(first->buttonCancleAdShow()->alpha(), 0);
    EXPECT_EQ(first->imageViewAd()->frame(), CGRectMake(0, 60, 375, 375));
    EXPECT_EQ(first->imageViewAd()->image()->name(), "placeholder_viedo");
    CGRect text = first->labelAdDesc()->frame();
    // The text starts 15 points below the picture: 60 + 375 + 15 = 450.
    EXPECT_EQ(text.origin, CGPointMake(10, 450));
    EXPECT_DOUBLE_EQ(text.size.height, lineHeight(15));
    // The fixed 110 points are the 60 above the picture, the 15 between picture and text, and 35
    // below the text.
    EXPECT_DOUBLE_EQ(first->frame().size.height, 375 + lineHeight(15) + 110);
    EXPECT_DOUBLE_EQ(CGRectGetMaxY(first->bottomView()->frame()), first->contentView()->bounds().size.height);

    auto paragraphOf = [](const std::shared_ptr<ZUVFollowVideoAdinfoCell>& cell) {
        auto style = cell->labelAdDesc()->attributedText()->attributeAtIndex(NSParagraphStyleAttributeName, 0);
        return style.objectAs<NSParagraphStyle>();
    };
    EXPECT_EQ(paragraphOf(first)->lineSpacing, 0);
    auto second = row(1);
    ASSERT_TRUE(second);
    // The wrapped text gets one point between its lines; the single line above gets none.
    EXPECT_EQ(paragraphOf(second)->lineSpacing, 1);
    second->layoutIfNeeded();
    double wrapped = second->labelAdDesc()->frame().size.height;
    // Unlike the grid card's caption, the row's text is not cut to two lines, and the row grows
    // with it.
    EXPECT_GT(wrapped, 3 * lineHeight(15));
    EXPECT_DOUBLE_EQ(second->frame().size.height, 375 + wrapped + 110);
}

TEST_F(FeedAdRowTest, TheMarkTogglesTheCloseButtonAndAClosedAdLeavesForGood) {
    host->rows = {ad(7, ZUVAdAreaFollowVideos, 70), ad(8, ZUVAdAreaFollowVideos, 80)};
    table->reloadData();
    window->layoutIfNeeded();
    auto cell = row(0);
    ASSERT_TRUE(cell);
    finger.tap(cell->buttonTuiGuang());
    // The alpha changes in an animation, so the clock moves by its full duration before the value
    // is read.
    advance(ZUVFollowVideoAdinfoCell::kMarkAnimationDuration);
    EXPECT_EQ(cell->buttonCancleAdShow()->alpha(), 1);
    finger.tap(cell->buttonTuiGuang());
    advance(ZUVFollowVideoAdinfoCell::kMarkAnimationDuration);
    EXPECT_EQ(cell->buttonCancleAdShow()->alpha(), 0);

    // A row reused for another ad starts with the button hidden.
    finger.tap(cell->buttonTuiGuang());
    advance(ZUVFollowVideoAdinfoCell::kMarkAnimationDuration);
    // The button is left visible on purpose, so the zero below can come only from setting a new
    // ad.
    cell->setAdinfo(ad(9, ZUVAdAreaFollowVideos, 0));
    EXPECT_EQ(cell->buttonCancleAdShow()->alpha(), 0);
    // Puts the row's own ad back. The close handler finds the row by object, so closing ad 9 would
    // remove nothing from the list.
    cell->setAdinfo(host->rows[0]);

    finger.tap(cell->buttonTuiGuang());
    // The button must be visible before it is tapped, since a view with zero alpha receives no
    // touches.
    advance(ZUVFollowVideoAdinfoCell::kMarkAnimationDuration);
    finger.tap(cell->buttonCancleAdShow());
    runUntilIdle();
    ASSERT_EQ(host->rows.size(), 1u);
    EXPECT_EQ(host->rows[0]->adid, 8u);
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    auto closed = statisticsQueries();
    // Exactly one report: the four taps on the mark sent nothing, only the close did.
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(queryValue(closed[0], "e"), "e3024");
    // The value is the id of the closed ad.
    EXPECT_EQ(queryValue(closed[0], "v"), "7");
    EXPECT_EQ(queryValue(closed[0], "pos"), "6");
    ASSERT_EQ(UsageAnalytics::shared()->events().size(), 1u);
    EXPECT_EQ(UsageAnalytics::shared()->events()[0].eventId, "UMe3024");
    EXPECT_EQ(UsageAnalytics::shared()->events()[0].label, "广告_关注人视频列表");

    // A later page of the same feed leaves the closed ad out.
    auto mixed = ZUVResult_Ads::getDataForAdinfoFromListSource(
        {video(70), video(80)}, ZUVAdAreaFollowVideos, {ad(7, ZUVAdAreaFollowVideos, 70), ad(8, ZUVAdAreaFollowVideos, 80)});
    // Ad 7 is a new object here, so it is left out by what was remembered at closing and not by
    // the host's list. Ad 8 is tied to video 80 and follows it.
    EXPECT_EQ(names(mixed), (Names{"v70", "v80", "ad8"}));
}

}  // namespace
