/*
 * Answers the two list requests of the lottery: the issues not drawn yet, and the issues one
 * person holds copies in, split into current and past. Both first draw what is due, then walk the
 * issues from the highest number down and build rows with the LotteryJson helpers. The walk uses
 * pointers into the lottery's own vector, so nothing may add issues while a list is being built.
 */
#include "LotteryListReplies.h"

#include <algorithm>
#include <vector>

#include "DevServerReplies.h"
#include "Lottery.h"
#include "LotteryJson.h"
#include "ReplyParameters.h"

namespace {

using LotteryListReplies::kMostListedIssues;

// The lottery's issues, newest issue number first.
std::vector<const LotteryIssue*> newestFirst(const Lottery& lottery) {
    std::vector<const LotteryIssue*> issues;
    for (const auto& issue : lottery.issues()) issues.push_back(&issue);
    std::stable_sort(issues.begin(), issues.end(),
                     [](const LotteryIssue* a, const LotteryIssue* b) { return a->issue > b->issue; });
    return issues;
}

Json allIssues(const ReplyContext& context) {
    Lottery& lottery = context.catalogue.lottery();
    lottery.update(context.now);
    Json list = Json::array();
    for (const LotteryIssue* issue : newestFirst(lottery)) {
        // Drawn issues are passed over before the cap is checked, so they use up none of its
        // places.
        if (issue->state == LotteryIssue::Drawn) continue;
        if (list.size() >= kMostListedIssues) break;
        Json row = LotteryJson::issueFields(context, *issue);
        LotteryJson::addHoldings(context, *issue, context.viewer, row);
        list.push_back(std::move(row));
    }
    return DevServerReplies::success({{"list", std::move(list)}});
}

Json userIssues(const ReplyContext& context) {
    Lottery& lottery = context.catalogue.lottery();
    lottery.update(context.now);
    const int64_t uid = ReplyParameters::integer(context.parameters, "uid");
    const int64_t development = LotteryJson::developmentUid(context);
    // An issue drawn exactly at this moment is still listed: with now at 2592100 the limit is 100,
    // so a draw at 100 stays and one at 99 is left out.
    const auto since = static_cast<int64_t>(context.now) - LotteryListReplies::kHistorySeconds;
    Json running = Json::array();
    Json history = Json::array();
    if (uid != 0 && context.catalogue.person(uid)) {
        for (const LotteryIssue* issue : newestFirst(lottery)) {
            const bool drawn = issue->state == LotteryIssue::Drawn;
            if (drawn && issue->endTime < since) continue;
            Json& list = drawn ? history : running;
            // Goes on instead of stopping, because the other list may still have room when this
            // one is full.
            if (list.size() >= kMostListedIssues) continue;
            Json row = LotteryJson::issueFields(context, *issue);
            // The row is built before it is known whether the person holds anything; without
            // copies it is dropped, so only issues the person joined count towards the cap.
            if (LotteryJson::addHoldings(context, *issue, uid, row) == 0) continue;
            if (Json winner = LotteryJson::winnerFields(context, *issue, development); !winner.is_null())
                row["winInfo"] = std::move(winner);
            list.push_back(std::move(row));
        }
    }
    return DevServerReplies::success({{"curList", std::move(running)}, {"hisList", std::move(history)}});
}

}  // namespace

namespace LotteryListReplies {

void registerReplies(ReplyTable& table) {
    table.add("GetAllDuobaoList", allIssues);
    table.add("GetUserDuobaoList", userIssues);
}

}  // namespace LotteryListReplies
