// The lottery's records and list transforms: the issue with its derived
// values (numbers, grid heights, progress, draw time), the person in an
// issue, and the four list replies.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "NSLocale.h"
#include "NSTimeZone.h"
#include "UI/SnatchTreasure/ZUVPrizeWinner.h"
#include "UI/SnatchTreasure/ZUVTreasureModel.h"
#include "UIKitTest.h"

namespace {

// Fixture for records built straight from JSON. The transforms are reached by name and times are
// written in the default time zone, so SetUp registers the first and fixes the second before a
// test runs.
class SnatchRecordsTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        registerResultTransforms();
        // Expected times in the tests are written for this zone, eight hours ahead of UTC, so they
        // don't depend on the machine's own setting.
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Asia/Shanghai"));
    }
    void TearDown() override {
        // The default zone is shared by the whole process, so it is put back for the tests that
        // follow.
        NSTimeZone::setDefaultTimeZone(std::nullopt);
        UIKitTest::TearDown();
    }

    // Runs one named transform on a successful result and returns the data it leaves. The data is
    // "before" at the start, so a transform that touches nothing can be told from one that sets
    // null or an empty list.
    static Value transformed(const char* transform, const Json& data) {
        auto result = ZUVResult::create();
        result->success = true;
        result->setDataOriginal(data);
        result->data = Value("before");
        ZUVResultTransforms::transformNamed(transform)(*result);
        return result->data;
    }

    static std::vector<std::shared_ptr<ZUVTreasureModel>> models(const Value& list) {
        std::vector<std::shared_ptr<ZUVTreasureModel>> out;
        for (const Value& element : list.list()) out.push_back(element.objectAs<ZUVTreasureModel>());
        return out;
    }

    // Sets only the two inputs of the number grid: the joined text, which may be absent, and
    // whether the grid is expanded.
    static std::shared_ptr<ZUVTreasureModel> withNumbers(std::optional<std::string> numbers, bool expanded) {
        auto model = ZUVTreasureModel::create();
        model->joinNumbers = std::move(numbers);
        model->isCheckJoinNums = expanded;
        return model;
    }

    // Gives a comma-separated run starting at 10000001, so numbers(3) is
    // "10000001,10000002,10000003" and numbers(0) is the empty string.
    static std::string numbers(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += (i ? "," : "") + std::to_string(10000001 + i);
        return text;
    }
};

// The reply also carries joinNumberLists, openTime and the winner's state, which the model works
// out for itself. The checks show that the derived values win over those keys, and that the issue
// sent as the text "1024" becomes a number.
TEST_F(SnatchRecordsTest, AnIssueIsFilledFromItsReplyWithTheWinnerNested) {
    auto model = ZUVTreasureModel::recordFromDictionary(
        {{"issue", "1024"},     {"goodsName", "蓝牙耳机"}, {"title", "蓝牙耳机 第1024期"}, {"goodsid", 7},
         {"winState", 2},       {"totalCnt", 100},        {"remainCnt", 0},                {"endTime", 1700000000},
         {"joinCnt", 3},        {"joinNumbers", "10000001,10000007,10000042"},            {"luckyNumber", 10000042},
         {"joinNumberLists", Json::array({"x"})},        {"openTime", "stored"},
         {"winInfo", {{"uid", 20001}, {"nick", "甲"}, {"luckyNumber", 10000042}, {"state", true}}}});
    ASSERT_TRUE(model && model->winInfo);
    EXPECT_EQ(model->issue, 1024);
    EXPECT_EQ(model->winState, ZUVTreasureWinStateDrawn);
    EXPECT_EQ(model->joinNumberLists(), (std::vector<std::string>{"10000001", "10000007", "10000042"}))
        << "derived from joinNumbers, never the reply's own key";
    // 1700000000 is 22:13:20 UTC on 14 November 2023, and eight hours more lead into the next day.
    // The reply's "stored" is not used.
    EXPECT_EQ(model->openTime(), "2023-11-15 06:13:20");
    EXPECT_EQ(model->winInfo->nick, "甲");
    EXPECT_EQ(model->winInfo->luckyNumber, 10000042);
    EXPECT_FALSE(model->winInfo->state()) << "nobody is signed in";
    EXPECT_FALSE(model->isCheckJoinNums);
}

