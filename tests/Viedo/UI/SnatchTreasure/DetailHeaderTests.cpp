// The detail page's header and rows: the header's heights by state and
// grid, the count-down on the virtual clock (its texts, its end with one
// reload 0.2 s later, an issue already due on arrival, a draw reply that
// stops it), the winner block, and the rank and join-record rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "Finger.h"
#include "FrameCompositor.h"
#include "NSTimeZone.h"
#include "UIKitTest.h"
#include "UIScreen.h"
#include "UIWindow.h"
#include "UI/SnatchTreasure/ZUVJoinRecordCell.h"
#include "UI/SnatchTreasure/ZUVSantchTreasureRankCell.h"
#include "UI/SnatchTreasure/ZUVSnatchNumItemCell.h"
#include "UI/SnatchTreasure/ZUVSnatchTreasureDetailHeader.h"

namespace detail_header_tests {

using Header = ZUVSnatchTreasureDetailHeader;

// The wall date each test starts from; end times are given relative to it or to now().
constexpr double kNow = 1750000000;

// Makes consecutive numbers joined by commas, with none before the first: numbers(3) is
// "10000001,10000002,10000003", and numbers(0) is empty.
std::string numbers(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + std::to_string(10000001 + i);
    return text;
}

// Builds a model through the same dictionary parsing a reply would take: 1000 copies with 250
// left, and a winner only in state 2. The joined numbers and the open-grid flag are set on the
// model afterwards, as they are not part of the record.
std::shared_ptr<ZUVTreasureModel> issue(int64_t winState, int64_t endTime, int joined = 0, bool open = false) {
    Json record{{"issue", 12},     {"title", "蓝牙耳机"}, {"winState", winState}, {"totalCnt", 1000},
                {"remainCnt", 250}, {"endTime", endTime}, {"joinState", joined > 0}, {"joinCnt", joined}};
    if (winState == 2)
        record["winInfo"] = {{"uid", 20001}, {"nick", "甲"}, {"joinCnt", 9}, {"luckyNumber", 10000007}, {"endTime", endTime}};
    auto model = ZUVTreasureModel::recordFromDictionary(record);
    if (joined > 0) model->joinNumbers = numbers(joined);
    model->isCheckJoinNums = open;
    return model;
}

// Every person has the same time, kNow, so two of them differ only in id, nick and copies.
std::shared_ptr<ZUVPrizeWinner> person(int64_t uid, int64_t copies) {
    return ZUVPrizeWinner::recordFromDictionary(
        {{"uid", uid}, {"nick", "人" + std::to_string(uid)}, {"joinCnt", copies}, {"time", kNow}});
}

class DetailHeaderTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        registerViedoClasses();
        // A fixed zone keeps formatted times the same on any machine; TearDown clears it again for
        // the tests that follow.
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Asia/Shanghai"));
        setWallDate(kNow);
        // With no offset the server clock equals the wall date set above, so advancing the virtual
        // clock moves the count-down by the same amount.
        ZUVLoginToken::setclientTimeAndServerTimeOffset(0);
        window = UIWindow::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The header goes before the window and before the base class tears down, so no count-down
        // is left running into the next test.
        header = nullptr;
        NSTimeZone::setDefaultTimeZone(std::nullopt);
        window.reset();
        UIKitTest::TearDown();
    }

    // A header in the window at the height it asks for, counting reloads.
    void show(const std::shared_ptr<ZUVTreasureModel>& model) {
        // Later calls reuse the header, as a page does when it applies a new model, so its timer
        // and what it remembers carry over. Use dropHeader() for a clean start.
        if (!header) {
            header = Header::create(CGRectZero);
            header->setOpenReward([this] { ++reloads; });
            header->setClickedButtonAction([this](int64_t action) { actions.push_back(action); });
            window->addSubview(header);
        }
        header->setTreasureInfo(model);
        // The height comes from the same model, so the frame has to follow it at each call: winner
        // block and open grid both change it.
        header->setFrame(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width,
                                    Header::heightForViewWithInfoModel(model)));
        window->layoutIfNeeded();
        // The grid makes its cells in its own layout pass, and the tests fetch them right after
        // show().
        header->collectionView()->layoutIfNeeded();
    }
    std::string total() const { return header->totalNeedLabel()->text(); }
    // The server clock now, in whole seconds.
    static int64_t now() { return static_cast<int64_t>(ZUVLoginToken::getServeTime()); }
    // Drops the header shown, so the next show() makes a new one.
    void dropHeader() {
        // Both the window's reference and the fixture's must go, or the old header would live on
        // with its timer.
        if (header) header->removeFromSuperview();
        header = nullptr;
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<Header> header;
    int reloads = 0;
    std::vector<int64_t> actions;
};

