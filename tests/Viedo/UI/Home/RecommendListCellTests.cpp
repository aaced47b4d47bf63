// The recommend page's video card on 375- and 414-point screens: its size
// and layout, the two-line description, the marks and the play count, the
// promoted-item layout and its reuse, and taps on the uploader.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "App/Ads/ZUVAdInfo.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "Finger.h"
#include "RecommendCellTest.h"
#include "UI/Home/Recommend/ZUVRecommendListCell.h"

namespace {

// Puts a single card on the screen that the base fixture provides. Each test sets records on the
// card, then reads frames, texts and hidden flags, or sends touches.
class RecommendListCellTest : public RecommendCellTest {
protected:
    // The size is asked of the class at the moment of the call, so a test that changes the screen
    // must do so before it calls this. The card starts 6 points from the left edge, and touch
    // points have to add that offset.
    std::shared_ptr<ZUVRecommendListCell> showCard() {
        auto cell = ZUVRecommendListCell::create();
        show(cell, CGRectMake(6, 0, ZUVRecommendListCell::widthForCell(), ZUVRecommendListCell::heightForCell()));
        return cell;
    }
    static std::shared_ptr<ZUVViedoInfo> video(int64_t playCount, const std::string& description) {
        auto item = ZUVViedoInfo::create();
        item->vid = 3001;
        item->userNick = "小鱼";
        item->playCount = playCount;
        item->des = description;
        return item;
    }
    // Measured with the text engine in use instead of written as a number, so the expected height
    // of the description follows the font.
    static double lineHeight() { return NSString_Extension::sizeWithFont("字", MakeSystemFont(12)).height; }
};

TEST_F(RecommendListCellTest, SizeLayoutAndTruncationOnBothPhoneWidths) {
    const std::string longText = "一段很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长"
                                 "很长很长很长很长很长很长很长的描述";
    // A 375-point screen gives cards of (375 - 18) / 2 = 178.5 by 245.5 points, a 414-point screen
    // 198 by 265.
    for (double screen : {375.0, 414.0}) {
        SCOPED_TRACE(screen);
        useScreen(screen, screen == 375 ? 667 : 736);
        double width = (screen - 18) / 2;
        EXPECT_DOUBLE_EQ(ZUVRecommendListCell::widthForCell(), width);
        EXPECT_DOUBLE_EQ(ZUVRecommendListCell::heightForCell(), width + 67);

        auto cell = showCard();
        cell->setItem(video(12345, longText));
        // The frames below depend on the texts just set, so the layout has to run before they are
        // read.
        window->layoutIfNeeded();
        const UIViewPtr& content = cell->contentView();
        EXPECT_TRUE(RectNear(frameIn(cell->imageView, content), CGRectMake(0, 0, width, width)));
        EXPECT_TRUE(RectNear(frameIn(cell->imageViewIcon, content), CGRectMake(5, width - 10, 30, 30)));

        // The play count hugs the right edge, as wide as its text and a point.
        std::string count = "1.23万";
        double countWidth = NSString_Extension::sizeWithFont(count, MakeSystemFont(11)).width + 1;
        EXPECT_EQ(cell->labelNumberPlay->text(), count);
        EXPECT_TRUE(RectNear(frameIn(cell->labelNumberPlay, content),
                             CGRectMake(width - 5 - countWidth, width, countWidth, 20)));
        // The icon is 7 points wide and ends 3 points before the count, so a longer count pushes
        // it left and shortens the name, which ends 10 points before the icon.
        CGRect icon = frameIn(cell->imageViewPlay, content);
        EXPECT_TRUE(RectNear(icon, CGRectMake(width - 5 - countWidth - 3 - 7, width + 6, 7, 8)));
        EXPECT_TRUE(RectNear(frameIn(cell->labelTitle, content), CGRectMake(40, width, icon.origin.x - 10 - 40, 20)));

        // Two lines at most, cut with an ellipsis.
        CGRect description = frameIn(cell->labelDesc, content);
        EXPECT_NEAR(description.origin.x, 10, 1e-3);
        EXPECT_NEAR(description.size.width, width - 20, 1e-3);
        EXPECT_NEAR(description.origin.y, width + 28, 1e-3);
        // Two measured lines plus 2 points; the half-point tolerance leaves room for rounding.
        EXPECT_NEAR(description.size.height, 2 * lineHeight() + 2, 0.5);
        EXPECT_LE(CGRectGetMaxY(description), ZUVRecommendListCell::heightForCell());
        auto layout = cell->labelDesc->textLayout();
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->lines().size(), 2u);
        EXPECT_TRUE(layout->isTruncated());
    }
}

