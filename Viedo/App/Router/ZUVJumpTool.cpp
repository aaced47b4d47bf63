#include "App/Router/ZUVJumpTool.h"

#include "App/AppDelegate.h"
#include "Log.h"
#include "SingletonRegistry.h"
#include "UINavigationController.h"
#include "UIWindow.h"

std::shared_ptr<ZUVJumpTool> ZUVJumpTool::shareInstance() {
    return SingletonRegistry::shared<ZUVJumpTool>();
}

std::shared_ptr<UINavigationController> ZUVJumpTool::getCurrentNaviVc() {
    auto app = AppDelegate::shared();
    auto window = app ? app->window() : nullptr;
    if (!window) return nullptr;
    return std::dynamic_pointer_cast<UINavigationController>(window->rootViewController());
}

void ZUVJumpTool::jumpToVideoDetail(const std::shared_ptr<UINavigationController>&, int64_t videoId) {
    Log::debug("router not built yet: the play screen of video {} is not opened", videoId);
}

void ZUVJumpTool::jumpToTopicDetail(const std::shared_ptr<UINavigationController>&, int64_t topicId) {
    Log::debug("router not built yet: the page of topic {} is not opened", topicId);
}

void ZUVJumpTool::jumpToYizbLiveRoom(const std::shared_ptr<UINavigationController>&, const Json&) {
    Log::debug("router not built yet: the live room is not opened");
}

void ZUVJumpTool::jumpToMyDuobao(const std::shared_ptr<UINavigationController>&, int64_t infoId) {
    Log::debug("router not built yet: the snatch-treasure record of {} is not opened", infoId);
}

void ZUVJumpTool::jumpToUserAddressView() {
    Log::debug("router not built yet: the delivery-address page is not opened");
}
