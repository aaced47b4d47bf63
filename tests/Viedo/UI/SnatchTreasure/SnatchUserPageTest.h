/*
 * Makes the replies and the opened page that tests of a person's snatch page work on. issue()
 * builds one record, and snatchReply() and winReply() wrap runs of such records into complete
 * reply texts. A test that wants rows sets those replies on the server before open(), because the
 * page sends its requests while it opens. open() leaves the page in a shared member, which child()
 * reads, so child() may only be used afterwards; queriesTo() then tells what was asked.
 */
#pragma once
// The fixture of a person's snatch page: the lottery pages' fixture with
// replies for the person's snatch records and wins, a page opener, and the
// issue records the replies are made of.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "LotteryPageTest.h"
#include "UINavigationController.h"
#include "UI/SnatchTreasure/ZUVPrizeWinner.h"
#include "UI/SnatchTreasure/ZUVSnatchTreaureUserController.h"

class SnatchUserPageTest : public LotteryPageTest {
protected:
    static constexpr const char* kSnatchPath = "/qvapi/GetUserDuobaoList";
    static constexpr const char* kWinPath = "/qvapi/GetUserWinList";
    static constexpr int64_t kPerson = 40007;

    // The number drives the title, goods id and end time, so records differ predictably: issue
    // 7001 has goods id 31 and ends at 1483235801. The default joinCnt of 2 matches the two
    // joinNumbers.
    static Json issue(int64_t number, int64_t winState, int64_t joinCnt = 2) {
        return {{"issue", number},     {"goodsid", 30 + number % 5}, {"goodsName", "耳机"},
                {"title", "耳机 第" + std::to_string(number) + "期"}, {"winState", winState},
                {"totalCnt", 100},     {"remainCnt", 40},            {"endTime", 1483228800 + number},
                {"joinCnt", joinCnt},  {"joinNumbers", "10000001,10000002"}, {"luckyNumber", 10000042}};
    }
    static std::string snatchReply(int running, int drawn) {
        // Starting from explicit arrays makes a count of 0 come out as [] and not as null.
        Json cur = Json::array(), his = Json::array();
        for (int i = 0; i < running; ++i) cur.push_back(issue(7000 + i, 0));
        for (int i = 0; i < drawn; ++i) his.push_back(issue(6000 + i, 2));
        return Json{{"errcode", 0}, {"data", {{"curList", cur}, {"hisList", his}}}}.dump();
    }
    // "first" shifts the run, so that several replies need not overlap: winReply(3, 2) holds
    // issues 5003 and 5004.
    static std::string winReply(int first, int count) {
        Json list = Json::array();
        for (int i = 0; i < count; ++i) list.push_back(issue(5000 + first + i, 2, 12));
        return Json{{"errcode", 0}, {"data", {{"list", list}}}}.dump();
    }

    void SetUp() override {
        LotteryPageTest::SetUp();
        // The reward records tab loads too; tests about it answer otherwise.
        server.replyJson("GET", "/qvapi/GetUserRewardHistory", R"({"errcode":0,"data":{"list":[]}})");
    }
    void releasePages() override {
        page = nullptr;
        LotteryPageTest::releasePages();
    }
    // The person is set before the push, since opening already sends requests with the uid. Idling
    // lets the replies come in, and the layout runs again after the clock has moved, so that
    // frames and offsets are settled on return. A second call points "page" at the newer page, so
    // keep the returned pointer to reach the older one.
    std::shared_ptr<ZUVSnatchTreaureUserController> open(int64_t uid = kPerson, const std::string& head = "") {
        auto person = ZUVPrizeWinner::create();
        person->uid = uid;
        person->nick = "小明";
        person->head = head;
        auto opened = ZUVSnatchTreaureUserController::create();
        opened->setSnatchUserInfo(person);
        navigation->pushViewController(opened, false);
        runUntilIdle();
        window->layoutIfNeeded();
        advance(1);
        window->layoutIfNeeded();
        page = opened;
        return opened;
    }
    // Queries come back in the order the server received them, and their number shows how often
    // the path was asked.
    std::vector<QueryPairs> queriesTo(const std::string& path) const {
        std::vector<QueryPairs> queries;
        for (const auto& request : server.requests())
            if (request.path == path) queries.push_back(queryPairs(request.query));
        return queries;
    }
    std::shared_ptr<QnSubViewController> child(std::size_t index) const { return page->conrollersArray().at(index); }

    std::shared_ptr<ZUVSnatchTreaureUserController> page;
};
