/*
 * Answers three requests about single lottery issues: one issue in full, the drawn issues of one
 * goods, and the drawn issues one person won. Each handler first lets the lottery draw what is
 * due, then reads the issues, so state and winners agree within a reply. The uid standing for the
 * development account is looked up once per request and handed to the helpers that name owners.
 * The two history requests differ in which issues they pick and how they build a row; sorting and
 * paging are shared. They collect pointers into the lottery's own vector, which must not grow
 * until the reply is built.
 */
#include "LotteryDetailReplies.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "DevServerReplies.h"
#include "Lottery.h"
#include "LotteryJson.h"
#include "ReplyParameters.h"

namespace {

using LotteryDetailReplies::kTopPlaces;

using LotteryJson::developmentUid;
using LotteryJson::issueFields;
using LotteryJson::personFields;
using LotteryJson::winnerFields;

// Relies on `ranked` coming most copies first and cuts it after kTopPlaces people. A skipped uid 0
// takes no place: (0, 50), (7, 30), (8, 20), (9, 10), (5, 1) gives 7, 8 and 9.
Json topPlaces(const ReplyContext& context, const std::vector<std::pair<int64_t, int64_t>>& ranked) {
    Json list = Json::array();
    for (const auto& [uid, count] : ranked) {
        if (static_cast<int64_t>(list.size()) >= kTopPlaces) break;
        if (uid == 0) continue;  // the development account before it signed in
        Json person = personFields(context, uid);
        person["joinCnt"] = count;
        list.push_back(std::move(person));
    }
    return list;
}

// One record per purchase, newest first.
Json joinRecords(const ReplyContext& context, const LotteryIssue& issue, int64_t development) {
    const std::vector<LotteryJson::Purchase> purchases = LotteryJson::purchasesOf(issue, development);
    Json list = Json::array();
    // Purchases come in the order they were bought, so walking them backwards puts the newest
    // first and the cap drops the oldest. Skipped purchases of uid 0 don't count towards the cap.
    for (auto it = purchases.rbegin(); it != purchases.rend(); ++it) {
        if (static_cast<int64_t>(list.size()) >= LotteryDetailReplies::kMostJoinRecords) break;
        if (it->uid == 0) continue;
        Json record = personFields(context, it->uid);
        record["joinCnt"] = it->count;
        record["time"] = it->time;
        list.push_back(std::move(record));
    }
    return list;
}

Json detailInfo(const ReplyContext& context) {
    Lottery& lottery = context.catalogue.lottery();
    // Must come before the lookup: an issue whose countdown has run out would otherwise still be
    // reported as counting, without its winner.
    lottery.update(context.now);
    const LotteryIssue* issue = lottery.issue(ReplyParameters::integer(context.parameters, "issue"));
    if (!issue) return DevServerReplies::refusal(LotteryDetailReplies::kUnknownIssue, "本期不存在");
    const int64_t development = developmentUid(context);
    Json data = issueFields(context, *issue);

    // The viewer's own "joinCnt" sits at the top level, while the winner's stays inside "winInfo",
    // so the two counts don't overwrite each other.
    LotteryJson::addHoldings(context, *issue, context.viewer, data);
    // The key is left out altogether while there is no winner, rather than sent as null.
    if (Json winner = winnerFields(context, *issue, development); !winner.is_null()) data["winInfo"] = winner;
    data["richBang"] = topPlaces(context, lottery.richList(*issue, development));
    data["offerBang"] = topPlaces(context, lottery.offerList(*issue));
    data["joinUserList"] = joinRecords(context, *issue, development);
    return DevServerReplies::success(data);
}

// The issues newest draw first, paged by the request's "page" ("page" 1 or
// less is the start, a larger one the rows the app holds) and "limit".
Json pageOfIssues(const ReplyContext& context, std::vector<const LotteryIssue*> issues,
                  const std::function<Json(const LotteryIssue&)>& row) {
    const int64_t page = ReplyParameters::integer(context.parameters, "page", 1);
    // A limit of 0 becomes 1 and one of 500 becomes kMostHistoryRows, so a request can't ask for
    // an empty or unbounded page.
    const int64_t limit =
        std::clamp<int64_t>(ReplyParameters::integer(context.parameters, "limit", 20), 1, LotteryDetailReplies::kMostHistoryRows);
    // Stable, so issues with the same draw time keep the lottery's order and a row doesn't move
    // between two pages.
    std::stable_sort(issues.begin(), issues.end(),
                     [](const LotteryIssue* a, const LotteryIssue* b) { return a->endTime > b->endTime; });
    // The page is a row offset and isn't multiplied by the limit: page 20 with limit 20 gives the
    // rows at index 20 to 39. An offset beyond the last issue gives an empty list.
    const auto start = static_cast<std::size_t>(std::max<int64_t>(page <= 1 ? 0 : page, 0));
    Json list = Json::array();
    for (std::size_t index = start; index < issues.size() && static_cast<int64_t>(list.size()) < limit; ++index)
        list.push_back(row(*issues[index]));
    return DevServerReplies::success({{"list", std::move(list)}});
}

Json historyList(const ReplyContext& context) {
    Lottery& lottery = context.catalogue.lottery();
    lottery.update(context.now);
    const int64_t goodsid = ReplyParameters::integer(context.parameters, "goodsid");
    std::vector<const LotteryIssue*> drawn;
    for (const auto& issue : lottery.issues())
        if (issue.goodsid == goodsid && issue.state == LotteryIssue::Drawn) drawn.push_back(&issue);
    const int64_t development = developmentUid(context);
    return pageOfIssues(context, std::move(drawn), [&](const LotteryIssue& issue) {
        Json row = issueFields(context, issue);
        Json winner = winnerFields(context, issue, development);
        // Copies the winner's fields over the row. Both carry the issue, lucky number and draw
        // time from the same issue, so overwriting those changes nothing.
        if (winner.is_object())
            for (auto& [key, value] : winner.items()) row[key] = value;
        return row;
    });
}

// The drawn issues `uid` won; each row carries the issue, its lucky number
// and draw time, and the copies the winner held in it.
Json userWinList(const ReplyContext& context) {
    Lottery& lottery = context.catalogue.lottery();
    lottery.update(context.now);
    const int64_t uid = ReplyParameters::integer(context.parameters, "uid");
    const int64_t development = developmentUid(context);
    std::vector<const LotteryIssue*> won;
    // winnerOf answers 0 both for an issue not drawn and for a development account that hasn't
    // signed in, so uid 0 must be ruled out or it would match those issues.
    for (const auto& issue : lottery.issues())
        if (uid != 0 && LotteryJson::winnerOf(issue, development) == uid) won.push_back(&issue);
    return pageOfIssues(context, std::move(won), [&](const LotteryIssue& issue) {
        Json row = issueFields(context, issue);
        // Every issue collected above has a winning copy, so winnerFields gives an object here and
        // not null.
        row["joinCnt"] = winnerFields(context, issue, development)["joinCnt"];
        return row;
    });
}

}  // namespace

namespace LotteryDetailReplies {

void registerReplies(ReplyTable& table) {
    table.add("GetDuobaoDetailInfo", detailInfo);
    table.add("GetDuobaoHistoryList", historyList);
    table.add("GetUserWinList", userWinList);
}

}  // namespace LotteryDetailReplies
