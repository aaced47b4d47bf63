#include "UIApplication.h"

#include <algorithm>

#include "DispatchQueue.h"
#include "SingletonRegistry.h"
#include "UIWindow.h"

std::shared_ptr<UIApplication> UIApplication::create() {
    return createObject<UIApplication>();
}

std::shared_ptr<UIApplication> UIApplication::sharedApplication() {
    return SingletonRegistry::shared<UIApplication>();
}

std::vector<std::shared_ptr<UIWindow>> UIApplication::windows() const {
    std::vector<std::shared_ptr<UIWindow>> live;
    for (const auto& weak : windows_) {
        if (auto window = weak.lock()) live.push_back(window);
    }
    std::stable_sort(live.begin(), live.end(),
                     [](const auto& a, const auto& b) { return a->windowLevel() < b->windowLevel(); });
    return live;
}

void UIApplication::addWindow(const std::shared_ptr<UIWindow>& window) {
    std::erase_if(windows_, [](const std::weak_ptr<UIWindow>& weak) { return weak.expired(); });
    windows_.push_back(window);
}

void UIApplication::setKeyWindow(const std::shared_ptr<UIWindow>& window) {
    auto previous = keyWindow_.lock();
    if (previous == window) return;
    if (previous) previous->resignKeyWindow();
    keyWindow_ = window;
    if (window) window->becomeKeyWindow();
}

bool UIApplication::sendAction(const std::string& action, const NSObjectPtr& target, const NSObjectPtr& sender,
                               const std::shared_ptr<UIEvent>&) {
    if (target) return target->performAction(action, sender);
    std::shared_ptr<UIResponder> start;
    if (auto window = keyWindow()) start = window->firstResponder();
    if (!start) start = std::dynamic_pointer_cast<UIResponder>(sender);
    if (!start) return false;
    auto receiver = start->targetForAction(action, sender);
    return receiver && receiver->performAction(action, sender);
}

void UIApplication::scheduleLayoutPass() {
    if (layoutScheduled_) return;
    layoutScheduled_ = true;
    std::weak_ptr<UIApplication> weakSelf = std::static_pointer_cast<UIApplication>(sharedResponder());
    DispatchQueue::main()->async([weakSelf] {
        if (auto self = weakSelf.lock()) self->layoutWindowsIfNeeded();
    });
}

void UIApplication::layoutWindowsIfNeeded() {
    layoutScheduled_ = false;
    for (const auto& window : windows()) window->layoutIfNeeded();
}
