// The feed row's look: its height and frames on a 375-point screen, what
// setItem shows, the rank badge, the card style and the status redraws.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataCenter/Helpers/UIColor+Extend.h"
#include "FeedRowTest.h"
#include "NSAttributedString.h"
#include "NSParagraphStyle.h"
#include "TextAttributes.h"
#include "UI/Feed/ZUVViedoActionView.h"
#include "UI/Player/Foot/ZUVButtonView.h"
#include "UI/Player/Info/ZUVCollectionVideoView.h"
#include "UI/Player/Info/ZUVViedoPersonInfoView.h"
#include "UIImage.h"
#include "UITableView+TemplateLayoutCell.h"

namespace {

// Fills the row, sizes it and compares its frames and labels with figures for a width of 375
// points. Tests that check frames call setItem, give the row a height, usually from
// measuredHeight, and then run layOut; before that the frames are out of date. Tests of texts,
// images and hidden flags need just setItem, which updates those at once.
class FollowViedoCellLayoutTest : public FeedRowTest {
protected:
    // The row's height as a list measures it: a template row of the class.
    double measuredHeight(const std::shared_ptr<ZUVViedoInfo>& shown) {
        auto table = UITableView::create(CGRectMake(0, 0, 375, 667));
        table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);  // the row draws its own strip
        table->registerClassForCellReuseIdentifier<ZUVFollowViedoCell>(
            ZUVBaseCell::cellBaseIdentifier<ZUVFollowViedoCell>());
        // The helper makes a cell for the identifier and has the block fill it before measuring.
        // The class must be registered first, as the block uses the cast cell without a check.
        return UITableView_TemplateLayoutCell::heightForCellWithIdentifier(
            table, ZUVBaseCell::cellBaseIdentifier<ZUVFollowViedoCell>(), [&](const UITableViewCellPtr& cell) {
                std::dynamic_pointer_cast<ZUVFollowViedoCell>(cell)->setItem(shown);
            });
    }

    // Gives -1 when there is no text or no paragraph style, which cannot be taken for a real
    // spacing of 0.
    double lineSpacing() const {
        auto text = row->labelDescViedo()->attributedText();
        if (!text || text->length() == 0) return -1;
        auto style = TextAttributes::paragraphStyle(text->attributesAtIndex(0));
        return style ? style->lineSpacing : -1;
    }

    // A cell sizes its content view in its own layoutSubviews, after the
    // window's constraints were solved for that pass; the next pass solves
    // the row's content at the new size, as the app's next frame does.
    void layOut() {
        window->layoutIfNeeded();
        window->layoutIfNeeded();
    }

    static std::string imageName(const UIImagePtr& image) { return image ? image->name() : ""; }

    std::shared_ptr<ZUVViedoPersonInfoView> strip() const { return row->infoPersonView(); }
};

TEST_F(FollowViedoCellLayoutTest, HeightIs145PlusCoverPlusDescriptionForShortLongAndEmptyTexts) {
    struct Case {
        std::string description;
        double spacing;
        bool empty;
    };
    // The short text has blanks and line breaks at both ends to be trimmed and fits one line, so
    // its spacing is 0. The long one has to wrap and gets 1. The empty one must take up no height.
    const std::vector<Case> cases = {
        {" \n 短描述 \n", 0, false},
        {std::string(300, 'x') + " 很长的描述", 1, false},
        {"", 0, true},
    };
    // 210.9375 points, from the record's 16 to 9 shape. With 60 above the cover and 15 below it,
    // the description starts at 285.9375.
    const double cover = 375.0 * 9 / 16;
    for (const auto& c : cases) {
        video->des = c.description;
        row->setItem(video);
        double height = measuredHeight(video);
        row->setFrame(CGRectMake(0, 0, 375, height));
        layOut();

        CGRect desc = row->labelDescViedo()->frame();
        EXPECT_EQ(row->imageViewViedo()->frame(), CGRectMake(0, 60, 375, cover)) << c.description;
        EXPECT_DOUBLE_EQ(desc.origin.y, 60 + cover + 15);
        EXPECT_DOUBLE_EQ(desc.origin.x, 10);
        // 375 less a margin of 10 on each side.
        EXPECT_LE(desc.size.width, 355);
        if (c.empty) {
            EXPECT_DOUBLE_EQ(desc.size.height, 0);
        } else {
            EXPECT_GT(desc.size.height, 0);
        }
        // The fixed part is 145: 60 above the cover, 15 below it, 10 between description and
        // actions, 40 for the actions, 5 of space and the strip of 15. An empty description thus
        // gives 145 + 210.9375 = 355.9375.
        EXPECT_DOUBLE_EQ(height, ZUVFollowViedoCell::kFixedHeight + cover + desc.size.height) << c.description;
        // The gap of 10 is measured from the description's lower edge and stays even when that
        // label has no height.
        EXPECT_EQ(row->viewActions()->frame(), CGRectMake(0, CGRectGetMaxY(desc) + 10, 375, 40));
        EXPECT_DOUBLE_EQ(row->bigContentView()->frame().size.height, height);
        EXPECT_EQ(row->bottomView()->frame(), CGRectMake(0, height - 15, 375, 15));
        EXPECT_EQ(strip()->frame(), CGRectMake(0, 15, 375, 30));
        if (!c.empty) {
            EXPECT_DOUBLE_EQ(lineSpacing(), c.spacing) << c.description;
        }
    }
    // The long text wraps onto several lines; the short one is trimmed.
    video->des = " \n 短描述 \n";
    row->setItem(video);
    EXPECT_EQ(row->labelDescViedo()->text(), "短描述");
}

