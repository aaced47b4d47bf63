// The lottery's shared views: the progress bar, the rows of the user's
// running and drawn issues with their number grids, and the page of all
// numbers, laid out in a window and tapped like a finger.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "App/ViedoRegistration.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "Finger.h"
#include "NSTimeZone.h"
#include "UIImage.h"
#include "UIKitTest.h"
#include "UINavigationController.h"
#include "UINavigationItem.h"
#include "UIScreen.h"
#include "UITableView.h"
#include "UIWindow.h"
#include "UI/SnatchTreasure/ZUVAllSnatchNumController.h"
#include "UI/SnatchTreasure/ZUVOpenProgressView.h"
#include "UI/SnatchTreasure/ZUVOpenedSnatchCell.h"
#include "UI/SnatchTreasure/ZUVSnatchCellAction.h"
#include "UI/SnatchTreasure/ZUVSnatchNumItemCell.h"
#include "UI/SnatchTreasure/ZUVSnatchingCell.h"

namespace {

// Joins consecutive numbers with commas: 3 gives "10000001,10000002,10000003", and 0 gives an
// empty string. The n-th number is 10000000 + n, which lets tests work out the text expected at an
// index.
std::string numbers(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + std::to_string(10000001 + i);
    return text;
}

// The fixed figures give 750 of 1000 copies sold, or 75 percent. The outer joinCnt is the user's
// own and follows the count, while the winner's joinCnt is 9, so a row showing the wrong one of
// the two is noticed.
std::shared_ptr<ZUVTreasureModel> issue(int count, bool expanded) {
    auto model = ZUVTreasureModel::recordFromDictionary({{"issue", 12},
                                                         {"title", "蓝牙耳机 第12期"},
                                                         {"totalCnt", 1000},
                                                         {"remainCnt", 250},
                                                         {"joinCnt", count},
                                                         {"endTime", 1700000000},
                                                         {"winInfo", {{"uid", 20001}, {"nick", "甲"}, {"joinCnt", 9}, {"luckyNumber", 10000007}}}});
    if (count > 0) model->joinNumbers = numbers(count);
    // The expanded state belongs to the model, not the row, so a height can be asked for before a
    // cell exists.
    model->isCheckJoinNums = expanded;
    return model;
}

class SnatchCellsTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        registerViedoClasses();
        // The default zone is shared by the whole process and the drawn row prints a local time,
        // so it is pinned here and reset in TearDown.
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Asia/Shanghai"));
        window = UIWindow::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        NSTimeZone::setDefaultTimeZone(std::nullopt);
        window.reset();
        UIKitTest::TearDown();
    }

    // A row in the window at its height, laid out, recording its actions.
    template <class Cell>
    std::shared_ptr<Cell> place(std::shared_ptr<Cell> cell, double height) {
        cell->setFrame(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, height));
        // Actions pile up in the fixture across cells, so a test comparing the exact list for
        // several cells clears it first.
        cell->CellAction = [this](int64_t action, const std::shared_ptr<ZUVBaseCell>&) { actions.push_back(action); };
        window->addSubview(cell);
        window->layoutIfNeeded();
        // The grid gets its own layout pass so that its cells exist and can be read or tapped.
        cell->collectionView()->layoutIfNeeded();
        return cell;
    }

    // Makes the row without a table view and fills it before it is placed. The height comes from
    // the same model, so it matches the model's expanded state at that moment; after a change a
    // new row has to be made.
    std::shared_ptr<ZUVSnatchingCell> running(const std::shared_ptr<ZUVTreasureModel>& model) {
        auto cell = ZUVBaseCell::cellFromTableView<ZUVSnatchingCell>(nullptr);
        cell->setTreasureInfo(model);
        return place(cell, ZUVSnatchingCell::heightForCellWithItemInfo(model));
    }

    // Same steps as for a running row, with the drawn row's own setter and height, which includes
    // the winner's box.
    std::shared_ptr<ZUVOpenedSnatchCell> drawn(const std::shared_ptr<ZUVTreasureModel>& model) {
        auto cell = ZUVBaseCell::cellFromTableView<ZUVOpenedSnatchCell>(nullptr);
        cell->setHisTreasureInfo(model);
        return place(cell, ZUVOpenedSnatchCell::heightForCellWithInfoItem(model));
    }

    static std::vector<std::string> gridTexts(const std::shared_ptr<UICollectionView>& grid) {
        std::vector<std::string> texts;
        for (int64_t item = 0; item < grid->numberOfItemsInSection(0); ++item) {
            auto cell = std::dynamic_pointer_cast<ZUVSnatchNumItemCell>(
                grid->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(item, 0)));
            // An item without a cell still adds an entry, so the size equals the grid's item count
            // and a missing cell shows up as text in the failure.
            texts.push_back(cell ? cell->snatchNumLabel()->text() : "<not shown>");
        }
        return texts;
    }

    std::shared_ptr<UIWindow> window;
    std::vector<int64_t> actions;
};

