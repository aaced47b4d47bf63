#pragma once
// The page of one topic. Only what openers hand it is here yet: the topic
// and the analytics route (ZUVBaseViewController::route). The page itself
// comes with the topic page's own work and shows nothing so far.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVHomeTopicModel;

class ZUVThemeCarouselController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVThemeCarouselController> create() { return createObject<ZUVThemeCarouselController>(); }

    // The topic; its id is enough, the page loads the topic itself.
    void setInfoTopic(std::shared_ptr<ZUVHomeTopicModel> topic) { infoTopic_ = std::move(topic); }
    const std::shared_ptr<ZUVHomeTopicModel>& infoTopic() const { return infoTopic_; }

private:
    std::shared_ptr<ZUVHomeTopicModel> infoTopic_;
};
