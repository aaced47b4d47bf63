#include "UI/Share/ZUVShareView.h"

#include <atomic>
#include <mutex>

#include "Common/Alert/ZUVAlert.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "NSNotificationCenter.h"
#include "Reachability.h"

namespace {

std::atomic<int64_t> panelsShown{0};
std::mutex lastShownMutex;
std::weak_ptr<ZUVShareView> lastShownPanel;

constexpr int64_t kShareBlockConfirmIndex = 1;

}  // namespace

std::shared_ptr<ZUVShareView> ZUVShareView::create(Event event) {
    return createWithEventTypes({ZUVShareTypeCopyLink}, std::move(event));
}

std::shared_ptr<ZUVShareView> ZUVShareView::createWithEventTypes(std::vector<ZUVShareType> types, Event event) {
    return createObject<ZUVShareView>([&](ZUVShareView& view) {
        view.event_ = std::move(event);
        view.arrayEvents_ = std::move(types);
        return view.init();
    });
}

void ZUVShareView::show() {
    ++panelsShown;
    std::lock_guard lock(lastShownMutex);
    lastShownPanel = std::static_pointer_cast<ZUVShareView>(shared_from_this());
}

void ZUVShareView::shareInfo(const std::shared_ptr<ZUVViedoInfo>& info, ZUVShareType type) {
    if (Reachability::sharedReachability()->currentStatus() == ReachabilityStatusNotReachable) {
        ZUVProgressHUD::showErrorMessageWithStatus(kNoNetworkText);
        return;
    }
    if (!info) return;
    if (isShareType(type) && info->price != 0) {
        ZUVProgressHUD::showErrorMessageWithStatus(kPaidShareText);
        return;
    }
    if (type != ZUVShareTypeBlock) return;
    const int64_t vid = info->vid;
    ZUVAlert::create(kBlockTitle, kBlockMessage, {}, {"取消", "屏蔽"})->show([vid](int64_t index) {
        if (index != kShareBlockConfirmIndex) return;
        ZUVDataManager::sharedDataManager()->addVideoBlackList(vid);
        NSNotificationCenter::defaultCenter()->postNotificationName(kAddBlackNotification, nullptr);
    });
}

int64_t ZUVShareView::shownCount() { return panelsShown; }

std::shared_ptr<ZUVShareView> ZUVShareView::lastShown() {
    std::lock_guard lock(lastShownMutex);
    return lastShownPanel.lock();
}

void ZUVShareView::choose(ZUVShareType type) {
    if (event_) event_(type);
}