TEST_F(SnatchCellsTest, TheBarShowsAtLeastOnePercentAndBecomesALineWhileOpening) {
    auto bar = ZUVOpenProgressView::create(CGRectMake(0, 0, 200, 4));
    struct Case {
        double progress, fillWidth;
    };
    // On a bar 200 wide, one percent is 2 points. 0.4 is raised to one percent and fills 2, while
    // 0 and -3 fill nothing, and 250 is held at the full 200.
    for (const Case& c : std::vector<Case>{{0, 0}, {0.4, 2}, {1, 2}, {50, 100}, {99.5, 199}, {100, 200}, {250, 200}, {-3, 0}}) {
        bar->setProgress(c.progress);
        EXPECT_DOUBLE_EQ(bar->progressView()->frame().size.width, c.fillWidth) << c.progress;
        EXPECT_EQ(bar->progressView()->frame().size.height, 4);
    }
    auto unplaced = ZUVOpenProgressView::create();
    unplaced->setProgress(50);
    EXPECT_EQ(unplaced->frame().size.width, UIScreen::mainScreen()->bounds().size.width - 211)
        << "a bar not laid out takes the list cells' width";

    // Progress is set to 60 first, so the zeros below show that opening clears it, and not that it
    // was empty before.
    bar->setProgress(60);
    bar->setIsOpening(true);
    EXPECT_TRUE(bar->isOpening());
    EXPECT_EQ(bar->frame().size.height, 0.5);
    EXPECT_EQ(bar->progressView()->frame().size.width, 0);
    EXPECT_EQ(bar->progress(), 0);
}

TEST_F(SnatchCellsTest, ARunningRowShowsItsCountsProgressAndReward) {
    auto model = issue(4, false);
    auto cell = running(model);
    EXPECT_EQ(cell->treasureTitleLabel()->text(), "蓝牙耳机 第12期");
    EXPECT_EQ(cell->totalNeedLabel()->text(), "总需要1000份");
    EXPECT_EQ(cell->remainLabel()->text(), "剩余250份");
    EXPECT_EQ(cell->joinLabel()->text(), "参与4份");
    // Filling the row also writes the progress into the model: (1000 - 250) / 1000 is 75 percent.
    EXPECT_EQ(model->progress, 75);
    EXPECT_EQ(cell->openProgressView()->progress(), 75);
    EXPECT_FALSE(cell->rewardButton()->isHidden());
    EXPECT_EQ(cell->collectionView()->frame().size.height, 0) << "collapsed";
    EXPECT_EQ(cell->checkSnatchNumBtn()->currentTitle(), "查看夺号");
    EXPECT_TRUE(cell->sepLine()->isHidden());
    cell->setSepLineShow(true);
    EXPECT_FALSE(cell->sepLine()->isHidden());

    Finger().tap(cell->rewardButton());
    EXPECT_EQ(actions, (std::vector<int64_t>{ZUVSnatchCellActionReward}));

    // The model is changed in place, and the row follows when it is given the model again.
    model->remainCnt = 0;
    cell->setTreasureInfo(model);
    EXPECT_TRUE(cell->rewardButton()->isHidden()) << "nothing left to join";
    EXPECT_EQ(model->progress, 100);

    // With a total of 0 there is nothing to divide by, so the progress set beforehand has to stay
    // at 12.
    auto unsold = issue(1, false);
    unsold->totalCnt = 0;
    unsold->progress = 12;
    cell->setTreasureInfo(unsold);
    EXPECT_EQ(unsold->progress, 12) << "no copies needed: nothing computed";
}

