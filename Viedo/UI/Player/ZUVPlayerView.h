#pragma once
// The one player view shared by every screen that plays video. Only what
// the app's navigation controller calls on it exists so far: stopping on
// every push.
#include <memory>

#include "UIView.h"

class ZUVPlayerView : public UIView {
public:
    static std::shared_ptr<ZUVPlayerView> create();
    static std::shared_ptr<ZUVPlayerView> sharedPlayerView();

    // Stops what plays; nothing plays yet.
    void stop() {}
};
