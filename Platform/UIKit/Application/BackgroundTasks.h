#pragma once
// Background execution time the app asks for before it leaves the screen.
// Here the process keeps running whatever the app does, so the tasks are
// only kept: each begin answers a new identifier, each end closes one, and
// the expiration handlers run only when a test says the time ran out.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

using UIBackgroundTaskIdentifier = uint64_t;
inline constexpr UIBackgroundTaskIdentifier UIBackgroundTaskInvalid = 0;

class BackgroundTasks {
public:
    UIBackgroundTaskIdentifier begin(std::function<void()> expirationHandler);
    // Closing an unknown or invalid identifier does nothing.
    void end(UIBackgroundTaskIdentifier identifier);

    // The open tasks, oldest first.
    std::vector<UIBackgroundTaskIdentifier> open() const;
    // Runs the handler of every open task, oldest first (a handler is
    // expected to end its task; one that does not stays open).
    void expireAll();

private:
    UIBackgroundTaskIdentifier next_ = UIBackgroundTaskInvalid;
    std::map<UIBackgroundTaskIdentifier, std::function<void()>> open_;
};