TEST_F(DetailHeaderTest, HeightsFollowTheStateAndTheOpenGrid) {
    EXPECT_EQ(Header::heightForViewWithInfoModel(issue(0, 0)), 361);
    EXPECT_EQ(Header::heightForViewWithInfoModel(issue(0, 0, 6)), 361) << "joining alone adds nothing";
    // The winner block adds 90: 361 + 90 = 451.
    EXPECT_EQ(Header::heightForViewWithInfoModel(issue(2, kNow - 60)), 451);
    // The grid adds to either base height: 64 for 6 numbers and 128 for 25, so an open drawn issue
    // with 25 is 451 + 128 = 579.
    EXPECT_EQ(Header::heightForViewWithInfoModel(issue(0, 0, 6, true)), 361 + 64);
    EXPECT_EQ(Header::heightForViewWithInfoModel(issue(2, kNow - 60, 25, true)), 451 + 128);

    // The toggle opens the grid through the page's re-apply.
    auto model = issue(0, 0, 25);
    show(model);
    EXPECT_FALSE(header->unJoinDuobaoLabel()->isHidden() && header->joinDuobaoView()->isHidden());
    EXPECT_EQ(header->joinLabel()->text(), "您参与了25份");
    // The tap sets the model's flag and reports the action but does not resize the header; the
    // grid appears only when the model is applied again below.
    Finger().tap(header->checkSnatchNumBtn());
    runUntilIdle();
    EXPECT_EQ(actions, std::vector<int64_t>{ZUVDetailHeaderActionCheckNums});
    EXPECT_TRUE(model->isCheckJoinNums);
    show(model);
    EXPECT_TRUE(header->checkSnatchNumBtn()->isSelected());
    EXPECT_EQ(header->collectionView()->frame().size.height, 128);
    // The grid stops at 20 cells. With 25 numbers the last cell, index 19, is the link to all of
    // them, which leaves 19 cells for numbers.
    EXPECT_EQ(header->collectionView()->numberOfItemsInSection(0), 20);
    auto last = std::dynamic_pointer_cast<ZUVSnatchNumItemCell>(
        header->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(19, 0)));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->snatchNumLabel()->text(), "查看全部");
    // Calls the grid's selection method directly, as the collection view would on a tap.
    header->didSelectItemAtIndexPath(header->collectionView(), NSIndexPath::indexPathForItem(19, 0));
    EXPECT_EQ(actions.back(), ZUVDetailHeaderActionAllNums);

    // A person who has not joined sees only the note.
    show(issue(0, 0));
    EXPECT_FALSE(header->unJoinDuobaoLabel()->isHidden());
    EXPECT_TRUE(header->joinDuobaoView()->isHidden());
    EXPECT_EQ(header->unJoinDuobaoLabel()->text(), "您尚未参加本期夺宝哦~");
}

TEST_F(DetailHeaderTest, ARunningIssueShowsItsTotalsAndProgress) {
    show(issue(0, 0));
    EXPECT_EQ(total(), "总需1000");
    EXPECT_EQ(header->remainLabel()->text(), "剩余250");
    EXPECT_FALSE(header->remainLabel()->isHidden());
    EXPECT_TRUE(header->countFormulaButton()->isHidden());
    // (1000 - 250) / 1000 is 75 percent sold.
    EXPECT_DOUBLE_EQ(header->openProgressView()->progress(), 75);
    EXPECT_TRUE(header->winPrizeView()->isHidden());
    // State 0 has no count-down, so no timer may be made for it.
    EXPECT_FALSE(header->timer());
}

