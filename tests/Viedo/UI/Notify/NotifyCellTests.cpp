// The notification row: heights from the cached measures (at least 80),
// the four-line fold with its toggle, the official look and the cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "QuavelTest.h"
#include "UI/Notify/ZUVNotifyCell.h"
#include "UIScreen.h"
#include "UITableView.h"

namespace {

// One cell is kept for a whole test and given one notice after another, as a table reuses its
// rows, so state left over from an earlier notice shows up as a failure.
class NotifyCellTest : public QuavelTest {
protected:
    void SetUp() override {
        QuavelTest::SetUp();
        // The wall clock is pinned because the row shows relative time: like() dates its notice
        // 120 seconds earlier, which must read as two minutes ago.
        setWallDate(1781400000);
    }

    static std::shared_ptr<ZUVNotifyModel> like(const std::string& content, const std::string& icon = "") {
        auto notice = ZUVNotifyModel::create();
        notice->notify_id = 1;
        notice->notify_type = ZUVNotifyKindLike;
        notice->notify_subtype = 2;
        notice->notify_time = 1781400000 - 120;
        notice->nick = "小鱼";
        notice->title = "赞了你的视频";
        notice->content = content;
        notice->notify_icon = icon;
        return notice;
    }
    // The frame height comes from the same static measure a table would ask for, using the
    // notice's current fold state. The frame must be set before layoutIfNeeded, and a notice whose
    // fold state has changed has to be passed in again to get its new height.
    std::shared_ptr<ZUVNotifyCell> cellShowing(const std::shared_ptr<ZUVNotifyModel>& notice) {
        if (!cell) cell = ZUVBaseCell::cellFromTableView<ZUVNotifyCell>(nullptr);
        cell->setNotifyModel(notice);
        cell->setFrame(CGRectMake(0, 0, 375, ZUVNotifyCell::heightForCellWithItem(notice, notice->isOpenContent)));
        cell->layoutIfNeeded();
        return cell;
    }
    // A text of about `lines` lines at the content width.
    static std::string lines(int count) {
        // Thirty full-width characters are counted as a line, so lines(6) is 180 characters,
        // enough to pass the four-line fold.
        std::string text;
        for (int i = 0; i < count * 30; ++i) text += "字";
        return text;
    }