TEST_F(SnatchCellsTest, TheNumberButtonFlipsTheIssueAndTheRowGrowsByItsGrid) {
    auto model = issue(7, false);
    EXPECT_EQ(ZUVSnatchingCell::heightForCellWithItemInfo(model), 122);
    EXPECT_EQ(ZUVOpenedSnatchCell::heightForCellWithInfoItem(model), 212.5);
    auto cell = running(model);
    Finger().tap(cell->checkSnatchNumBtn());
    EXPECT_TRUE(model->isCheckJoinNums);
    EXPECT_EQ(actions, (std::vector<int64_t>{ZUVSnatchCellActionCheckNum}));
    // Seven numbers at three a row need three rows of 32 points, which makes 96. The drawn row
    // grows by the same amount.
    EXPECT_EQ(ZUVSnatchingCell::heightForCellWithItemInfo(model), 122 + 96);
    EXPECT_EQ(ZUVOpenedSnatchCell::heightForCellWithInfoItem(model), 212.5 + 96);

    cell = running(model);  // the host reloads the row
    EXPECT_EQ(cell->checkSnatchNumBtn()->currentTitle(), "收起");
    EXPECT_EQ(cell->collectionView()->frame().size.height, 96);
    EXPECT_EQ(gridTexts(cell->collectionView()).size(), 7u);

    // The grid stops at twelve items, so 20 numbers take four rows, or 128 points, and not seven.
    model->joinNumbers = numbers(20);
    EXPECT_EQ(ZUVSnatchingCell::heightForCellWithItemInfo(model), 122 + 128);
}

TEST_F(SnatchCellsTest, TheGridShowsTwelveItemsTheLastOpeningAllNumbers) {
    struct Case {
        int count;
        size_t items;
        bool showAll;
    };
    // Twelve numbers still fit as they are. From 13 on, the twelfth place goes to the "查看全部" item,
    // which leaves eleven numbers before it.
    for (const Case& c : std::vector<Case>{{13, 12, true}, {12, 12, false}, {21, 12, true}, {3, 3, false}}) {
        // The list is compared as a whole for each count, so taps from the case before must be
        // gone.
        actions.clear();
        auto cell = running(issue(c.count, true));
        const auto texts = gridTexts(cell->collectionView());
        ASSERT_EQ(texts.size(), c.items) << c.count;
        EXPECT_EQ(texts.front(), "10000001");
        EXPECT_EQ(texts.back() == "查看全部", c.showAll) << c.count;
        if (c.showAll) {
            EXPECT_EQ(texts[10], "10000011") << "eleven numbers before it";
        }
        auto last = cell->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(c.items - 1, 0));
        ASSERT_TRUE(last);
        if (c.showAll) {
            EXPECT_EQ(std::dynamic_pointer_cast<ZUVSnatchNumItemCell>(last)->snatchNumLabel()->textAlignment(),
                      NSTextAlignmentRight);
        }
        Finger().tap(last);
        auto first = cell->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0));
        Finger().tap(first);
        // The report depends on the position: with exactly 12 numbers the last item is a number
        // and still sends the action. The list holds one entry at most, so the tap on the first
        // item is shown to add nothing.
        const std::vector<int64_t> expected =
            c.items == 12 ? std::vector<int64_t>{ZUVSnatchCellActionAllNums} : std::vector<int64_t>{};
        EXPECT_EQ(actions, expected) << c.count << ": only the twelfth item reports";
        // Takes the row out of the window so that rows from earlier cases don't pile up there.
        cell->removeFromSuperview();
    }
}