TEST_F(DetailHeaderTest, TheCountDownTicksOnTheServerClockAndAsksForOneReloadAtZero) {
    // One second passes before the text is read, so 66 left reads 01:05. The hours field stays
    // down to 3599 seconds, shown as 00:59:59; at 3598 the text becomes 59:58, without hours.
    for (const auto& [left, text] : std::vector<std::pair<int64_t, std::string>>{
             {66, "揭晓倒计时 01:05"}, {3600, "揭晓倒计时 00:59:59"}, {3599, "揭晓倒计时 59:58"}}) {
        SCOPED_TRACE(text);
        // A header that is already counting keeps its timer, so each case needs a new one to start
        // from its own end time.
        dropHeader();
        show(issue(1, now() + left));
        ASSERT_TRUE(header->timer());
        EXPECT_FALSE(header->countFormulaButton()->isHidden());
        EXPECT_TRUE(header->openProgressView()->isOpening());
        advance(1);
        EXPECT_EQ(total(), text);
    }

    dropHeader();
    reloads = 0;
    const int64_t endTime = now() + 3;
    show(issue(1, endTime));
    // Two of the three seconds are gone, so one is left.
    advance(2);
    EXPECT_EQ(total(), "揭晓倒计时 00:01");
    // A second model while counting keeps the same timer.
    auto timer = header->timer();
    show(issue(1, endTime));
    // If each model started a new timer, repeated replies would restart the beat or leave several
    // timers running.
    EXPECT_EQ(header->timer(), timer);
    advance(1);
    EXPECT_EQ(total(), "揭晓倒计时 00:00");
    EXPECT_FALSE(header->timer());
    // At zero the timer has ended but the reload has not been asked for yet. The two steps of 0.1
    // s below pin it between 0.1 and 0.2 s later.
    EXPECT_EQ(reloads, 0);
    advance(0.1);
    EXPECT_EQ(reloads, 0);
    advance(0.1);
    EXPECT_EQ(reloads, 1) << "0.2 s after zero";

    // The server still counting with the time past: no reload loop, never negative.
    show(issue(1, endTime));
    // The same header gets the same expired end time again. It has asked once already, and asking
    // again for each such reply would load without end.
    advance(5);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(total(), "揭晓倒计时 00:00");
}

// A tick draws again only the digits that changed: the frame paints a part
// of the count-down's line, and its picture is the one a fresh frame gives.
TEST_F(DetailHeaderTest, ATickPaintsOnlyTheChangedDigits) {
    // The test compares painted pixels, so the text has to be really drawn.
    usePango();
    // 3602 less the one second below leaves 3601, that is 01:00:01. The three ticks after it then
    // cross from 01:00:00 through 00:59:59 to 59:58, where the text also gets shorter.
    show(issue(1, now() + 3602));
    advance(1);  // the first tick writes the whole line
    ASSERT_EQ(total(), "揭晓倒计时 01:00:01");
    auto screen = [&] { return std::vector<FrameCompositor::Window>{{window->layer(), CGPointZero}}; };
    // Copies the whole image, row padding included. cairo wants a flush before its bytes are read
    // directly.
    auto pixels = [](const FrameCompositor& one) {
        cairo_surface_flush(one.surface());
        const auto* data = cairo_image_surface_get_data(one.surface());
        return std::vector<unsigned char>(data, data + cairo_image_surface_get_stride(one.surface()) *
                                                           cairo_image_surface_get_height(one.surface()));
    };
    FrameCompositor compositor;
    // The 375 by 667 screen in pixels at scale 2.
    compositor.setSize(750, 1334);
    // The first frame has nothing before it to build on. It has to be drawn before the loop, so
    // that each tick is measured against a complete picture.
    compositor.composite(screen(), 2);
    const auto label = header->totalNeedLabel();
    // Painted areas are in pixels, so the label's bounds are taken to window coordinates and then
    // doubled before the two are compared.
    const PixelRect line = PixelRect::enclosing(
        CGRectApplyAffineTransform(label->convertRectToView(label->bounds(), nullptr), CGAffineTransformMakeScale(2, 2)));
    for (const char* text : {"揭晓倒计时 01:00:00", "揭晓倒计时 00:59:59", "揭晓倒计时 59:58"}) {
        advance(1);
        ASSERT_EQ(total(), text);
        auto tick = compositor.composite(screen(), 2);
        ASSERT_FALSE(tick.painted.isEmpty()) << text;
        EXPECT_TRUE(line.contains(tick.painted.bounds())) << text;
        // The repaint must start more than 100 pixels, or 50 points, to the right of the label's
        // edge; a full redraw of the line would start further left.
        EXPECT_GT(tick.painted.bounds().x0, line.x0 + 100) << text << ": \"揭晓倒计时\" stays as it was";
        // A compositor without an earlier frame paints everything. Equal pixels show that the
        // partial repaint left no old digits behind, also where the line became shorter.
        FrameCompositor fresh;
        fresh.setSize(750, 1334);
        fresh.composite(screen(), 2);
        EXPECT_TRUE(pixels(fresh) == pixels(compositor)) << text;
    }
}

