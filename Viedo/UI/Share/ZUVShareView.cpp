#include "UI/Share/ZUVShareView.h"

#include <atomic>

#include "Common/Alert/ZUVAlert.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DispatchQueue.h"
#include "NSNotificationCenter.h"
#include "Reachability.h"
#include "SingletonRegistry.h"

namespace {

std::atomic<int64_t> panelsShown{0};

// The panel on screen: it stays until the next one is shown, as a real
// panel stays until it is closed.
class ZUVShareViewShown : public NSObject {
public:
    static std::shared_ptr<ZUVShareViewShown> create() { return createObject<ZUVShareViewShown>(); }
    std::shared_ptr<ZUVShareView> panel;
};

constexpr int64_t kShareBlockConfirmIndex = 1;

class ZUVSharesHandedOver : public NSObject {
public:
    static std::shared_ptr<ZUVSharesHandedOver> create() { return createObject<ZUVSharesHandedOver>(); }
    std::vector<ZUVShareType> types;
};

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
    SingletonRegistry::shared<ZUVShareViewShown>()->panel = std::static_pointer_cast<ZUVShareView>(shared_from_this());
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
    if (type == ZUVShareTypeDownload) {
        startDownloadOf(info);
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

void ZUVShareView::shareInfoCompletion(const std::shared_ptr<ZUVViedoInfo>& info, ZUVShareType type,
                                       std::function<void()> completion) {
    if (Reachability::sharedReachability()->currentStatus() == ReachabilityStatusNotReachable || !info ||
        (isShareType(type) && info->price != 0)) {
        shareInfo(info, type);  // tells the user why
        return;
    }
    shareInfo(info, type);
    SingletonRegistry::shared<ZUVSharesHandedOver>()->types.push_back(type);
    if (completion) DispatchQueue::main()->async(std::move(completion));
}

std::vector<ZUVShareType> ZUVShareView::sharesHandedOver() {
    return SingletonRegistry::shared<ZUVSharesHandedOver>()->types;
}

int64_t ZUVShareView::shownCount() { return panelsShown; }

std::shared_ptr<ZUVShareView> ZUVShareView::lastShown() { return SingletonRegistry::shared<ZUVShareViewShown>()->panel; }

void ZUVShareView::choose(ZUVShareType type) {
    if (event_) event_(type);
}
