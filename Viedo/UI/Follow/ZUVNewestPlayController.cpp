#include "UI/Follow/ZUVNewestPlayController.h"

#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DispatchQueue.h"
#include "UI/Follow/Model/ZUVNewestPersonInfo.h"

void ZUVNewestPlayController::configItems(std::vector<std::shared_ptr<ZUVViedoInfo>> items,
                                          std::shared_ptr<ZUVViedoInfo> selectItem) {
    items_ = std::move(items);
    selectItem_ = std::move(selectItem);
    // The opener sets the close action after handing over the videos.
    std::weak_ptr<ZUVNewestPlayController> weak =
        std::static_pointer_cast<ZUVNewestPlayController>(shared_from_this());
    DispatchQueue::main()->async([weak] {
        auto self = weak.lock();
        if (self && self->clickClosePlayAction_) self->clickClosePlayAction_();
    });
}
