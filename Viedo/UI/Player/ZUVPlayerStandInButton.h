#pragma once
// The small "视频试播" button the home tab shows over its pages while the
// stand-in player screen (ZUVPlayerStandInController) exists; a tap pushes
// that screen on the current navigation controller. It goes together with
// the screen: delete both files and the one line that adds it.
#include <memory>

#include "UIButton.h"

class ZUVPlayerStandInButton : public UIButton {
public:
    static constexpr double kWidth = 76;
    static constexpr double kHeight = 28;
    // Its place above the tab bar at the lower left of a screen-sized host.
    static constexpr double kLeft = 8;
    static constexpr double kBottomGap = 49 + 12;

    static std::shared_ptr<ZUVPlayerStandInButton> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;
    // Made and placed at the lower left of `host`.
    static std::shared_ptr<ZUVPlayerStandInButton> addTo(const UIViewPtr& host);

    void openPlayerStandIn();

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;
};
