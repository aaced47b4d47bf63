#pragma once
// The seek HUD of the control overlay, shown in full screen while the user
// drags the playback position. For now it only keeps what it was told last;
// its box and texts come with the overlay.
#include <memory>
#include <string>

#include "UIView.h"

class ZUVPlayTimeHudView : public UIView {
public:
    static std::shared_ptr<ZUVPlayTimeHudView> create(CGRect frame = CGRectZero);

    // The direction word, the current and total time texts, and whether the
    // drag just began (which sizes the box).
    void configShowIsForward(bool forward, const std::string& current, const std::string& all, bool startBegin);

    bool lastForward = true;
    std::string lastCurrent;
    std::string lastAll;
};
