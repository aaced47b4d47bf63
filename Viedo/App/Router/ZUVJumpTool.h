#pragma once
// The router between screens. Only the operations the launch, the push
// messages and the winning notice call are here yet; the pages they open
// come with their screens, so for now they log and open nothing.
#include <cstdint>
#include <memory>

#include "Json.h"
#include "NSObject.h"

class UINavigationController;

class ZUVJumpTool : public NSObject {
public:
    static std::shared_ptr<ZUVJumpTool> shareInstance();
    static std::shared_ptr<ZUVJumpTool> create() { return createObject<ZUVJumpTool>(); }

    // The window's root when it is a navigation controller; null during
    // the launch sequence.
    static std::shared_ptr<UINavigationController> getCurrentNaviVc();

    void jumpToVideoDetail(const std::shared_ptr<UINavigationController>& navigationController, int64_t videoId);
    void jumpToTopicDetail(const std::shared_ptr<UINavigationController>& navigationController, int64_t topicId);
    void jumpToYizbLiveRoom(const std::shared_ptr<UINavigationController>& navigationController,
                            const Json& liveData);
    // The user's own snatch-treasure record; a null navigation controller
    // means the window's root one.
    void jumpToMyDuobao(const std::shared_ptr<UINavigationController>& navigationController, int64_t infoId);
    // The delivery-address page.
    void jumpToUserAddressView();
};