TEST_F(FollowViedoCellLayoutTest, TheCoverFollowsTheVideosShapeAndTheMarksSitOnIt) {
    video->width = 0;  // unknown shape: square
    video->timelen = 65;
    row->setItem(video);
    row->setFrame(CGRectMake(0, 0, 375, measuredHeight(video)));
    layOut();
    EXPECT_EQ(row->imageViewViedo()->frame(), CGRectMake(0, 60, 375, 375));
    // The duration sits in the cover's top right corner, 10 points in from both edges: 375 - 10 =
    // 365 and 60 + 10 = 70. Its width follows the text, so it is only checked to be above zero.
    CGRect pill = row->labelViedoDuration()->frame();
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(pill), 365);
    EXPECT_DOUBLE_EQ(pill.origin.y, 70);
    EXPECT_DOUBLE_EQ(pill.size.height, 20);
    EXPECT_GT(pill.size.width, 0);
    // The play mark: 70 points at most, round, centred on the cover.
    CGRect mark = row->imageViewPlay()->frame();
    EXPECT_EQ(mark, CGRectMake(187.5 - 35, 60 + 187.5 - 35, 70, 70));
    EXPECT_DOUBLE_EQ(row->imageViewPlay()->layer()->cornerRadius(), 35);
    // The button covers the whole cover, so a tap beside the round mark plays as well.
    EXPECT_EQ(row->buttonPlay()->frame(), row->imageViewViedo()->frame());
    // The mark ends at 212.5 + 70 = 282.5, which puts this label at 287.5.
    EXPECT_DOUBLE_EQ(row->labelHasPayed()->frame().origin.y, CGRectGetMaxY(mark) + 5);
    EXPECT_EQ(row->listImageView()->frame(), CGRectMake(10, 60, 30, 41));
}

TEST_F(FollowViedoCellLayoutTest, TheStripsNameAndDateLinesFitTheirFontOnTheirCentreLines) {
    row->setItem(video);
    row->setFrame(CGRectMake(0, 0, 375, measuredHeight(video)));
    layOut();
    // The name's line centred 8.5 pt below the strip's top, the date's 6 pt
    // above its bottom, each label as tall as its font's line at least, so
    // neither text is cut at its foot.
    struct Case {
        std::shared_ptr<UILabel> label;
        double centreY;
    };
    // The strip is 30 points high, so the date's centre is expected at 24.
    const double stripHeight = strip()->frame().size.height;
    for (const Case& c : {Case{strip()->labelName(), 8.5}, Case{strip()->labelTime(), stripHeight - 6}}) {
        CGRect frame = c.label->frame();
        EXPECT_DOUBLE_EQ(CGRectGetMidY(frame), c.centreY) << c.label->text();
        EXPECT_GE(frame.size.height, c.label->font()->lineHeight()) << c.label->text();
    }
}

