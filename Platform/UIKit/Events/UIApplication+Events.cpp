#include <algorithm>

#include "UIApplication.h"
#include "UIWindow.h"

void UIApplication::sendEvent(const std::shared_ptr<UIEvent>& event) {
    if (!event) return;
    std::vector<std::shared_ptr<UIWindow>> windows;
    for (const auto& touch : event->allTouches) {
        auto window = touch->window();
        if (window && std::find(windows.begin(), windows.end(), window) == windows.end()) windows.push_back(window);
    }
    for (const auto& window : windows) window->sendEvent(event);
}
