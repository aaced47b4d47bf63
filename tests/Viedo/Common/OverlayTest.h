#pragma once
// The fixture of tests of views laid over a screen (alerts, HUDs, pop-ups):
// a key window filled by a button that writes down every tap it gets, so a
// test can tell whether a touch reached the screen beneath, and a finger.
#include <memory>

#include "ActionRecorder.h"
#include "Finger.h"
#include "UIButton.h"
#include "UIKitTest.h"
#include "UIWindow.h"

class OverlayTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        screenButton = UIButton::create(window->bounds());
        window->addSubview(screenButton);
        screenTaps = ActionRecorder::create();
        screenButton->addTarget(screenTaps, "screenTapped:", UIControlEventTouchUpInside);
    }

    // Drops the window, so the application has no key window.
    void closeWindow() {
        screenButton = nullptr;
        window = nullptr;
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIButton> screenButton;
    std::shared_ptr<ActionRecorder> screenTaps;
    Finger finger;
};
