// The local server's lottery: the issues it is made with, copies bought
// and numbered, a sold-out issue counting down and drawn when its time has
// passed, the lists made from who bought and who was tipped, and all of it
// kept over a restart.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Catalogue.h"
#include "Lottery.h"

namespace {

// Tests hand this time, or an offset from it, to open(), buy() and update(), so count-downs are
// stepped through exactly and without waiting.
constexpr double kNow = 1750000000;
constexpr const char* kDevPhone = "13800000000";

// The catalogue dates from a day before kNow. The prizes are awarded before the lottery opens, and
// the restart test repeats that order after restore().
Catalogue madeCatalogue() {
    Catalogue catalogue(kNow - 86400);
    catalogue.awardPrizesTo(kDevPhone);
    catalogue.lottery().open(kNow);
    return catalogue;
}

TEST(Lottery, EachGoodsHasDrawnCountingAndRunningIssues) {
    Catalogue catalogue = madeCatalogue();
    const Lottery& lottery = catalogue.lottery();
    const CataloguePrize& prize = catalogue.prizes().back();
    ASSERT_EQ(lottery.goods(), (std::vector<int64_t>{prize.goodsid}));

    // The prize and the lottery describe the same draw, so the issue number, lucky number and end
    // time have to agree between them.
    const LotteryIssue* won = lottery.issue(prize.issue);
    ASSERT_TRUE(won);
    EXPECT_EQ(won->state, LotteryIssue::Drawn);
    EXPECT_EQ(won->luckyNumber, prize.luckyNumber);
    EXPECT_EQ(won->endTime, prize.endTime);
    EXPECT_FALSE(won->sscIssue.empty());
    ASSERT_TRUE(won->winningCopy());
    // The phone decides here: 999 is passed as the account both times, and with another phone the
    // same copy is not held.
    EXPECT_TRUE(lottery.holds(*won->winningCopy(), 999, kDevPhone)) << "the development account won the prize";
    EXPECT_FALSE(lottery.holds(*won->winningCopy(), 999, "13900000000"));

    int drawn = 0, counting = 0, running = 0;
    std::set<int64_t> issueNumbers;
    for (const LotteryIssue& issue : lottery.issues()) {
        EXPECT_TRUE(issueNumbers.insert(issue.issue).second) << "issue numbers are unique";
        // Numbers run on without gaps in the order of buying, so a copy's place in the list is its
        // number less kFirstNumber.
        for (std::size_t i = 0; i < issue.copies.size(); ++i)
            EXPECT_EQ(issue.copies[i].number, Lottery::kFirstNumber + static_cast<int64_t>(i));
        if (issue.state == LotteryIssue::Drawn) {
            ++drawn;
            EXPECT_EQ(issue.remainCnt(), 0);
            EXPECT_TRUE(issue.winningCopy()) << "every drawn issue has its winner";
            EXPECT_LT(issue.endTime, kNow);
        } else if (issue.state == LotteryIssue::Counting) {
            ++counting;
            // The end lies a full count-down after the time given to open(), as if the last copy
            // had gone at that moment.
            EXPECT_EQ(issue.endTime, static_cast<int64_t>(kNow) + Lottery::kCountdownSeconds);
        } else {
            ++running;
            EXPECT_GT(issue.remainCnt(), 0);
            int mine = 0;
            // holds() answers a bool, so each copy that belongs to the development account adds
            // one.
            for (const auto& copy : issue.copies) mine += lottery.holds(copy, 999, kDevPhone);
            EXPECT_GE(mine, 13) << "enough for the grid's \"查看全部\"";
        }
    }
    EXPECT_EQ(drawn, 3);
    EXPECT_EQ(counting, 1);
    EXPECT_EQ(running, 1);
}

TEST(Lottery, ASoldOutIssueCountsDownAndIsDrawnWhenItsTimeHasPassed) {
    Catalogue catalogue = madeCatalogue();
    Lottery& lottery = catalogue.lottery();
    const int64_t goods = lottery.goods().front();
    // A copy, not a reference, since the purchases below change the running issue and its size is
    // needed as it was.
    const LotteryIssue before = *lottery.runningIssue(goods);

    // The buyer comes before the person tipped. The two numbers returned continue from the copies
    // already there: with 20 sold they would be kFirstNumber + 20 and + 21.
    auto numbers = lottery.buy(goods, 20003, 20005, 2, kNow + 1);
    EXPECT_EQ(numbers, (std::vector<int64_t>{Lottery::kFirstNumber + static_cast<int64_t>(before.copies.size()),
                                             Lottery::kFirstNumber + static_cast<int64_t>(before.copies.size()) + 1}));
    EXPECT_TRUE(lottery.buy(goods, 20003, 20005, 0, kNow).empty());
    EXPECT_TRUE(lottery.buy(424242, 20003, 20005, 1, kNow).empty()) << "an unknown goods";

    // More than are left: the rest goes to the next issue.
    const int64_t left = lottery.runningIssue(goods)->remainCnt();
    // Lottery::buy() spills over into a new issue, whereas a "RewardUser" request for more copies
    // than are left is refused. Three copies too many sell out the old issue and open the next
    // with three.
    numbers = lottery.buy(goods, 20004, 20001, left + 3, kNow + 10);
    EXPECT_EQ(static_cast<int64_t>(numbers.size()), left + 3);
    const LotteryIssue* soldOut = lottery.issue(before.issue);
    EXPECT_EQ(soldOut->state, LotteryIssue::Counting);
    // The count-down starts at the time of the purchase that took the last copy, here kNow + 10,
    // and not when the issue opened.
    EXPECT_EQ(soldOut->endTime, static_cast<int64_t>(kNow) + 10 + Lottery::kCountdownSeconds);
    const LotteryIssue* next = lottery.runningIssue(goods);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->issue, before.issue + 1);
    EXPECT_EQ(next->copies.size(), 3u);
    EXPECT_EQ(numbers.back(), Lottery::kFirstNumber + 2) << "numbers start again in a new issue";

