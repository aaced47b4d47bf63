/*
 * Keeps the expiration handlers of open tasks in a map whose identifiers only rise, so walking it
 * goes from oldest to newest.
 */
#include "BackgroundTasks.h"

UIBackgroundTaskIdentifier BackgroundTasks::begin(std::function<void()> expirationHandler) {
    // Counting up first makes the first identifier 1, never the invalid 0.
    UIBackgroundTaskIdentifier identifier = ++next_;
    open_[identifier] = std::move(expirationHandler);
    return identifier;
}

void BackgroundTasks::end(UIBackgroundTaskIdentifier identifier) { open_.erase(identifier); }

std::vector<UIBackgroundTaskIdentifier> BackgroundTasks::open() const {
    std::vector<UIBackgroundTaskIdentifier> identifiers;
    for (const auto& [identifier, handler] : open_) identifiers.push_back(identifier);
    return identifiers;
}

void BackgroundTasks::expireAll() {
    // A handler may end its own task (or begin another), so walk a copy.
    auto handlers = open_;
    for (auto& [identifier, handler] : handlers)
        if (handler && open_.count(identifier)) handler();
}
