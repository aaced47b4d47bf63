#pragma once
// Writes down, in order, the unread-total notifications posted while it
// lives ("notificationHasNewMesasge", "notificationNoUnreadMessgage").
#include <string>
#include <vector>

#include "NSNotificationCenter.h"
#include "UI/Notify/ZUVUnreadCounters.h"

class UnreadNotificationLog {
public:
    UnreadNotificationLog() {
        auto center = NSNotificationCenter::defaultCenter();
        for (const char* name :
             {ZUVUnreadCounters::kHasNewMessageNotification, ZUVUnreadCounters::kNoUnreadMessageNotification}) {
            tokens_.push_back(center->addObserverForName(name, nullptr, [this, name](const auto&) {
                posted.push_back(name);
            }));
        }
    }
    ~UnreadNotificationLog() {
        for (const auto& token : tokens_) NSNotificationCenter::defaultCenter()->removeObserver(token.get());
    }
    UnreadNotificationLog(const UnreadNotificationLog&) = delete;
    UnreadNotificationLog& operator=(const UnreadNotificationLog&) = delete;

    std::vector<std::string> posted;

private:
    std::vector<NSObjectPtr> tokens_;
};
