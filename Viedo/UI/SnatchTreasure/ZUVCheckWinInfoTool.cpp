/*
 * Asks the server for the user's newest win and announces it if it is new.
 * checkAndPromptNewestWin() joins the two halves: checkUserNewestWinInfo() filters the reply by
 * its issue, and promptUserWinPrizeWithInfo() shows the notice and stores that issue in
 * NSUserDefaults, where the next check reads it.
 */
#include "UI/SnatchTreasure/ZUVCheckWinInfoTool.h"

#include <limits>

#include "App/Router/ZUVJumpTool.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "JsonValue.h"
#include "NSUserDefaults.h"
#include "UI/SnatchTreasure/ZUVWinningNoticeView.h"

void ZUVCheckWinInfoTool::checkUserNewestWinInfo(WinBlock block) {
    if (!ZUVLoginToken::getLoginState()) return;
    Json parameters = Json::object();
    AddLoginToken(parameters);
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kNewestWinApiKey, parameters,
        [block = std::move(block)](bool success, const std::shared_ptr<ZUVResult>& result, const auto&) {
            if (!success || !result || !result->success || !result->dataOriginal().is_object()) return;
            const int64_t issue = issueOfReply(result->dataOriginal());
            // Compared when the reply arrives, not when the request starts, so a win stored in the
            // meantime is dropped here.
            if (!checkIsneedAlertWithIssue(issue)) return;
            auto prize = ZUVTreasureModel::recordFromDictionary(result->dataOriginal());
            if (prize && block) block(prize);
        });
}

int64_t ZUVCheckWinInfoTool::issueOfReply(const Json& data) {
    // The lenient reader holds a number beyond 64 bits at the type's limit,
    // which is no issue.
    const int64_t issue = JsonValue::integerValue(JsonValue::member(data, "issue"));
    // Without this, a number clamped to 9223372036854775807 would pass the test for issues above 0
    // and be announced.
    const bool saturated = issue == std::numeric_limits<int64_t>::max() || issue == std::numeric_limits<int64_t>::min();
    return saturated ? 0 : issue;
}

bool ZUVCheckWinInfoTool::checkIsneedAlertWithIssue(int64_t issue) {
    // Only a difference counts, not the order: with 7 stored, 7 stays quiet while both 6 and 8 are
    // announced. With nothing stored the comparison is with 0, so any positive issue is new.
    return issue > 0 && issue != obtainPreWinIssue();
}

int64_t ZUVCheckWinInfoTool::obtainPreWinIssue() {
    return NSUserDefaults::standardUserDefaults()->integerForKey(kWinIssueKey);
}

void ZUVCheckWinInfoTool::saveCurrentWinIssue(int64_t issue) {
    if (issue == obtainPreWinIssue()) return;
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setInteger(issue, kWinIssueKey);
    defaults->synchronize();
}

void ZUVCheckWinInfoTool::promptUserWinPrizeWithInfo(const std::shared_ptr<ZUVTreasureModel>& prize) {
    if (!prize) return;
    ZUVWinningNoticeView::showWithPrizeInfo(prize, [](int64_t event) {
        if (event == ZUVWinningNoticeEventFillInAddress || event == ZUVWinningNoticeEventConfirmAddress)
            ZUVJumpTool::shareInstance()->jumpToUserAddressView();
    });
    saveCurrentWinIssue(prize->issue);
}

void ZUVCheckWinInfoTool::checkAndPromptNewestWin() { checkUserNewestWinInfo(promptUserWinPrizeWithInfo); }
