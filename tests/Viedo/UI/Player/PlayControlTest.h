#pragma once
// The fixture of the control overlay's own tests: the overlay alone in a
// key window, a delegate that writes down every request, and a host screen
// that answers the bottom-bar hooks when a test asks it to.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Finger.h"
#include "UIImage.h"
#include "UIKitTest.h"
#include "UIViewController.h"
#include "UIWindow.h"
#include "UI/Player/ZUVPlayControlView.h"
#include "UI/Player/ZUVPlayControlViewDelegate.h"
#include "UI/Player/ZUVPlayerHost.h"

class RecordingControlDelegate : public ZUVPlayControlViewDelegate {
public:
    struct Step {
        int64_t state;
        double value;
        bool hud;
        bool forward;
    };

    void playControlPauseOrPlayClick() override { requests.push_back("pauseOrPlay"); }
    void playControlFullScreenClick() override { requests.push_back("fullScreen"); }
    void playControlShareClick() override { requests.push_back("share"); }
    void clickAdView() override { requests.push_back("ad"); }
    void event_roopPlayBack() override { requests.push_back("replay"); }
    void playControlChangeTime(int64_t state, double value, bool hud, bool isForward) override {
        steps.push_back({state, value, hud, isForward});
    }

    std::vector<std::string> requests;
    std::vector<Step> steps;
};

// A host screen; with `answers` set it answers both alpha hooks.
class HookedHost : public UIViewController, public ZUVPlayerHost {
public:
    static std::shared_ptr<HookedHost> create() { return createObject<HookedHost>(); }

    struct Asked {
        bool fullScreen;
        bool bottomClose;
        uint64_t hud;
    };

    void changeControlViewFullScreen(bool fullScreen, uint64_t bottomType) override {
        told.push_back({fullScreen, bottomType});
    }
    std::optional<double> alphaControlViewBottomProgress(bool fullScreen) override {
        lineAsked.push_back(fullScreen);
        return answers ? std::optional<double>(lineAlpha) : std::nullopt;
    }
    std::optional<double> alphaControlViewFullScreen(bool fullScreen, bool bottomClose, uint64_t hud) override {
        buttonAsked.push_back({fullScreen, bottomClose, hud});
        return answers ? std::optional<double>(buttonAlpha) : std::nullopt;
    }

    bool answers = false;
    double lineAlpha = 0.25;
    double buttonAlpha = 0.5;
    std::vector<std::pair<bool, uint64_t>> told;
    std::vector<bool> lineAsked;
    std::vector<Asked> buttonAsked;
};

class PlayControlTest : public UIKitTest {
protected:
    static constexpr double kTop = 64;
    static constexpr double kHeight = 211;

    void SetUp() override {
        UIKitTest::SetUp();
        host = HookedHost::create();
        window = UIWindow::create();
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        control = ZUVPlayControlView::create(CGRectMake(0, kTop, 375, kHeight));
        recorder = std::make_shared<RecordingControlDelegate>();
        control->delegate = recorder;
        control->controllerPlay = host;
        host->view()->addSubview(control);
        control->layoutIfNeeded();
        runUntilIdle();  // the bar's constraints are solved as the turn ends
    }
    void TearDown() override {
        control->removeDismissEvent();
        control->removeFromSuperview();
        control = nullptr;
        UIKitTest::TearDown();
    }

    // Alphas of the bar's pieces, the thin line and the full-screen button.
    struct BarLook {
        double bar;
        double line;
        double fullScreen;
        bool operator==(const BarLook&) const = default;
    };
    BarLook barLook() const {
        return {control->bgBottomMaskView->alpha(), control->progressView->alpha(), control->buttonFullScreen->alpha()};
    }
    // Every piece of the bar has the same alpha.
    ::testing::AssertionResult barPiecesAgree() const {
        double alpha = control->bgBottomMaskView->alpha();
        for (const UIViewPtr& view : {UIViewPtr(control->buttonBottomControl), UIViewPtr(control->progressSlider),
                                      UIViewPtr(control->labelCurrent), UIViewPtr(control->labelAll)})
            if (view->alpha() != alpha) return ::testing::AssertionFailure() << "a piece at " << view->alpha();
        return ::testing::AssertionSuccess();
    }
    // A point of the overlay in screen coordinates.
    CGPoint onOverlay(double x, double y) const { return CGPointMake(x, kTop + y); }

    std::shared_ptr<HookedHost> host;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUVPlayControlView> control;
    std::shared_ptr<RecordingControlDelegate> recorder;
    Finger finger;
};
