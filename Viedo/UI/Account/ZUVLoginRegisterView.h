#pragma once
// The sign-in pop-up: the small card a screen shows when an action needs
// an account. The card itself comes with the sign-in screens; until then
// show() shows nothing and only notes the call in the debug log.
#include <memory>

#include "UIView.h"

class ZUVLoginRegisterView : public UIView {
public:
    static constexpr const char* kShowLogLine = "sign-in pop-up asked for";

    // Shows the card over the key window.
    static void show();
};