TEST_F(DetailHeaderTest, AnIssueDueOnArrivalAsksForOneReload) {
    // Due exactly now, 100 seconds ago, and so long ago that the difference is far beyond a normal
    // count-down.
    for (int64_t endTime : {static_cast<int64_t>(kNow), static_cast<int64_t>(kNow) - 100, int64_t{-9000000000000}}) {
        SCOPED_TRACE(endTime);
        dropHeader();
        reloads = 0;
        show(issue(1, endTime));
        // Nothing is left to count, so no timer starts; the zero text is there at once and the
        // single reload comes within the next second.
        EXPECT_FALSE(header->timer());
        EXPECT_EQ(total(), "揭晓倒计时 00:00");
        advance(1);
        EXPECT_EQ(reloads, 1);
        // Applying the same model to the same header must not ask again.
        show(issue(1, endTime));
        advance(1);
        EXPECT_EQ(reloads, 1);
    }
    // An end time far in the future counts from there, never below zero.
    dropHeader();
    // The largest end time tests the subtraction and the formatting. The digits are not pinned,
    // only that the text still begins with the prefix and holds no minus sign.
    show(issue(1, INT64_MAX));
    advance(1);
    EXPECT_EQ(total().rfind("揭晓倒计时 ", 0), 0u);
    EXPECT_EQ(total().find('-'), std::string::npos);
}

TEST_F(DetailHeaderTest, ADrawReplyStopsTheCountDownAndShowsTheWinner) {
    show(issue(1, static_cast<int64_t>(kNow) + 60));
    advance(1);
    ASSERT_TRUE(header->timer());
    // A weak pointer, since holding the timer here would keep it alive and hide whether the header
    // let go of it.
    std::weak_ptr<NSTimer> timer = header->timer();
    // The draw arrives with 59 seconds still to count, so the running timer has to be stopped by
    // the new state, not by reaching zero.
    show(issue(2, static_cast<int64_t>(kNow) + 1, 3));
    EXPECT_FALSE(header->timer());
    // Either a freed timer or one that is alive but invalidated counts as stopped.
    EXPECT_FALSE(timer.lock() && timer.lock()->isValid());
    // Gives a timer that had survived five ticks in which to write over the winning number or ask
    // for a reload.
    advance(5);
    EXPECT_EQ(total(), "中奖号码 10000007") << "never overwritten";
    EXPECT_EQ(reloads, 0);
    EXPECT_TRUE(header->openProgressView()->isHidden());
    auto winner = header->winPrizeView();
    EXPECT_FALSE(winner->isHidden());
    // The same 90 that separates the drawn height, 451, from the running one, 361.
    EXPECT_EQ(winner->frame().size.height, 90);
    EXPECT_EQ(winner->nickLabel()->text(), "甲");
    EXPECT_EQ(winner->joinCountLabel()->text(), "9份");
    EXPECT_EQ(winner->luckNumLabel()->text(), "幸运号码：10000007");
    EXPECT_GE(header->joinDuobaoView()->frame().origin.y, CGRectGetMaxY(winner->frame())) << "the join block under it";
    Finger().tap(header->countFormulaButton());
    runUntilIdle();
    EXPECT_EQ(actions, std::vector<int64_t>{ZUVDetailHeaderActionFormula});

    // A drawn issue without a winner shows zeros and no name.
    auto bare = issue(2, kNow - 10);
    // The header has just shown a winner, so this also proves that the old name, number and copies
    // are cleared and not left standing.
    bare->winInfo = nullptr;
    show(bare);
    EXPECT_EQ(total(), "中奖号码 0");
    EXPECT_EQ(winner->nickLabel()->text(), "");
    EXPECT_EQ(winner->joinCountLabel()->text(), "0份");
}

TEST_F(DetailHeaderTest, TheTimerStopsWithTheHeader) {
    show(issue(1, static_cast<int64_t>(kNow) + 60));
    std::weak_ptr<NSTimer> timer = header->timer();
    std::weak_ptr<Header> weak = header;
    // The window holds a reference as well, so leaving it and clearing the fixture's pointer are
    // both needed before the header can go.
    header->removeFromSuperview();
    header = nullptr;
    EXPECT_FALSE(weak.lock()) << "the timer does not keep the header";
    EXPECT_FALSE(timer.lock() && timer.lock()->isValid());
    // Goes past the end time, 60 seconds after the start, where a forgotten timer would have asked
    // for a reload.
    advance(70);
    EXPECT_EQ(reloads, 0);
}