TEST_F(RecommendListCellTest, MarksPlayCountsAndTheDescriptionOfAVideo) {
    auto cell = showCard();
    struct Case {
        int64_t price;
        bool vip;
        int64_t playCount;
        const char* countText;
    };
    // 10000 is still written out and 10001 is past the limit: 1.0001 with two decimals reads
    // 1.00万. The negative price shows that the coin mark depends on the price being other than
    // zero, not on its being positive.
    for (const Case& c : {Case{0, false, 10000, "10000"}, Case{5, true, 10001, "1.00万"},
                          Case{-5, false, 0, "0"}}) {
        SCOPED_TRACE(c.countText);
        // The text carries blanks and a line break to trim, and an emoji as the hex of its two
        // UTF-16 halves: d83d and de00 combine to U+1F600, which is F0 9F 98 80 in UTF-8.
        auto item = video(c.playCount, "  看海[/d83dde00/]\n");
        item->price = c.price;
        item->vipFlag = c.vip;
        // One card takes all three records in turn, so each call must also take back the marks
        // that the record before it had switched on.
        cell->setItem(item);
        // Paid and bought videos carry the coin mark.
        EXPECT_EQ(cell->imageViewPivraBi()->isHidden(), c.price == 0);
        EXPECT_EQ(cell->imageViewVip()->isHidden(), !c.vip);
        EXPECT_EQ(cell->labelNumberPlay->text(), c.countText);
        EXPECT_EQ(cell->labelTitle->text(), "小鱼");
        EXPECT_EQ(cell->labelDesc->text(), "看海\xF0\x9F\x98\x80");
    }

    // With showDescOP a video with a title is described by it.
    auto titled = video(1, "描述");
    titled->descriptionOP = "标题";
    cell->setItem(titled);
    EXPECT_EQ(cell->labelDesc->text(), "描述");
    cell->showDescOP = true;
    // The record is set again after the flag changes, so the test does not rely on the flag alone
    // to redraw the text.
    cell->setItem(titled);
    EXPECT_EQ(cell->labelDesc->text(), "标题");

    // Anything but a video record leaves the card as it was.
    cell->setItem(ZUVAdInfo::create());
    cell->setItem(nullptr);
    // Compares pointers: the card must still hold this very record after both calls.
    EXPECT_EQ(cell->item(), titled);
}

TEST_F(RecommendListCellTest, APromotedItemReplacesTheMarksAndTheCountWithItsBadge) {
    auto cell = showCard();
    auto paid = video(20, "视频");
    paid->price = 3;
    paid->vipFlag = true;
    cell->setIsShowAdInfo(false);
    cell->setItem(paid);
    // Without a visible mark here, the hidden checks after the switch would prove nothing.
    ASSERT_FALSE(cell->imageViewPivraBi()->isHidden());

    // The card is reused for an ad.
    auto ad = ZUVAdInfo::create();
    ad->nick = "<null>";
    ad->title = "  新品上市 ";
    cell->setAdInfo(ad);
    cell->setIsShowAdInfo(true);
    window->layoutIfNeeded();
    EXPECT_TRUE(cell->imageViewPivraBi()->isHidden());
    EXPECT_TRUE(cell->imageViewVip()->isHidden());
    EXPECT_TRUE(cell->labelNumberPlay->isHidden());
    EXPECT_TRUE(cell->imageViewPlay->isHidden());
    EXPECT_FALSE(cell->imageViewTuiguang->isHidden());
    EXPECT_EQ(cell->labelTitle->text(), "");
    EXPECT_EQ(cell->labelDesc->text(), "新品上市");
    // The card holds the video and the ad side by side, and the flag picks which of them is laid
    // out.
    EXPECT_EQ(cell->item(), paid) << "the video stays";
    EXPECT_EQ(cell->adInfo(), ad);

    // The name now ends 10 points before the badge, which sits on the
    // count's row.
    const UIViewPtr& content = cell->contentView();
    double width = ZUVRecommendListCell::widthForCell();
    CGRect badge = frameIn(cell->imageViewTuiguang, content);
    // On a card 178.5 points wide the badge starts at 178.5 - 5 - 23 = 150.5, so the name has to
    // end at 140.5.
    EXPECT_TRUE(RectNear(badge, CGRectMake(width - 5 - 23, width + 3, 23, 14)));
    EXPECT_NEAR(CGRectGetMaxX(frameIn(cell->labelTitle, content)), badge.origin.x - 10, 1e-3);

    // And back to the video layout.
    cell->setIsShowAdInfo(false);
    cell->setItem(paid);
    window->layoutIfNeeded();
    EXPECT_TRUE(cell->imageViewTuiguang->isHidden());
    EXPECT_FALSE(cell->labelNumberPlay->isHidden());
    // The right edge of the name has to be tied to the play icon again; left at the badge, it
    // would ignore the width of the count.
    EXPECT_NEAR(CGRectGetMaxX(frameIn(cell->labelTitle, content)),
                frameIn(cell->imageViewPlay, content).origin.x - 10, 1e-3);
}

TEST_F(RecommendListCellTest, TapsOnTheAvatarAndTheNameReportTheVideo) {
    auto cell = showCard();
    auto item = video(1, "视频");
    cell->setItem(item);
    std::vector<std::shared_ptr<ZUVViedoInfo>> reported;
    cell->blockPersonDidClick = [&](const std::shared_ptr<ZUVViedoInfo>& video) { reported.push_back(video); };

    Finger finger;
    double width = ZUVRecommendListCell::widthForCell();
    // The avatar covers x 5 to 35 and y width - 10 to width + 20 within the card, so this is its
    // centre. The name starts at x 40, which puts the next tap on it.
    finger.tap(CGPointMake(6 + 20, width + 5));   // the avatar
    finger.tap(CGPointMake(6 + 60, width + 10));  // the name
    finger.tap(CGPointMake(6 + 60, 40));          // the cover: the collection's own selection
    runUntilIdle();
    // Three taps and two reports: the one on the cover must not reach the block.
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0], item);
    EXPECT_EQ(reported[1], item);

    // The page switches the avatar off for a promoted item.
    cell->imageViewIcon->setUserInteractionEnabled(false);
    finger.tap(CGPointMake(6 + 20, width + 5));
    runUntilIdle();
    // The tap on the disabled avatar must not be passed on to the name's handler either.
    EXPECT_EQ(reported.size(), 2u);
}

}  // namespace
