#pragma once
// The guide video: a video of the bundle, picked by the screen, played full
// screen with a "跳过" (skip) button. When it ends, is skipped or cannot
// play, the onboarding or the main screen (without a splash ad) takes the
// window. The launch sets it as the window's root on the first start of
// each version; opening it marks the version as shown (ZUVGuidePage).
//
// It plays through a player of its own, not the shared one of the
// inline-play base it derives from.
#include <memory>
#include <string>

#include "AVPlayer.h"
#include "AVPlayerItem.h"
#include "AVPlayerLayer.h"
#include "KeyValueObserving.h"
#include "UI/Player/UIPlayerViewController.h"

class ZUVGuidePagePlayController : public UIPlayerViewController {
public:
    static constexpr const char* kSkipText = "跳过";

    static std::shared_ptr<ZUVGuidePagePlayController> create() {
        return createObject<ZUVGuidePagePlayController>();
    }
    ~ZUVGuidePagePlayController() override;

    // The bundle's mp4 resource for this device and screen.
    static std::string guideVideoResourceName();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }
    UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyleLightContent; }

    // Played to the end: "e3026" with "1", then on to the app.
    void moviePlayDidEnd();
    // The skip button: "e3026" with "0", pauses, then on to the app.
    void playIgnoreToApp();
    // Back from the background: plays again.
    void appEnterForeground();
    // The onboarding or the main screen takes the window (once).
    void gotoApp();
    // As the app ends: the video stops and its item goes, so that its
    // decoding threads end before the process does.
    void stopPlayback();

    AVPlayerItemPtr playerItem;
    AVPlayerPtr player;
    AVPlayerLayerPtr playerLayer;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::weak_ptr<ZUVGuidePagePlayController> weakSelf();
    // Builds the player for the file; false when no item could be made.
    bool preparePlayer(const std::string& path);
    void addSkipControl();
    void itemStatusChanged();
    // The missing or broken video: on to the app once the window has taken
    // this screen (switching the root from inside its loading would leave
    // this view over the new one).
    void gotoAppSoon();

    std::unique_ptr<KeyValueObservation> statusObservation_;
    bool wentToApp_ = false;
};