TEST_F(FollowViedoCellLayoutTest, FillingShowsTheRecordAndIgnoresOtherObjects) {
    video->vipFlag = true;
    // Large counts are shown in units of ten thousand with two decimals: 12345 reads 1.23万, and
    // 10001 reads 1.00万. A count of 0 gives way to the action's word, as the comments show.
    video->playCount = 12345;
    video->commentCount = 0;
    video->likeCount = 10001;
    video->likeFlag = true;
    video->shareCount = 7;
    video->favorFlag = true;
    // One second short of an hour: 59 minutes and 59 seconds, with the hours still written as 00.
    // The blanks around the text are part of the label's string.
    video->timelen = 3599;
    row->setItem(video);
    EXPECT_EQ(strip()->labelName()->text(), "阿星");
    EXPECT_FALSE(strip()->imageViewVip()->isHidden());
    EXPECT_EQ(strip()->labelNumberPlay()->text(), "1.23万次播放");
    EXPECT_TRUE(strip()->viewCollection()->videoCollectionEnabled());
    EXPECT_EQ(row->labelViedoDuration()->text(), "  00:59:59  ");
    EXPECT_FALSE(row->labelViedoDuration()->isHidden());
    auto actions = row->viewActions();
    EXPECT_EQ(actions->buttonNumberDiscuss()->label()->text(), "评论");
    EXPECT_EQ(actions->buttonNumberLove()->label()->text(), "1.00万");
    EXPECT_EQ(imageName(actions->buttonNumberLove()->imageView()->image()), "videolike_sel");
    EXPECT_EQ(actions->buttonShare()->label()->text(), "7");
    EXPECT_DOUBLE_EQ(actions->buttonShare()->alpha(), 1);
    EXPECT_FALSE(actions->buttonNumberDiscuss()->buttonClick()->isUserInteractionEnabled());
    EXPECT_TRUE(strip()->imageViewIcon()->isUserInteractionEnabled());

    // A list may hand over an object of another class or none. The row then keeps its record and
    // what it shows, instead of going blank.
    row->setItem(ZUVPersonInfo::create());
    row->setItem(nullptr);
    EXPECT_EQ(row->item(), video);
    EXPECT_EQ(strip()->labelName()->text(), "阿星");

    video->timelen = 0;
    video->vipFlag = false;
    // The same record is passed again, so setItem must refill even when the pointer has not
    // changed.
    row->setItem(video);
    EXPECT_TRUE(row->labelViedoDuration()->isHidden());
    EXPECT_TRUE(strip()->imageViewVip()->isHidden());
}

TEST_F(FollowViedoCellLayoutTest, PaidVideosShowTheCoinMarkTheBoughtMarkAndADimShare) {
    struct Case {
        int64_t price;
        std::string mark;
        bool boughtShown;
        double shareAlpha;
    };
    // The sign of the price carries the purchase: 30 is priced and unpaid, -30 is priced and
    // bought, 0 is free. The coin mark and the dim share button depend on the price not being 0,
    // the bought mark on its being negative.
    const std::vector<Case> cases = {
        {0, "play_hud", false, 1},
        {30, "play_hud_pivrabi", false, 0.4},
        {-30, "play_hud_pivrabi", true, 0.4},
    };
    for (const auto& c : cases) {
        video->price = c.price;
        row->setItem(video);
        EXPECT_EQ(imageName(row->imageViewPlay()->image()), c.mark) << c.price;
        EXPECT_EQ(!row->labelHasPayed()->isHidden(), c.boughtShown) << c.price;
        EXPECT_DOUBLE_EQ(row->viewActions()->buttonShare()->alpha(), c.shareAlpha) << c.price;
    }
    // The uploader watching a priced video of their own has it as bought.
    video->uid = kViewer;
    // The same price of 30 left the mark hidden in the table above; the uploader's uid is what
    // differs.
    video->price = 30;
    row->setItem(video);
    EXPECT_FALSE(row->labelHasPayed()->isHidden());
}

