// The centre header's height, name row, stretch and badge tap, and the
// row model and row cell of my centre.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "../Account/LoginServiceTestFixture.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "NSAttributedString.h"
#include "NSParagraphStyle.h"
#include "UI/PersonalCenter/Model/ZUVMycenterItem.h"
#include "UI/PersonalCenter/Views/ZUVPersonalBasicCell.h"
#include "UI/PersonalCenter/Views/ZUVPersonalHeaderView.h"
#include "UIScreen.h"

namespace {

// Builds headers without a controller: a person goes in through setInfoShow, and the tests read
// back heights and frames. The expected values come from the screen's width and a separate
// measurement of the signature, so they hold for whatever font metrics are in use.
class PersonalHeaderViewTest : public LoginServiceTestFixture {
protected:
    static double width() { return UIScreen::mainScreen()->bounds().size.width; }

    // The height is the one the header has without a signature; the tests call it the origin. The
    // flag makes it another user's centre.
    static std::shared_ptr<ZUVPersonalHeaderView> header(double height, bool other) {
        return ZUVPersonalHeaderView::create(CGSizeMake(width(), height), nullptr, 80, other);
    }

    static std::shared_ptr<ZUVPersonInfo> signing(const std::string& sign) {
        auto person = ZUVPersonInfo::create();
        person->sign = sign;
        return person;
    }

