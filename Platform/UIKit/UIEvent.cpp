#include "UIEvent.h"

std::shared_ptr<UIEvent> UIEvent::create() {
    return createObject<UIEvent>();
}

UITouchSet UIEvent::touchesForView(const std::shared_ptr<UIView>& view) const {
    UITouchSet touches;
    for (const auto& touch : allTouches) {
        if (touch->view() == view) touches.push_back(touch);
    }
    return touches;
}