TEST_F(DetailHeaderTest, RankRowsShowTheirFirstThreeAndReportTaps) {
    auto row = ZUVBaseCell::cellFromTableView<ZUVSantchTreasureRankCell>(nullptr);
    row->setFrame(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, ZUVSantchTreasureRankCell::heightForCell()));
    window->addSubview(row);
    std::vector<int64_t> tapped;
    row->setBlockPersonDidClick([&](const std::shared_ptr<ZUVPrizeWinner>& person) { tapped.push_back(person->uid); });

    row->setCellType(ZUVSnatchRankTypeRich);
    // Five people for three places: the first three are shown in list order and the rest are
    // dropped.
    row->setSnatchRankLists({person(1, 30), person(2, 20), person(3, 10), person(4, 5), person(5, 1)});
    window->layoutIfNeeded();
    EXPECT_EQ(row->topView()->titleForState(UIControlStateNormal), std::optional<std::string>("土豪榜"));
    EXPECT_FALSE(row->topFirstView()->isHidden());
    EXPECT_FALSE(row->topThirdView()->isHidden());
    EXPECT_EQ(row->topThirdView()->snatchTresureUser()->uid, 3);
    EXPECT_EQ(row->topFirstView()->joinCountLabel()->text(), "参与30份");
    // The grade is the place counted from 1, so the second view has 2.
    EXPECT_EQ(row->topSecondView()->grade(), 2);

    // One person after three: the other places hide.
    row->setCellType(ZUVSnatchRankTypeOffer);
    // The row is reused, as a table would reuse it, so places filled by the longer list before
    // must be hidden again.
    row->setSnatchRankLists({person(7, 12)});
    window->layoutIfNeeded();
    EXPECT_EQ(row->topView()->titleForState(UIControlStateNormal), std::optional<std::string>("贡献榜"));
    EXPECT_FALSE(row->topFirstView()->isHidden());
    EXPECT_TRUE(row->topSecondView()->isHidden());
    EXPECT_TRUE(row->topThirdView()->isHidden());
    auto count = row->topFirstView()->joinCountLabel();
    EXPECT_EQ(count->text(), "被打赏了12份");
    // The count starts after the words in front of it: "被打赏了" has four characters, so the number
    // in "被打赏了12份" begins at index 4.
    EXPECT_EQ(ZUVDuobaoRankItemView::countNumberStart(ZUVSnatchRankTypeOffer), 4);

    Finger().tap(row->topFirstView());
    // The second place is hidden and the title is no person, so neither of these taps may reach
    // the block.
    Finger().tap(row->topSecondView());
    Finger().tap(row->topView());
    runUntilIdle();
    EXPECT_EQ(tapped, std::vector<int64_t>{7}) << "only a shown place reports its person";
    // Only three places are shown, and a grade past them gives an empty image name.
    EXPECT_EQ(ZUVDuobaoRankItemView::medalImageWithGrade(4), "");
    row->removeFromSuperview();
}

TEST_F(DetailHeaderTest, AJoinRecordShowsItsCopiesAndTime) {
    auto row = ZUVBaseCell::cellFromTableView<ZUVJoinRecordCell>(nullptr);
    row->setFrame(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, ZUVJoinRecordCell::heightForCell()));
    window->addSubview(row);
    row->setJoinUser(person(9, 123));
    window->layoutIfNeeded();
    EXPECT_EQ(row->nickLabel()->text(), "人9");
    EXPECT_EQ(row->joinCountLabel()->text(), "参与123份");
    // The expected text comes from another record with the same time, which avoids spelling out a
    // formatted date. Two empty texts would be equal too, hence the check that follows.
    EXPECT_EQ(row->timeLabel()->text(), person(9, 1)->joinTime());
    EXPECT_FALSE(row->timeLabel()->text().empty());
    // The time has to start to the right of the count's end, so that a three-digit count does not
    // run into it.
    EXPECT_GT(row->timeLabel()->frame().origin.x, CGRectGetMaxX(row->joinCountLabel()->frame()));
    row->removeFromSuperview();
}

}  // namespace detail_header_tests
