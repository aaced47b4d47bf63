#pragma once
// The fixture of the refresh views' tests: a 375 x 667 list of 2000 pt in
// a real window, a target that writes down the actions it gets, a finger,
// and a folder of named images that tests fill.
#include <memory>

#include "ActionRecorder.h"
#include "Finger.h"
#include "RefreshTestImages.h"
#include "UIKitTest.h"
#include "UIScrollView.h"
#include "UIWindow.h"

class RefreshListTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        images = std::make_unique<RefreshTestImages>(sandboxHome() + "/refresh-images");
        window = UIWindow::create();
        window->makeKeyAndVisible();
        list = UIScrollView::create(CGRectMake(0, 0, 375, 667));
        list->setContentSize({375, 2000});
        window->addSubview(list);
        recorder = ActionRecorder::create();
    }

    std::unique_ptr<RefreshTestImages> images;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIScrollView> list;
    std::shared_ptr<ActionRecorder> recorder;
    Finger finger;
};
