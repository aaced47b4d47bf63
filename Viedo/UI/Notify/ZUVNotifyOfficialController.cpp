#include "UI/Notify/ZUVNotifyOfficialController.h"

#include <algorithm>

#include "App/Router/ZUVJumpTool.h"
#include "App/Web/ZUVWebViewController.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UI/Notify/ZUVDbNotifyTool.h"
#include "UINavigationController.h"

int64_t ZUVNotifyOfficialController::getNewestRequestTs() {
    return newestRequestTs(ZUVDbNotifyTool::checkNotifyOfficialMaxTimeIntervalByIsGetPage(true));
}

int64_t ZUVNotifyOfficialController::getOldDataRequestTs() {
    const double now = ZUVLoginToken::getServeTime();
    return now > 0 ? static_cast<int64_t>(std::min(now, 9.0e15)) : 0;
}

Json ZUVNotifyOfficialController::requestParameters() const {
    return {{"type", static_cast<int64_t>(ZUVNotifyKindOfficial)}, {"time", getNewestRequestTs()}};
}

void ZUVNotifyOfficialController::selectRow(const std::shared_ptr<ZUVNotifyModel>& notice, int64_t row) {
    if (!notice) return;
    trackRowEvent(row);
    auto myself = ZUVPersonInfo::getMyself();
    const ZUVNotifyTapTarget target = notice->tapTarget(myself ? myself->uid : 0, ZUVStatisticData::getIDFA());
    using Kind = ZUVNotifyTapTarget::Kind;
    switch (target.kind) {
        case Kind::WebPage: {
            // Only a web address opens: a notice could name a file or a script.
            std::optional<NSURL> url = NSURL_Encode::URLWithEncodeString(target.address);
            if (!url || !ZUVWebViewController::opensURL(url)) return;
            auto page = ZUVWebViewController::create();
            page->setTitle(target.title);
            page->loadUrl(url);
            if (auto held = navigation()) held->pushViewController(page, true);
            return;
        }
        case Kind::UserCentre: {
            auto person = ZUVPersonInfo::create();
            person->uid = target.id;
            ZUVJumpTool::shareInstance()->jumpToUserCenter(navigation(), person, Value(rowRoute(row)));
            return;
        }
        case Kind::Video:
            ZUVJumpTool::shareInstance()->setRoute(rowRoute(row));
            ZUVJumpTool::shareInstance()->jumpToVideoDetailVideoId(navigation(), target.id);
            return;
        case Kind::Topic:
            ZUVJumpTool::shareInstance()->setRoute(rowRoute(row));
            ZUVJumpTool::shareInstance()->jumpToTopicDetail(navigation(), target.id);
            return;
        default: return;
    }
}