    // The signature's full height as the header measures it, open.
    static double fullHeight(const std::string& text) {
        // Font, line spacing, alignment and the width less 30 must stay equal to the header's own,
        // or the open heights expected below will differ from it.
        auto style = NSParagraphStyle::create();
        style->lineSpacing = 1;
        style->alignment = NSTextAlignmentCenter;
        auto attributed = NSAttributedString::create(
            text, {{NSFontAttributeName, Value(MakeSystemFont(14))}, {NSParagraphStyleAttributeName, Value(style)}});
        // The height limit is far beyond any text used here, so the text is wrapped by width and
        // never cut.
        return attributed->boundingRectWithSize(CGSizeMake(width() - 30, 1e7), NSStringDrawingUsesLineFragmentOrigin)
            .size.height;
    }
};

TEST_F(PersonalHeaderViewTest, TheHeightFollowsTheSignatureFoldedAndOpen) {
    const std::string threeLines(200, 'w');
    // Guards the input: were the text to fit in fewer lines, the open case below would prove
    // little.
    ASSERT_GT(fullHeight(threeLines), 40) << "the text needs three lines";
    for (double origin : {224.0, 250.0}) {
        SCOPED_TRACE(origin);
        auto view = header(origin, origin == 250);
        // Nothing, white space alone and the literal text <null> all count as no signature and add
        // no height.
        for (const char* blank : {"", " \n\t ", "<null>"}) {
            view->setInfoShow(signing(blank));
            EXPECT_EQ(view->heightForHeader(), origin) << "[" << blank << "]";
        }

        view->setInfoShow(signing("  短短一行  "));
        // A folded signature adds 25 points of spacing and a 20 point line, so 224 becomes 269.
        EXPECT_EQ(view->heightForHeader(), origin + 45);
        EXPECT_FALSE(view->labelSign()->isUserInteractionEnabled()) << "one line has nothing to open";

        view->setInfoShow(signing(threeLines));
        EXPECT_EQ(view->heightForHeader(), origin + 45);
        EXPECT_TRUE(view->labelSign()->isUserInteractionEnabled());
        EXPECT_EQ(view->labelSign()->frame().size.height, 20);
        view->setOpenSign(true);
        // Opening replaces the 20 point line with the full height rounded up. A text measuring
        // 50.4 would give 224 + 25 + 51 = 300.
        EXPECT_EQ(view->heightForHeader(), origin + 25 + std::ceil(fullHeight(threeLines)));
        EXPECT_EQ(view->heightAllheader(), view->heightForHeader());
        // Still tappable when open, so that it can be folded again.
        EXPECT_TRUE(view->labelSign()->isUserInteractionEnabled());
        CGRect detail = view->detailLabel()->frame();
        EXPECT_EQ(view->labelSign()->frame().origin.y, CGRectGetMaxY(detail) + 15);
    }
}

TEST_F(PersonalHeaderViewTest, AHugeSignatureIsCutBeforeItIsMeasured) {
    auto view = header(224, false);
    // A signature of 1,048,576 characters. Folded it costs the usual 45 points; opened, its height
    // equals that of its first kSignatureLimit characters.
    view->setInfoShow(signing(std::string(1 << 20, 'x')));
    EXPECT_EQ(view->heightForHeader(), 224 + 45) << "folded to its first line";
    view->setOpenSign(true);
    double open = view->heightForHeader();
    EXPECT_EQ(open, 224 + 25 + std::ceil(fullHeight(std::string(ZUVPersonalHeaderView::kSignatureLimit, 'x'))));
}

TEST_F(PersonalHeaderViewTest, TheNicknameMovesLeftSoThatNameAndBadgesStayCentred) {
    auto badge = UIImage::imageNamed("icon_VIP1");
    auto gender = UIImage::imageNamed("gender_male");
    // A missing image would be null, and the cases with badges would then quietly measure as cases
    // without.
    ASSERT_TRUE(badge && gender);
    struct Case {
        bool level, gender;
        double shift, badgeWidth;
    };
    // The shift is half the room taken to the right of the name. The level badge takes a gap of 3
    // and its width of 39, so 42 / 2 = 21; gender alone takes 21, giving 10.5; both take 60,
    // giving 30.
    for (const Case& c : {Case{false, true, 10.5, 0}, Case{true, true, 30, 39}, Case{true, false, 21, 39},
                          Case{false, false, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.level << c.gender);
        auto view = header(224, false);
        view->nickName()->setText("某人");
        view->setImageUserVip(c.level ? badge : nullptr);
        view->setGenderImage(c.gender ? gender : nullptr);
        view->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(CGRectGetMidX(view->nickName()->frame()), width() / 2 - c.shift);
        EXPECT_EQ(view->imageViewUserVIP()->frame().size.width, c.badgeWidth);
        // The gap of 3 stays even when the badge has shrunk to zero width.
        EXPECT_DOUBLE_EQ(view->imageViewUserVIP()->frame().origin.x, CGRectGetMaxX(view->nickName()->frame()) + 3);
    }
}

TEST_F(PersonalHeaderViewTest, OnlyAPersonOrNothingReplacesThePersonShown) {
    auto view = header(250, true);
    auto person = ZUVPersonInfo::create();
    // Enough growth for a level badge, so that its loss can be seen when the person is cleared.
    person->growValue = 100000;
    view->setInfoShow(person);
    ASSERT_TRUE(view->imageUserVip());
    // A row model is no person, so it is ignored and the earlier person stays, while null below
    // clears person and badge.
    view->setInfoShow(ZUVMycenterItem::itemWithType(0));
    EXPECT_EQ(view->infoShow(), person);
    EXPECT_TRUE(view->imageUserVip());
    view->setInfoShow(nullptr);
    EXPECT_FALSE(view->infoShow());
    EXPECT_FALSE(view->imageUserVip());
    EXPECT_TRUE(view->fansFollowLabel()) << "another user's centre has the fans line";
    EXPECT_FALSE(header(224, false)->fansFollowLabel());
}

TEST_F(PersonalHeaderViewTest, APullStretchesTheBandAboveTheHeader) {
    auto view = header(224, false);
    EXPECT_EQ(view->backScrollView()->frame(), CGRectMake(0, 0, width(), 200));
    EXPECT_EQ(view->backImageView()->frame().size.height, 280);
    view->headerViewForScrollViewOffset(CGPointMake(0, -100));
    // The band moves up by the pull and grows by as much, 200 + 100 = 300, so its lower edge stays
    // at 200. Clipping must be off, or the part above the header would be cut away.
    EXPECT_EQ(view->backScrollView()->frame(), CGRectMake(0, -100, width(), 300));
    EXPECT_FALSE(view->clipsToBounds());
    // This pull makes the band 500 tall, while the image takes 300, the band's height from the
    // pull before. The push up that follows leaves the 500 in place.
    view->headerViewForScrollViewOffset(CGPointMake(0, -300));
    EXPECT_EQ(view->backImageView()->frame().size.height, 300) << "at least the band as it was before";
    view->headerViewForScrollViewOffset(CGPointMake(0, 50));
    EXPECT_EQ(view->backScrollView()->frame().size.height, 500) << "a push up leaves the band";
}

TEST_F(PersonalHeaderViewTest, TheLevelBadgeTapIsRecorded) {
    auto view = header(224, false);
    view->tapVipBadge();
    runUntilIdle();
    auto taps = statisticsQueries();
    // The tap is searched for among the recorded statistics, so its position among them does not
    // matter.
    bool recorded = false;
    for (const auto& query : taps)
        recorded |= queryValue(query, "e") == "e3001" && queryValue(query, "pos") == "A05:111";
    EXPECT_TRUE(recorded);
}

TEST_F(PersonalHeaderViewTest, RowModelTypesTitlesAndSignIn) {
    auto coins = ZUVMycenterItem::itemWithType(1);
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->title, "Pivra币");
    EXPECT_EQ(coins->iconName, "pivra_coin_big");
    EXPECT_EQ(coins->itemType, 1);
    ASSERT_TRUE(ZUVMycenterItem::itemWithType(10));
    EXPECT_EQ(ZUVMycenterItem::itemWithType(10)->title, "设置");
    for (int64_t none : {8, 9, 11, -1}) EXPECT_FALSE(ZUVMycenterItem::itemWithType(none)) << none;
    // Indexed by type from 0 to 10. Types 8 and 9 have an answer here although itemWithType gives
    // no row for them.
    const bool expected[] = {true, true, false, false, true, true, false, false, true, true, false};
    for (int64_t type = 0; type <= 10; ++type) EXPECT_EQ(ZUVMycenterItem::isNeedLoginByType(type), expected[type]) << type;
    // 64 and -64 matter because hardware that takes a shift count modulo 64 would land on bit 0,
    // and type 0 is true; an unchecked shift could answer true for them.
    for (int64_t outside : {11, -1, 64, -64}) EXPECT_FALSE(ZUVMycenterItem::isNeedLoginByType(outside)) << outside;
}

TEST_F(PersonalHeaderViewTest, RowCellAReusedCellHidesTheDownloadMarks) {
    auto cell = ZUVPersonalBasicCell::cellWithTableView(nullptr);
    ASSERT_TRUE(cell && cell->downloadingIndicator() && cell->dotView());
    EXPECT_EQ(cell->reuseIdentifier(), "PersonalBasicCell");
    EXPECT_EQ(ZUVPersonalBasicCell::heightForCell(), 48);
    // The marks are switched on first, so that prepareForReuse has something to undo. The label
    // goes back to a single space, not to an empty text.
    cell->downloadingIndicator()->setHidden(false);
    cell->dotView()->setHidden(false);
    cell->accessoryLabel()->setText("正在缓冲      ");
    cell->prepareForReuse();
    EXPECT_TRUE(cell->downloadingIndicator()->isHidden());
    EXPECT_TRUE(cell->dotView()->isHidden());
    EXPECT_EQ(cell->accessoryLabel()->text(), " ");
}

}  // namespace
