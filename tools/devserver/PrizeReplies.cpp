/*
 * Finds the viewer's latest win by going through all the lottery's issues and renders it with the
 * LotteryJson helpers.
 */
#include "PrizeReplies.h"

#include <string>

#include "DevServerReplies.h"
#include "Lottery.h"
#include "LotteryJson.h"

namespace PrizeReplies {

Json newestWin(const ReplyContext& context) {
    Lottery& lottery = context.catalogue.lottery();
    // The lottery is brought up to the request's time first, so that the search sees its current
    // issues and `newest` is not pointed into the list before the update.
    lottery.update(context.now);
    const std::string phone = LotteryJson::phoneOf(context, context.viewer);
    const LotteryIssue* newest = nullptr;
    for (const auto& issue : lottery.issues()) {
        const LotteryCopy* winning = issue.winningCopy();
        if (!winning || !lottery.holds(*winning, context.viewer, phone)) continue;
        // Issues that end at the same time are told apart by number: of 7 and 9, issue 9 is kept,
        // whatever order the list has.
        if (!newest || issue.endTime > newest->endTime || (issue.endTime == newest->endTime && issue.issue > newest->issue))
            newest = &issue;
    }
    if (!newest) return DevServerReplies::success(Json::object());
    Json data = LotteryJson::issueFields(context, *newest);
    LotteryJson::addHoldings(context, *newest, context.viewer, data);
    data["winInfo"] = LotteryJson::winnerFields(context, *newest, LotteryJson::developmentUid(context));
    return DevServerReplies::success(data);
}

void registerReplies(ReplyTable& table) { table.add("GetUserNewestWinInfo", newestWin); }

}  // namespace PrizeReplies