    std::shared_ptr<ZUVNotifyCell> cell;
};

TEST_F(NotifyCellTest, ARowWithoutContentIsAtLeastEightyHighAndShowsNoToggle) {
    auto folded = like(lines(6));
    // The six-line notice goes first to make the toggle visible, which gives the empty notice
    // after it something to hide.
    cellShowing(folded);
    EXPECT_FALSE(cell->showAllButton()->isHidden());

    auto empty = like("");
    const double height = ZUVNotifyCell::heightForCellWithItem(empty, false);
    // The floor of 80 applies while the nickname and time heights add up to 50 or less, since the
    // fixed gaps add 30. Above that the sum itself is the height.
    EXPECT_EQ(height, std::max(80.0, empty->nickH + 10 + empty->notifyTimeH + 20));
    EXPECT_EQ(empty->heightOfCell, height);
    EXPECT_EQ(empty->heightForContent, 0);
    cellShowing(empty);
    EXPECT_TRUE(cell->showAllButton()->isHidden()) << "the reused row drops the earlier toggle";
    EXPECT_EQ(cell->contentLabel()->frame().size.height, 0);
    EXPECT_EQ(cell->timeLabel()->text(), "2分钟前");
}

TEST_F(NotifyCellTest, SixLinesFoldToFourAndTheToggleUnfoldsThem) {
    auto notice = like(lines(6));
    const double folded = ZUVNotifyCell::heightForCellWithItem(notice, false);
    // The fold must really cut something, or the height comparisons below would prove nothing.
    ASSERT_GT(notice->heightForContent, notice->heightForContentFourLine);
    // With content the fixed gaps are 10 and 30, against 10 and 20 for a row without it.
    EXPECT_EQ(folded, notice->nickH + 10 + notice->notifyTimeH + notice->heightForContentFourLine + 30);
    cellShowing(notice);
    EXPECT_EQ(cell->showAllButton()->titleForState(UIControlStateNormal), "展开");
    EXPECT_EQ(cell->contentLabel()->frame().size.height, notice->heightForContentFourLine);

    std::shared_ptr<ZUVNotifyCell> reported;
    cell->setBlockShowBtnClicked([&](const std::shared_ptr<ZUVNotifyCell>& from) { reported = from; });
    // The handler is called directly instead of through a tap. It flips the state on the notice,
    // not just on the cell, so the choice survives reuse of the row, and then hands the cell to
    // the block.
    cell->showMsgAll();
    EXPECT_TRUE(notice->isOpenContent);
    EXPECT_EQ(reported, cell);
    const double open = ZUVNotifyCell::heightForCellWithItem(notice, true);
    // Unfolding may change the content part alone: the row grows by exactly the lines that were
    // hidden.
    EXPECT_NEAR(open - folded, notice->heightForContent - notice->heightForContentFourLine, 1e-9);
    cellShowing(notice);
    EXPECT_EQ(cell->showAllButton()->titleForState(UIControlStateNormal), "收起");
    // The open label gets half a point more than the measured height, while the folded one gets
    // its measure exactly.
    EXPECT_EQ(cell->contentLabel()->frame().size.height, notice->heightForContent + 0.5);

    // Measured once: a later content change keeps the height.
    notice->content = "短";
    EXPECT_EQ(ZUVNotifyCell::heightForCellWithItem(notice, true), open);

    // A short content shows no toggle.
    cellShowing(like("一行"));
    EXPECT_TRUE(cell->showAllButton()->isHidden());
}

// The notice carries a foreign nickname and a head address, and both must give way to the fixed
// name and logo. Its cover is the literal text "<null>", which has to count as no cover, so the
// content runs to 10 points from the screen's edge.
TEST_F(NotifyCellTest, OfficialNoticesShowTheLogoAndNameAndNullCoversShowNone) {
    auto official = like("欢迎", "<null>");
    official->notify_type = ZUVNotifyKindOfficial;
    official->head = "http://127.0.0.1:1/a.jpg";
    official->nick = "别人";
    cellShowing(official);
    EXPECT_EQ(cell->nickLabel()->text(), "Quavel");
    ASSERT_TRUE(cell->userIcon()->image());
    EXPECT_EQ(cell->userIcon()->image()->name(), "list_logo");
    EXPECT_TRUE(cell->msgImageView()->isHidden()) << "\"<null>\" is no cover";
    const double width = UIScreen::mainScreen()->bounds().size.width;
    EXPECT_EQ(CGRectGetMaxX(cell->contentLabel()->frame()), width - 10);

    for (const char* blank : {"", "  ", "<null>"}) EXPECT_FALSE(ZUVNotifyCell::hasCover(*like("x", blank))) << blank;

    // With a cover the title ends 90 and the content 80 points from the
    // edge, and a long nickname narrows but never below 14 points.
    auto covered = like("内容", "http://127.0.0.1:1/c.jpg");
    // The thirty-character nickname forces the narrowing. On a screen 375 points wide, a title of
    // 100 points leaves it 375 - 145 - 100 = 130, and from a title width of 216 on it stays at 14.
    covered->nick = lines(1);
    cellShowing(covered);
    EXPECT_FALSE(cell->msgImageView()->isHidden());
    EXPECT_EQ(CGRectGetMaxX(cell->titleLabel()->frame()), width - 90);
    EXPECT_EQ(CGRectGetMaxX(cell->contentLabel()->frame()), width - 80);
    // titleW is read after the row has been shown, so the expectation uses the width measured for
    // this title.
    EXPECT_EQ(cell->nickLabel()->frame().size.width, std::max(width - 145 - covered->titleW, 14.0));
}

TEST_F(NotifyCellTest, OversizedTextsAreCutBeforeMeasuring) {
    // Both texts are a mebibyte long, and the limits are compared with size(), which counts bytes
    // and not characters. The four-byte emoji sits at the very end, far beyond the cut.
    auto huge = like(std::string(1 << 20, 'a') + "😀");
    huge->title = std::string(1 << 20, 'b');
    // Called for its side effect: measuring stores the shortened text in contentShow, which the
    // next check reads.
    ZUVNotifyCell::heightForCellWithItem(huge, true);
    EXPECT_LE(huge->contentShow.size(), ZUVNotifyCell::kContentLimit);
    cellShowing(huge);
    EXPECT_LE(cell->titleLabel()->text().size(), ZUVNotifyCell::kLineLimit);
}

}  // namespace
