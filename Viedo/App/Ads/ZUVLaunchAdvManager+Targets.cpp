// Where a tapped splash ad leads: its web page, video or topic, or (after a
// sign-in when needed) the live partner's room, looked up first.
#include <memory>

#include "App/Ads/ZUVLaunchAdInfo.h"
#include "App/Ads/ZUVLaunchAdvManager.h"
#include "App/AppDelegate.h"
#include "App/Router/ZUVJumpTool.h"
#include "App/Web/ZUVWebViewController.h"
#include "Common/Alert/ZUVAlert.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "JsonParsing.h"
#include "JsonValue.h"
#include "NSURL.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Account/ZUVLoginService.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/ZUVThemeCarouselController.h"
#include "UI/Player/ZUVPlayController.h"
#include "UINavigationController.h"
#include "UIWindow.h"

namespace {

// The screen the ad's target goes on: what the window's root presents,
// else the root itself, when that is a navigation controller.
std::shared_ptr<UINavigationController> launchAdNavigation() {
    auto app = AppDelegate::shared();
    auto window = app ? app->window() : nullptr;
    auto root = window ? window->rootViewController() : nullptr;
    if (!root) return nullptr;
    auto host = root->presentedViewController() ? root->presentedViewController() : root;
    return std::dynamic_pointer_cast<UINavigationController>(host);
}

constexpr int64_t kLiveRoomOpen = 10;
constexpr int64_t kLiveRoomOpenToo = 11;

}  // namespace

void ZUVLaunchAdvManager::showEventAdInfoToShow(const std::shared_ptr<ZUVLaunchAdInfo>& adInfo) {
    if (!adInfo || adInfo->onlyForShow()) return;
    auto navigation = launchAdNavigation();
    if (!navigation) return;
    switch (adInfo->kpAdType) {
    case ZUVLaunchAdTypeLiveRoom: openLiveRoomAd(adInfo); break;
    case ZUVLaunchAdTypeWebPage: {
        // The partner's bid names any address; only a web page opens.
        auto url = NSURL::URLWithString(adInfo->kpAdGoUrl);
        if (!ZUVWebViewController::opensURL(url)) break;
        auto web = ZUVWebViewController::create();
        web->loadUrl(url);
        navigation->pushViewController(web, true);
        break;
    }
    case ZUVLaunchAdTypeVideo: {
        auto video = ZUVViedoInfo::create();
        video->vid = adInfo->kpAdVid;
        auto play = ZUVPlayController::create();
        play->setInfoViedo(video);
        navigation->pushViewController(play, true);
        break;
    }
    case ZUVLaunchAdTypeTopic: {
        auto topic = ZUVHomeTopicModel::create();
        topic->tid = adInfo->kpAdTopicId;
        auto page = ZUVThemeCarouselController::create();
        page->setInfoTopic(topic);
        navigation->pushViewController(page, true);
        break;
    }
    default: break;
    }
}

void ZUVLaunchAdvManager::openLiveRoomAd(const std::shared_ptr<ZUVLaunchAdInfo>& adInfo) {
    liveRoomAd_ = adInfo;
    if (ZUVLoginToken::getLoginState()) {
        requestLiveRoomInfo();
        return;
    }
    observeLogin(true);
    ZUVLoginRegisterView::show();
}

void ZUVLaunchAdvManager::observeLogin(bool observe) {
    const char* names[] = {ZUVLoginService::kLoginSuccessNotification, ZUVLoginService::kLoginFailNotification,
                           ZUVLoginService::kLoginCancelNotification};
    for (const char* name : names) RemoveNotificationObserver(this, name);
    if (!observe) return;
    auto self = shared_from_this();
    AddNotificationObserver(self, "loginSuccess", ZUVLoginService::kLoginSuccessNotification);
    AddNotificationObserver(self, "loginEnded", ZUVLoginService::kLoginFailNotification);
    AddNotificationObserver(self, "loginEnded", ZUVLoginService::kLoginCancelNotification);
}

void ZUVLaunchAdvManager::loginSuccess() { requestLiveRoomInfo(); }

void ZUVLaunchAdvManager::loginEnded() {
    observeLogin(false);
    liveRoomAd_ = nullptr;
}

void ZUVLaunchAdvManager::requestLiveRoomInfo() {
    observeLogin(false);
    if (!liveRoomAd_) return;
    ZUVProgressHUD::showProgressWithStatus(kLiveRoomQueryStatus);
    Json parameters = {{"memberid", liveRoomAd_->kpAdMemberid}};
    // As every room lookup: the token lets the room say whether this user
    // follows its anchor.
    AddLoginToken(parameters);
    std::weak_ptr<ZUVLaunchAdvManager> weakSelf = std::static_pointer_cast<ZUVLaunchAdvManager>(shared_from_this());
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "GetYzbMemberInfo", parameters,
        [weakSelf](bool exchanged, const std::shared_ptr<ZUVResult>& result, const auto&) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->liveRoomAd_ = nullptr;
            if (!exchanged || !result || !result->success) {
                ZUVProgressHUD::dismissProgress();
                ZUVProgressHUD::showErrorMessageWithStatus(kLiveRoomFailedToast);
                return;
            }
            Json liveData = JsonValue::member(result->dataOriginal(), "liveData");
            if (liveData.is_string()) liveData = JsonParsing::parse(liveData.get<std::string>());
            if (!result->dataOriginal().is_object() || !liveData.is_object()) {
                ZUVProgressHUD::dismissProgress();
                ZUVProgressHUD::showErrorMessageWithStatus(kLiveRoomAbnormalToast);
                return;
            }
            ZUVProgressHUD::dismissProgress();
            int64_t status = JsonValue::integerValue(JsonValue::member(liveData, "status"));
            if (status == kLiveRoomOpen || status == kLiveRoomOpenToo) {
                if (auto navigation = launchAdNavigation())
                    ZUVJumpTool::shareInstance()->jumpToYiLiveRoomWithInfo(liveData, navigation,
                                                                         Value(kLiveRoomRoute));
                return;
            }
            ZUVAlert::create(kLiveRoomAlertTitle, kLiveRoomAlertMessage, {}, {kLiveRoomAlertButton})->show();
        });
}

bool ZUVLaunchAdvManager::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVLaunchAdvManager> actions{{"loginSuccess", &ZUVLaunchAdvManager::loginSuccess},
                                                          {"loginEnded", &ZUVLaunchAdvManager::loginEnded}};
    return actions.find(this, name, handler) || NSObject::lookupAction(name, handler);
}