TEST_F(SnatchCellsTest, ADrawnRowShowsItsWinnerAndWhetherTheUserWon) {
    auto model = issue(2, false);
    auto cell = drawn(model);
    EXPECT_EQ(cell->winnerNickView()->titleLabel()->text(), "获  奖  者");
    EXPECT_EQ(cell->winnerNickView()->contentLabel()->text(), "甲");
    // The winner's 9 copies, not the user's own 2.
    EXPECT_EQ(cell->joinCountView()->contentLabel()->text(), "9份");
    EXPECT_EQ(cell->luckNumView()->contentLabel()->text(), "10000007");
    EXPECT_EQ(cell->luckNumView()->contentColor(), 0xFF6969u);
    // The end time 1700000000 is 22:13:20 on 14 November in UTC, and eight hours later in the
    // pinned zone, which moves it to the next day.
    EXPECT_EQ(cell->openTimeView()->contentLabel()->text(), "2023-11-15 06:13:20");
    EXPECT_EQ(cell->winnerImageView()->image()->name(), "db_winprize_other");
    EXPECT_EQ(cell->winnerBox()->frame().size.height, 102.5);
    EXPECT_EQ(cell->winnerBox()->frame().origin.y, 15 + 80 + 5) << "right under the collapsed grid";

    // The user's uid is set to the winner's, so the same issue must now show the image for a win
    // of one's own.
    auto me = ZUVPersonInfo::create();
    me->uid = 20001;
    ZUVPersonInfo::setMyself(me);
    model->isCheckJoinNums = true;
    cell = drawn(model);
    EXPECT_EQ(cell->winnerImageView()->image()->name(), "db_winprize_self");
    // Two numbers fill one grid row of 32 points, which pushes the winner's box down from 100 to
    // 132.
    EXPECT_EQ(cell->winnerBox()->frame().origin.y, 15 + 80 + 5 + 32);
    // The issue was expanded, so this tap flips it the other way from the running row's test.
    Finger().tap(cell->checkSnatchNumBtn());
    EXPECT_FALSE(model->isCheckJoinNums);
    EXPECT_EQ(actions, (std::vector<int64_t>{ZUVSnatchCellActionCheckNum}));

    auto nobody = ZUVTreasureModel::create();
    cell->setHisTreasureInfo(nobody);  // a drawn issue without its winner shows empty lines
    EXPECT_EQ(cell->winnerNickView()->contentLabel()->text(), "");
}

TEST_F(SnatchCellsTest, TheAllNumbersPageListsEveryNumberFiveARow) {
    auto page = ZUVAllSnatchNumController::create();
    // The numbers are handed over as a split list before the page goes into the window. Unlike the
    // grid inside a row, this page does not stop at twelve items.
    page->setSnatchNumLists(issue(21, true)->joinNumberLists());
    auto navigation = UINavigationController::createWithRootViewController(page);
    window->setRootViewController(navigation);
    window->layoutIfNeeded();
    page->collectionView()->layoutIfNeeded();
    EXPECT_EQ(page->navigationItem()->title(), "全部夺号");
    const auto texts = gridTexts(page->collectionView());
    ASSERT_EQ(texts.size(), 21u);
    EXPECT_EQ(texts[20], "10000021");
    auto last = page->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(20, 0));
    auto first = page->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0));
    ASSERT_TRUE(last && first);
    EXPECT_EQ(first->frame().origin.y, 15);
    // Item 20 is the twenty-first number. At five a row it opens the fifth row, four rows of 32
    // below the top inset of 15, which is 143.
    EXPECT_EQ(last->frame().origin.y, 15 + 4 * 32) << "the fifth row holds the last one";
    EXPECT_DOUBLE_EQ(first->frame().size.width, (UIScreen::mainScreen()->bounds().size.width - 20) / 5);

    // Emptying the list while the page is showing must bring the grid down to no items, not leave
    // the old ones.
    page->setSnatchNumLists({});
    page->collectionView()->layoutIfNeeded();
    EXPECT_EQ(page->collectionView()->numberOfItemsInSection(0), 0);
}

}  // namespace
