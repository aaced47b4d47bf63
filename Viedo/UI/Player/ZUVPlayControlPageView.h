#pragma once
// The small overlay of page (carousel) play along the top of the player:
// the remaining time at the top left and the sound toggle at the right
// edge. Passive: the player writes the time, keeps the button selected
// while the sound is on and handles its taps.
#include <memory>

#include "UIButton.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVPlayControlPageView : public UIView {
public:
    static constexpr const char* kInitialTime = "00:00";
    static constexpr double kButtonWidth = 40;

    static std::shared_ptr<ZUVPlayControlPageView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // White, 11 points, "00:00" at first.
    std::shared_ptr<UILabel> labelTime;
    // "play_volumn_close" normally, "play_volumn_open" when selected (sound on).
    std::shared_ptr<UIButton> buttonVolume;
};