// The cell heights fit rows of three numbers, each row 32 high, capped at 128: 4 numbers take 2
// rows or 64, 7 take 3 rows or 96, and 20 would take 7 rows but stay at 128. The header fits more
// into a row, since 4 numbers need only one there. A collapsed grid has height 0 in both, yet
// keeps its count.
TEST_F(SnatchRecordsTest, NumbersAndGridHeights) {
    struct Case {
        std::optional<std::string> numbers;
        bool expanded;
        size_t count;
        double cellHeight;
        double headerHeight;
    };
    const std::vector<Case> cases = {
        {std::nullopt, true, 0, 0, 0},
        {"", true, 1, 32, 32},  // one empty number, one row
        {numbers(4), true, 4, 64, 32},
        {numbers(4), false, 4, 0, 0},
        {numbers(7), true, 7, 96, 64},
        {numbers(20), true, 20, 128, 128},
        {numbers(25), true, 25, 128, 128},
        {",,", true, 3, 32, 32},
    };
    for (const Case& c : cases) {
        auto model = withNumbers(c.numbers, c.expanded);
        EXPECT_EQ(model->joinNumberLists().size(), c.count) << c.numbers.value_or("<none>");
        EXPECT_EQ(model->joinNumberCount(), static_cast<int64_t>(c.count));
        EXPECT_EQ(model->joinNumsHeight(), c.cellHeight) << c.count;
        EXPECT_EQ(model->joinNumsHeightForHeader(), c.headerHeight) << c.count;
    }
    EXPECT_EQ(withNumbers(" 1 ,2", true)->joinNumberLists(), (std::vector<std::string>{" 1 ", "2"}))
        << "nothing trimmed";
    // An empty field and an index outside the list both give an empty string, so a caller who must
    // tell them apart has to compare with joinNumberCount(). Reading by index works on a collapsed
    // grid too.
    auto three = withNumbers("7,,9", false);
    EXPECT_EQ(three->joinNumberAt(0), "7");
    EXPECT_EQ(three->joinNumberAt(1), "");
    EXPECT_EQ(three->joinNumberAt(2), "9");
    EXPECT_EQ(three->joinNumberAt(3), "");
    EXPECT_EQ(three->joinNumberAt(-1), "");
    // A very long list is still counted and indexed in full while its height stays at the cap. The
    // last entry is 10000001 + 99999 = 10100000.
    auto many = withNumbers(numbers(100000), true);
    EXPECT_EQ(many->joinNumberCount(), 100000);
    EXPECT_EQ(many->joinNumsHeight(), 128);
    EXPECT_EQ(many->joinNumberAt(99999), "10100000");
    // Null and empty text stay distinct when read from a reply: null means no numbers, while empty
    // text splits into one empty number.
    EXPECT_EQ(ZUVTreasureModel::recordFromDictionary({{"joinNumbers", nullptr}})->joinNumberCount(), 0);
    EXPECT_EQ(ZUVTreasureModel::recordFromDictionary({{"joinNumbers", ""}})->joinNumberCount(), 1);
}

