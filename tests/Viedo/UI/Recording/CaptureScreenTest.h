#pragma once
// The capture screen in its recording flow, presented over a root screen
// as the tab bar's centre button presents it, on the test-pattern camera
// (a few frames a second, so long takes stay cheap) and a finger.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ButtonTitled.h"
#include "ColorLooks.h"
#include "Common/Alert/ZUVAlert.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "Finger.h"
#include "RecordingTest.h"
#include "UIButton.h"
#include "UINavigationController.h"
#include "UIWindow.h"
#include "UI/Recording/ZUVCaptureViewController.h"
#include "UI/Viedo/ZUVFetchVideoViewController.h"

class CaptureScreenTest : public RecordingTest {
protected:
    static constexpr int64_t kUid = 5150;

    void SetUp() override {
        RecordingTest::SetUp();
        setWallDate(1773451613);
        ColorLooks::registerLooks();
        auto me = ZUVPersonInfo::create();
        me->uid = kUid;
        ZUVPersonInfo::setMyself(me);
        window = UIWindow::create();
        window->makeKeyAndVisible();
        root = UIViewController::create();
        window->setRootViewController(root);
        window->layoutIfNeeded();
    }
    void TearDown() override {
        if (root && root->presentedViewController()) root->dismissViewControllerAnimated(false, nullptr);
        container = nullptr;
        capture = nullptr;
        navigation = nullptr;
        advance(2);
        runUntilIdle();
        window = nullptr;
        root = nullptr;
        runUntilIdle();
        RecordingTest::TearDown();
    }

    // Presents the flow and lets it settle on its first look.
    void open(int framesPerSecond = 5) {
        container = ZUVFetchVideoViewController::create();
        navigation = UINavigationController::createWithRootViewController(container);
        root->presentViewController(navigation, false, nullptr);
        window->layoutIfNeeded();
        capture = container->captureViewController();
        ASSERT_TRUE(capture);
        if (capture->camera()) capture->camera()->setFrameRate(framesPerSecond);
        runUntilIdle();
        window->layoutIfNeeded();
    }

    void tapShoot() { finger.tap(capture->shootBtn()); }
    // A tap recording of about `seconds`.
    void record(double seconds) {
        tapShoot();
        advance(seconds);
        tapShoot();
        runUntilIdle();
    }
    std::size_t segments() { return capture->viewModel()->videosArray().size(); }

    // The newest ZUVAlert over the key window.
    std::shared_ptr<ZUVAlert> shownAlert() const {
        std::shared_ptr<ZUVAlert> newest;
        for (const auto& view : window->subviews())
            if (auto alert = std::dynamic_pointer_cast<ZUVAlert>(view)) newest = alert;
        return newest;
    }
    void tapAlertButton(const std::string& title) {
        auto alert = shownAlert();
        ASSERT_TRUE(alert);
        advance(0.5);
        auto button = buttonTitled(alert, title);
        ASSERT_TRUE(button) << title;
        finger.tap(button);
        advance(0.5);
    }

    std::shared_ptr<UIWindow> window;
    UIViewControllerPtr root;
    std::shared_ptr<ZUVFetchVideoViewController> container;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<ZUVCaptureViewController> capture;
    Finger finger;
};
