/*
 * Opens the app's pages for callers that know only an id or a record: a jump builds the screen,
 * fills it and pushes it on a navigation controller, or presents it. A stored route is handed to
 * the next video or topic page and then cleared, so it marks a single jump. The live room and the
 * user's own treasure page lead a signed-out user to the sign-in page instead, and the jump isn't
 * resumed from here afterwards.
 */
#include "App/Router/ZUVJumpTool.h"

#include "App/AppDelegate.h"
#include "App/ZUVBaseNavigationController.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "DataCenter/DB/ZUVDbPlayHistory.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "JsonParsing.h"
#include "LivePartnerKit.h"
#include "Log.h"
#include "SingletonRegistry.h"
#include "UI/Account/ZUVLoginController.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/ZUVThemeCarouselController.h"
#include "UI/Live/Model/ZUVOneLiveSignInfo.h"
#include "UI/Live/ZUVLiveRoomHost.h"
#include "UI/PersonalCenter/Controllers/ZUVOtherCenterController.h"
#include "UI/PersonalCenter/Controllers/ZUVUserAddressController.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/SnatchTreasure/ZUVMySnatchTreasureController.h"
#include "UINavigationController.h"
#include "UIStoryboard.h"
#include "UIWindow.h"

namespace {

void push(const std::shared_ptr<UINavigationController>& navigationController,
          const std::shared_ptr<UIViewController>& controller) {
    // With either one null nothing is pushed, so the jumps can pass on the result of
    // getCurrentNaviVc unchecked.
    if (navigationController && controller) navigationController->pushViewController(controller, true);
}

int64_t signedInUid() {
    auto myself = ZUVPersonInfo::getMyself();
    // Without a person record the uid is 0, so an id of 0 matches a user who has none.
    return myself ? myself->uid : 0;
}

}  // namespace

std::shared_ptr<ZUVJumpTool> ZUVJumpTool::shareInstance() {
    return SingletonRegistry::shared<ZUVJumpTool>();
}

std::shared_ptr<UINavigationController> ZUVJumpTool::getCurrentNaviVc() {
    auto app = AppDelegate::shared();
    auto window = app ? app->window() : nullptr;
    if (!window) return nullptr;
    // The cast gives null when the root is another kind of controller, such as the launch screen.
    return std::dynamic_pointer_cast<UINavigationController>(window->rootViewController());
}

void ZUVJumpTool::jumpToVideoDetailVideoId(const std::shared_ptr<UINavigationController>& navigationController,
                                           int64_t videoId) {
    // The record carries just the id. Going through the record's own jump keeps the use and the
    // clearing of the route in one place for both.
    auto video = ZUVViedoInfo::create();
    video->vid = videoId;
    jumpToVideoDetailVideoInfo(navigationController, video);
}

void ZUVJumpTool::jumpToVideoDetailVideoInfo(const std::shared_ptr<UINavigationController>& navigationController,
                                             const std::shared_ptr<ZUVViedoInfo>& videoInfo) {
    auto controller = ZUVPlayController::create();
    controller->route = route_.value_or("");
    controller->setInfoViedo(videoInfo);
    push(navigationController, controller);
    // Cleared only after the push: the screen may read it while it opens.
    route_.reset();
}

void ZUVJumpTool::jumpToTopicDetail(const std::shared_ptr<UINavigationController>& navigationController,
                                    int64_t topicId) {
    auto controller = ZUVThemeCarouselController::create();
    controller->route = route_.value_or("");
    auto topic = ZUVHomeTopicModel::create();
    topic->tid = topicId;
    controller->setInfoTopic(topic);
    push(navigationController, controller);
    route_.reset();
}

std::shared_ptr<ZUVOtherCenterController> ZUVJumpTool::jumpToUserCenter(
    const std::shared_ptr<UINavigationController>& navigationController,
    const std::shared_ptr<ZUVPersonInfo>& userInfo, const Value& otherContent) {
    // One's own avatar or name opens nothing.
    if (ZUVLoginToken::getLoginState() && userInfo && userInfo->uid == signedInUid()) return nullptr;
    // Null is returned only for the user's own page. Past that point the caller gets the
    // controller even if there was no navigation controller to push it on.
    auto controller = ZUVOtherCenterController::create();
    controller->setUserInfo(userInfo);
    if (otherContent.json().is_string()) controller->route = otherContent.json().get<std::string>();
    push(navigationController, controller);
    return controller;
}

