#pragma once
// What the player's control overlay asks of its delegate (the shared player
// view). Every request is optional: the bodies here ignore it.
#include <cstdint>

class ZUVPlayControlViewDelegate {
public:
    virtual ~ZUVPlayControlViewDelegate() = default;

    // Toggle play and pause.
    virtual void playControlPauseOrPlayClick() {}
    // Enter or leave full screen.
    virtual void playControlFullScreenClick() {}
    // Share the video.
    virtual void playControlShareClick() {}
    // Open the ad shown on the end panel.
    virtual void clickAdView() {}
    // The replay button was pressed (before the play request).
    virtual void event_roopPlayBack() {}
    // One step of a seek drag: the gesture state (1 began, 2 changed, 3 and
    // above ended), the slider value 0...1, whether the seek HUD is used and
    // the direction.
    virtual void playControlChangeTime(int64_t state, double value, bool hud, bool isForward) {
        (void)state;
        (void)value;
        (void)hud;
        (void)isForward;
    }
};