TEST_F(FollowViedoCellLayoutTest, TheFollowButtonsFollowTheRelationAndTheOneTapMark) {
    struct Case {
        int32_t relation;
        bool oneTap;
        bool followShown, followedShown;
    };
    // Relations 0 and 2 offer the follow button. Relations 1 and 3 are already followed and show
    // neither button, unless the follow was made by one tap, when the followed button takes its
    // place.
    const std::vector<Case> cases = {
        {0, false, true, false}, {2, false, true, false}, {1, false, false, false},
        {3, false, false, false}, {1, true, false, true},  {3, true, false, true},
    };
    for (const auto& c : cases) {
        video->userRelation = c.relation;
        video->followBecauseOneClick = c.oneTap;
        row->setItem(video);
        EXPECT_EQ(!strip()->buttonFollow()->isHidden(), c.followShown) << c.relation << c.oneTap;
        EXPECT_EQ(!strip()->buttonCareCancle()->isHidden(), c.followedShown) << c.relation << c.oneTap;
        // The 'care' redraw agrees with filling.
        strip()->buttonFollow()->setHidden(!c.followShown);
        // Both ways of drawing have to read the same two fields, or a list refreshed after a
        // failed follow would differ from one filled anew.
        row->resetStatusShowForType(ZUVStatusShowTypeCare);
        EXPECT_EQ(!strip()->buttonCareCancle()->isHidden(), c.followedShown);
    }
}

TEST_F(FollowViedoCellLayoutTest, RankBadgesShowMedalsForTheFirstThreeAndANumberAfter) {
    EXPECT_TRUE(row->listImageView()->isHidden());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"list_level_1", ""}, {"list_level_2", ""}, {"list_level_3", ""}, {"list_level_other", "4"}};
    // Positions count from 0 while badges count from 1, so index 3 is the first to get the plain
    // badge, with the number 4.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        row->showListLevel(true, static_cast<int64_t>(i));
        EXPECT_FALSE(row->listImageView()->isHidden());
        EXPECT_EQ(imageName(row->listImageView()->image()), expected[i].first);
        EXPECT_EQ(row->listLabel()->text(), expected[i].second);
    }
    row->showListLevel(true, 41);
    EXPECT_EQ(row->listLabel()->text(), "42");
    // setItem leaves the badge alone; NO hides it.
    row->setItem(makeVideo(5));
    // A reused row keeps its old badge, so a ranked list has to call showListLevel again for each
    // row it fills.
    EXPECT_FALSE(row->listImageView()->isHidden());
    row->showListLevel(false, 0);
    EXPECT_TRUE(row->listImageView()->isHidden());
}

TEST_F(FollowViedoCellLayoutTest, TheCardStyleInsetsTheContentOverANarrowerStrip) {
    // The plain style is laid out first, so the card's frames also show that the switch works on a
    // row already laid out.
    row->setUseBangListStyle(false);
    row->setListCellThemeColor(nullptr);
    row->setFrame(CGRectMake(0, 0, 375, 500));
    layOut();
    EXPECT_EQ(row->bigContentView()->frame(), CGRectMake(0, 0, 375, 500));

    row->setUseBangListStyle(true);
    auto theme = UIColor_Extend::colorWithRGBHex(0x223344);
    row->setListCellThemeColor(theme);
    layOut();
    EXPECT_TRUE(row->useBangListStyle());
    // 6 points are taken from each side (375 - 12 = 363) and 10 from the foot (500 - 10 = 490),
    // where the strip is 10 high instead of 15.
    EXPECT_EQ(row->bigContentView()->frame(), CGRectMake(6, 0, 363, 490));
    EXPECT_DOUBLE_EQ(row->bigContentView()->layer()->cornerRadius(), 2.5);
    EXPECT_EQ(row->bottomView()->frame(), CGRectMake(0, 490, 375, 10));
    EXPECT_TRUE(row->bottomView()->backgroundColor()->isEqual(*theme));
    // The row's own background shows in the side margins, so it needs the theme colour as well as
    // the strip.
    EXPECT_TRUE(row->backgroundColor()->isEqual(*theme));
}

TEST_F(FollowViedoCellLayoutTest, TheAvatarTapHandsTheVideoToTheBlock) {
    row->clickViedoPerson();  // no block: nothing
    std::shared_ptr<ZUVViedoInfo> tapped;
    row->blockPersonDidClick = [&](const std::shared_ptr<ZUVViedoInfo>& shown) { tapped = shown; };
    row->clickViedoPerson();
    EXPECT_EQ(tapped, video);
    // This factory gives the cell its own reuse identifier and works without a table view.
    EXPECT_EQ(ZUVFollowViedoCell::cellWithTableView(nullptr)->reuseIdentifier(), ZUVFollowViedoCell::kMyCenterIdentifier);
}

}  // namespace
