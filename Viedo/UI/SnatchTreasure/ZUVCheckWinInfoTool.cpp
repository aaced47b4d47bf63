#include "UI/SnatchTreasure/ZUVCheckWinInfoTool.h"

#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "JsonValue.h"
#include "NSUserDefaults.h"

void ZUVCheckWinInfoTool::checkUserNewestWinInfo(WinBlock block) {
    if (!ZUVLoginToken::getLoginState()) return;
    Json parameters = Json::object();
    AddLoginToken(parameters);
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kNewestWinApiKey, parameters,
        [block = std::move(block)](bool success, const std::shared_ptr<ZUVResult>& result, const auto&) {
            if (!success || !result || !result->success || !result->dataOriginal().is_object()) return;
            int64_t issue = JsonValue::integerValue(JsonValue::member(result->dataOriginal(), "issue"));
            if (!checkIsneedAlertWithIssue(issue)) return;
            auto prize = ZUVTreasureModel::recordFromDictionary(result->dataOriginal());
            if (prize && block) block(prize);
        });
}

bool ZUVCheckWinInfoTool::checkIsneedAlertWithIssue(int64_t issue) {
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