// Progress is (total - remain) / total in percent, held between 0 and 100. For 200 and 199 that is
// 1/200 or 0.5; for 10 and 30 it would be -200 and becomes 0; for 10 and -3 it would be 130 and
// becomes 100. A total of zero or less has no answer.
TEST_F(SnatchRecordsTest, ProgressIsTheShareTakenHeldInsideItsRange) {
    struct Case {
        int64_t total, remain;
        std::optional<double> progress;
    };
    // The largest 64-bit value checks that the arithmetic doesn't overflow on the way. With half
    // of it plus one remaining, the share differs from 50 by less than a double can show.
    const int64_t big = INT64_MAX;
    const std::vector<Case> cases = {
        {200, 199, 0.5}, {1000, 250, 75}, {1000, 1000, 0}, {10, 0, 100},  {0, 5, std::nullopt},
        {-4, 1, std::nullopt}, {10, 30, 0}, {10, -3, 100}, {big, 0, 100}, {big, big / 2 + 1, 50},
    };
    for (const Case& c : cases) {
        const auto progress = ZUVTreasureModel::progressOfCounts(c.total, c.remain);
        // This must hold before the values are compared, because the expected optional is read
        // below without a check of its own.
        ASSERT_EQ(progress.has_value(), c.progress.has_value()) << c.total << "/" << c.remain;
        if (progress) {
            EXPECT_DOUBLE_EQ(*progress, *c.progress) << c.total << "/" << c.remain;
        }
    }
    auto model = ZUVTreasureModel::recordFromDictionary({{"totalCnt", 0}, {"remainCnt", 0}, {"progress", 42}});
    // With a total of 0 the update reports false and leaves the 42 alone. With 4 and 1 it becomes
    // (4 - 1) / 4, which is 75.
    EXPECT_FALSE(model->updateProgress());
    EXPECT_EQ(model->progress, 42) << "the reply's value stays when nothing can be computed";
    model->totalCnt = 4;
    model->remainCnt = 1;
    EXPECT_TRUE(model->updateProgress());
    EXPECT_EQ(model->progress, 75);
}

// Whether the winner is the signed-in user is asked on every call and not stored: the same object
// answers false before setMyself() and true after it, whatever the reply said in "state".
TEST_F(SnatchRecordsTest, APersonKnowsWhetherItIsTheSignedInUserAndTellsItsTimes) {
    NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier("zh_CN"));
    auto winner = ZUVPrizeWinner::recordFromDictionary(
        {{"uid", 20003}, {"time", 0}, {"endTime", -86400}, {"state", true}, {"openTime", "x"}, {"sscIssue", "20260101-042"}});
    ASSERT_TRUE(winner);
    EXPECT_FALSE(winner->state());
    auto me = ZUVPersonInfo::create();
    me->uid = 20003;
    ZUVPersonInfo::setMyself(me);
    EXPECT_TRUE(winner->state());
    // Time 0 is midnight UTC, hence 08:00 in the fixture's zone, and -86400 is exactly one day
    // earlier. openTime() is worked out from endTime, so the reply's "x" is ignored.
    EXPECT_EQ(winner->joinTime(), "1970-01-01 08:00:00");
    EXPECT_EQ(winner->openTime(), "1969-12-31 08:00:00");
    EXPECT_EQ(winner->sscIssue, "20260101-042");
    winner->endTime = INT64_MAX;  // far beyond any calendar: held at its end, no crash
    EXPECT_FALSE(winner->openTime().empty());
    winner->endTime = INT64_MIN;
    EXPECT_FALSE(winner->openTime().empty());
    NSLocale::setCurrentLocale(std::nullopt);

    auto person = ZUVPersonInfo::create();
    person->uid = 7;
    person->nick = "乙";
    person->head = "http://127.0.0.1/a.jpg";
    auto fromPerson = ZUVPrizeWinner::objectWithPersonInfo(person);
    ASSERT_TRUE(fromPerson);
    // Comparing the whole JSON form and not just three fields means that any further field showing
    // up in it would fail the test.
    EXPECT_EQ(fromPerson->toJson(), ZUVPrizeWinner::recordFromDictionary({{"uid", 7}, {"nick", "乙"}, {"head", person->head}})->toJson());
    EXPECT_EQ(ZUVPrizeWinner::objectWithPersonInfo(nullptr), nullptr);
}

// Both transforms share the handling of a well-formed list: elements that are not objects are
// dropped and the order of the rest is kept. A "list" that is missing or no array gives null and
// not an empty list, so callers must be ready for either.
TEST_F(SnatchRecordsTest, AllIssuesAndWinListsComeFromTheirList) {
    const Json list = {{"list", {{{"issue", 1}}, "not an issue", {{"issue", 2}}}}};
    for (const char* transform : {"handleAllDuobaoListdata", "handleUserWinList"}) {
        const Value data = transformed(transform, list);
        ASSERT_TRUE(data.isList()) << transform;
        auto issues = models(data);
        ASSERT_EQ(issues.size(), 2u) << transform;
        EXPECT_EQ(issues[0]->issue, 1);
        EXPECT_EQ(issues[1]->issue, 2);
        EXPECT_TRUE(transformed(transform, {{"list", "x"}}).isNull()) << transform;
        EXPECT_TRUE(transformed(transform, Json::object()).isNull()) << transform;
    }
    // Data that is no object: the all-issues list has nothing, the win list
    // keeps what it had.
    EXPECT_TRUE(transformed("handleAllDuobaoListdata", "text").isNull());
    // "before" is the value planted by transformed(), so it shows that the data was left
    // untouched.
    EXPECT_EQ(transformed("handleUserWinList", "text").json(), "before");
}