void ZUVJumpTool::jumpToLoginViewByController(const std::shared_ptr<UIViewController>& controller,
                                              const Value& otherContent) {
    (void)otherContent;
    if (!controller) return;
    auto storyboard = UIStoryboard::storyboardWithName(ZUVLoginController::kStoryboard);
    auto page = storyboard ? storyboard->instantiateViewControllerWithIdentifier(ZUVLoginController::kSceneIdentifier)
                           : nullptr;
    if (!page) {
        Log::error("the sign-in page's scene is not registered");
        return;
    }
    // The page gets a navigation controller of its own and is presented, so the caller's stack
    // stays as it was.
    controller->presentViewController(ZUVBaseNavigationController::createWithRootViewController(page), true);
}

void ZUVJumpTool::jumpToMyDuobao(const std::shared_ptr<UINavigationController>& navigationController,
                                 int64_t infoId) {
    auto navigation = navigationController ? navigationController : getCurrentNaviVc();
    // The id is checked before the login state. With a current uid of 0, an infoId of 7 shows the
    // toast, while 0 matches and goes on to the login check.
    if (infoId != signedInUid()) {
        ZUVProgressHUD::showErrorMessageWithStatus(kNotTheWinnerToast);
        return;
    }
    if (ZUVLoginToken::getLoginState()) {
        auto controller = ZUVMySnatchTreasureController::create();
        controller->isPush = true;
        push(navigation, controller);
    } else {
        jumpToLoginViewByController(navigation);
    }
}

void ZUVJumpTool::jumpToUserAddressView() { push(getCurrentNaviVc(), ZUVUserAddressController::create()); }

void ZUVJumpTool::jumpToYizbLiveRoom(const std::shared_ptr<UINavigationController>& navigationController,
                                     const Json& liveData) {
    // The room data arrives as JSON inside a text; any other kind of value is dropped without
    // opening or recording anything.
    if (!liveData.is_string()) return;
    // Text that is no JSON passes null on.
    Json room = JsonParsing::parse(liveData.get<std::string>());
    if (room.is_discarded()) room = nullptr;
    jumpToYiLiveRoomWithInfo(room, navigationController, Value());
}

void ZUVJumpTool::jumpToYiLiveRoomWithInfo(const Json& info,
                                           const std::shared_ptr<UINavigationController>& navigationController,
                                           const Value& otherContent) {
    // The login check comes first, so a signed-out user leaves neither a history entry nor an
    // event.
    if (!ZUVLoginToken::getLoginState()) {
        jumpToLoginViewByController(navigationController);
        return;
    }
    ZUVDbPlayHistory::insertOrUpdateLiveIndo(info);
    std::optional<std::string> route;
    // The route is joined with the live-room position only if the caller gave text; otherwise the
    // event goes out without a route.
    if (otherContent.json().is_string()) route = JoinStatRoute(otherContent.json().get<std::string>(), kLiveRoomPosition);
    ZUVStatisticData::defaltStat()->trackEvent(kLiveRoomEvent, std::nullopt, kLiveRoomPosition, route, nullptr);
    // This check follows the history and event calls, so info that is no object, such as the null
    // from unreadable text, still reaches both but opens no room.
    if (!info.is_object()) return;
    // The room screen is the partner's: the kit signs the user in with the
    // partner's data the sign-in fetched (none: a guest) and opens it.
    auto kit = LivePartnerKit::shared();
    auto signInfo = ZUVDataManager::sharedDataManager()->oneLiveSignInfo();
    if (signInfo)
        kit->signIn({signInfo->xuid, signInfo->xavatar, signInfo->sex, signInfo->birthday, signInfo->nickname,
                     signInfo->sign});
    else
        kit->signOut();
    // Whoever opened the room, its follow and gold-coin buttons answer.
    ZUVLiveRoomHost::standInWhenNoHost();
    kit->openRoom(info, navigationController);
}

void ZUVJumpTool::jumpToNextController(const std::shared_ptr<UIViewController>& controller, bool push) {
    if (!controller) return;
    auto navigation = getCurrentNaviVc();
    if (!navigation) return;
    // The parameter hides the helper function of the same name, so the controller is pushed on the
    // navigation controller directly.
    if (push)
        navigation->pushViewController(controller, true);
    else
        navigation->presentViewController(controller, true);
}