    // The issue before the one just sold out has been counting since kNow, so one second before
    // its end it must still be undrawn.
    lottery.update(kNow + Lottery::kCountdownSeconds - 1);
    EXPECT_EQ(lottery.issue(before.issue - 1)->state, LotteryIssue::Counting) << "not yet";
    // The older issue ended ten seconds earlier and the newer one ends at exactly this second.
    // Both are expected to be drawn, so an end time equal to the current time counts as passed.
    lottery.update(kNow + Lottery::kCountdownSeconds + 10);
    const LotteryIssue* startCounting = lottery.issue(before.issue - 1);
    EXPECT_EQ(startCounting->state, LotteryIssue::Drawn);
    EXPECT_EQ(lottery.issue(before.issue)->state, LotteryIssue::Drawn);
    ASSERT_TRUE(startCounting->winningCopy());
    // The lucky number must be one of the issue's own: from kFirstNumber up to, but not including,
    // kFirstNumber + totalCnt.
    EXPECT_GE(startCounting->luckyNumber, Lottery::kFirstNumber);
    EXPECT_LT(startCounting->luckyNumber, Lottery::kFirstNumber + startCounting->totalCnt);
}

TEST(Lottery, TheListsCountWhoBoughtAndWhoWasTipped) {
    Catalogue catalogue = madeCatalogue();
    Lottery& lottery = catalogue.lottery();
    const int64_t goods = lottery.goods().front();
    lottery.buy(goods, 20002, 20009, 60, kNow);
    const LotteryIssue& issue = *lottery.runningIssue(goods);
    // The second argument is the account under which the development phone's copies are listed,
    // which is why 777 turns up below with at least 13.
    const auto rich = lottery.richList(issue, 777);
    ASSERT_FALSE(rich.empty());
    EXPECT_EQ(rich.front().first, 20002) << "the biggest buyer first";
    int64_t total = 0;
    for (const auto& [uid, count] : rich) total += count;
    // Each copy is counted for exactly one buyer, so the counts add up to the copies sold.
    EXPECT_EQ(total, static_cast<int64_t>(issue.copies.size()));
    bool developmentListed = false;
    for (const auto& [uid, count] : rich) developmentListed |= uid == 777 && count >= 13;
    EXPECT_TRUE(developmentListed);
    const auto offers = lottery.offerList(issue);
    EXPECT_EQ(offers.front().first, 20009);
    // Neighbours are compared with >=, as people with equal counts may follow one another in
    // either order.
    for (std::size_t i = 1; i < offers.size(); ++i) EXPECT_GE(offers[i - 1].second, offers[i].second);
}

TEST(Lottery, EverythingIsKeptOverARestartAndDamageIsRefused) {
    Catalogue catalogue = madeCatalogue();
    const int64_t goods = catalogue.lottery().goods().front();
    catalogue.lottery().buy(goods, 20002, 20009, 150, kNow + 5);
    catalogue.lottery().update(kNow + 1000);

    Catalogue restarted(kNow - 86400);
    // Goes through text and back, as a saved file would, so a value that does not survive being
    // written as JSON shows up too.
    restarted.restore(Json::parse(catalogue.saved().dump()));
    restarted.awardPrizesTo(kDevPhone);
    // Opening again at a later time must neither add issues to the restored ones nor start their
    // count-downs anew.
    restarted.lottery().open(kNow + 2000);
    EXPECT_EQ(restarted.lottery().saved(), catalogue.lottery().saved())
        << "counting times and draws stay as they were";

    // The damage in turn: issues that are a number, a total of 0, a state of 7, two copies in an
    // issue of one, and text in place of a copy. Each has to be refused whole, leaving the lottery
    // as it was made.
    for (const Json& damaged :
         {Json{{"issues", 4}}, Json{{"issues", {{{"issue", 1}, {"totalCnt", 0}}}}},
          Json{{"issues", {{{"issue", 1}, {"totalCnt", 2}, {"state", 7}, {"copies", Json::array()}}}}},
          Json{{"issues", {{{"issue", 1}, {"totalCnt", 1}, {"copies", {{1, 2, 0, 3, 4}, {1, 2, 0, 3, 4}}}}}}},
          Json{{"issues", {{{"issue", 1}, {"totalCnt", 5}, {"copies", {"x"}}}}}}}) {
        // A new catalogue for each case keeps one damaged restore from affecting the next.
        Catalogue fresh = madeCatalogue();
        const Json made = fresh.lottery().saved();
        fresh.lottery().restore(damaged);
        EXPECT_EQ(fresh.lottery().saved(), made) << damaged.dump();
    }
}

}  // namespace
