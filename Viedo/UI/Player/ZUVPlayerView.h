#pragma once
// The one player view shared by every screen that plays video. Only what
// the app's navigation controller and main tab bar call on it exists so
// far: stopping on every push and tab switch.
#include <cstdint>
#include <memory>

#include "UIView.h"

class ZUVPlayerView : public UIView {
public:
    static std::shared_ptr<ZUVPlayerView> create();
    static std::shared_ptr<ZUVPlayerView> sharedPlayerView();

    // Stops what plays; nothing plays yet, so it only counts the calls.
    void stop() { ++stopCalls_; }
    int64_t stopCalls() const { return stopCalls_; }

private:
    int64_t stopCalls_ = 0;
};
