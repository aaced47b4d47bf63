/*
 * Observers are registered in the constructor and removed in the destructor, so a log sees just
 * what is posted during its own life. Each callback appends its name to one list, which keeps the
 * order across names.
 */
#pragma once
// Writes down, in order, the shared player's notifications posted while it
// lives (load failed, begin, begin with repeats, end, stop).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "NSNotificationCenter.h"
#include "UI/Player/ZUVPlayerTypes.h"

class PlayerNotificationLog {
public:
    PlayerNotificationLog() {
        auto center = NSNotificationCenter::defaultCenter();
        for (const char* name :
             {KeyNotification_PlayLoadFailed_ZUVPlayerConfig, KeyNotification_PlayBegin_ZUVPlayerConfig,
              KeyNotification_PlayBeginContainRepeat, KeyNotification_PlayEnd_ZUVPlayerConfig,
              KeyNotification_PlayStop_ZUVPlayerConfig}) {
            // The callback holds a raw this, so the log must stay where it was built until its
            // tokens are removed.
            tokens_.push_back(center->addObserverForName(name, nullptr, [this, name](const auto&) {
                posted.push_back(name);
            }));
        }
    }
    ~PlayerNotificationLog() {
        for (const auto& token : tokens_) NSNotificationCenter::defaultCenter()->removeObserver(token.get());
    }
    // A copy would share the tokens, while their callbacks went on filling the first log.
    PlayerNotificationLog(const PlayerNotificationLog&) = delete;
    PlayerNotificationLog& operator=(const PlayerNotificationLog&) = delete;

    int64_t count(const std::string& name) const { return std::count(posted.begin(), posted.end(), name); }
    int64_t stops() const { return count(KeyNotification_PlayStop_ZUVPlayerConfig); }

    std::vector<std::string> posted;

private:
    std::vector<NSObjectPtr> tokens_;
};