// The result is a list of two lists, running issues first and history second. History is sorted by
// endTime, latest first, with a stable order: 2, 4 and 5 all end at 300 and stay in that order,
// then come 3 with 200 and 1 with 100.
TEST_F(SnatchRecordsTest, TheUsersIssuesAreRunningThenHistoryLatestFirst) {
    const Json history = {{{"issue", 1}, {"endTime", 100}}, {{"issue", 2}, {"endTime", 300}},
                          {{"issue", 3}, {"endTime", 200}}, {{"issue", 4}, {"endTime", 300}},
                          {{"issue", 5}, {"endTime", 300}}};
    Value data = transformed("handleUserDuobaoListData", {{"hisList", history}});
    ASSERT_TRUE(data.isList());
    ASSERT_EQ(data.list().size(), 2u);
    // The reply has no curList, but its place is still filled with an empty list so that history
    // remains at index 1.
    EXPECT_TRUE(data.list()[0].list().empty());
    std::vector<int64_t> order;
    for (const auto& model : models(data.list()[1])) order.push_back(model->issue);
    EXPECT_EQ(order, (std::vector<int64_t>{2, 4, 5, 3, 1})) << "equal end times keep the server's order";

    // An object without any known key still becomes an issue in the history, since only the count
    // is checked for it.
    data = transformed("handleUserDuobaoListData", {{"curList", {{{"issue", 9}}}}, {"hisList", Json::array({Json{{"a", 1}}})}});
    EXPECT_EQ(models(data.list()[0]).at(0)->issue, 9);
    EXPECT_EQ(data.list()[1].list().size(), 1u);

    // Data that is no object gives one empty list and not a pair of empty lists, so the size must
    // be checked before index 0 or 1 is used.
    for (const Json& bad : {Json("text"), Json::array(), Json(nullptr)}) {
        data = transformed("handleUserDuobaoListData", bad);
        ASSERT_TRUE(data.isList()) << bad.dump();
        EXPECT_TRUE(data.list().empty()) << bad.dump();
    }
}

// In this list the winner's fields lie beside the issue's own. The nested winInfo names a
// different person on purpose, to show that it is replaced by the one read from the element
// itself.
TEST_F(SnatchRecordsTest, PastDrawsTakeTheWinnerFromTheElementsTopLevel) {
    const Json element = {{"issue", 8},
                          {"endTime", 1700000000},
                          {"uid", 20005},
                          {"nick", "顶层"},
                          {"luckyNumber", 10000003},
                          {"sscIssue", "20231115-031"},
                          {"winInfo", {{"uid", 1}, {"nick", "嵌套"}}}};
    Value data = transformed("handleDuobaoHistoryList", {{"list", {element}}});
    auto issues = models(data);
    ASSERT_EQ(issues.size(), 1u);
    ASSERT_TRUE(issues[0]->winInfo);
    EXPECT_EQ(issues[0]->winInfo->nick, "顶层");
    EXPECT_EQ(issues[0]->winInfo->uid, 20005);
    // The winner is read from the whole element, so it also carries the issue number and end time
    // of the draw.
    EXPECT_EQ(issues[0]->winInfo->issue, 8);
    EXPECT_EQ(issues[0]->winInfo->endTime, 1700000000);

    // Here a "list" that is no array gives an empty list, unlike the all-issues and win lists,
    // which give null. Data that is no object again leaves the result as it was.
    data = transformed("handleDuobaoHistoryList", {{"list", 3}});
    ASSERT_TRUE(data.isList());
    EXPECT_TRUE(data.list().empty());
    EXPECT_EQ(transformed("handleDuobaoHistoryList", "text").json(), "before");
}

}  // namespace
