#pragma once
// The full-screen splash ad: the ad's picture above a white band with the
// logo, a count-down that is also the skip button, and a tap on the picture
// that opens the ad. It tells its event block exactly once how it ended
// (skipped, timed out or tapped) and then leaves the window; it records the
// ad's show, skip and click in the analytics.
//
// Main thread. While the count-down runs its timer keeps the view alive;
// once shown the window does.
#include <cstdint>
#include <functional>
#include <memory>

#include "App/Ads/ZUVLaunchAdInfo.h"
#include "NSTimer.h"
#include "UIButton.h"
#include "UIImageView.h"
#include "UIView.h"

enum ZUVLaunchAdViewEvent : int64_t {
    ZUVLaunchAdViewEventSkipped = 1,
    ZUVLaunchAdViewEventTimedOut = 2,
    ZUVLaunchAdViewEventTapped = 3,
};

class ZUVLaunchAdView : public UIView {
public:
    // The ad record goes with a tap only; null otherwise.
    using EventBlock = std::function<void(int64_t event, const std::shared_ptr<ZUVLaunchAdInfo>& adInfo)>;

    // "advi" read as a big-endian number: marks the view the class
    // operations find in the window.
    static constexpr int64_t kShownTag = 1633973865;
    static constexpr const char* kCountDownFormat = "%d秒 | 跳过";
    static constexpr double kFadeDuration = 0.5;
    static constexpr double kFadeScale = 1.2;
    // The count-down never starts below this, and never runs shorter than
    // kShortestShowTime.
    static constexpr int32_t kFirstCountDownAtLeast = 3;
    static constexpr int32_t kShortestShowTime = 2;
    static constexpr const char* kLogoImageName = "icon_qv";

    static std::shared_ptr<ZUVLaunchAdView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // Makes a tagged view for the ad and shows it over the app's window.
    static void showAdInfo(const std::shared_ptr<ZUVLaunchAdInfo>& adInfo, EventBlock eventForAdView);
    // Keeps a shown ad above a screen that just appeared.
    static void changePositionToFront();
    // The height of the white logo band for a screen of this height.
    static double bottomBandHeight(double screenHeight);

    // Loads the ad's picture and (re)starts the count-down.
    void setInfo(const std::shared_ptr<ZUVLaunchAdInfo>& info);
    const std::shared_ptr<ZUVLaunchAdInfo>& info() const { return info_; }
    void setEventForAdView(EventBlock eventForAdView) { eventForAdView_ = std::move(eventForAdView); }
    // Fills the app's window, hides the status bar and records the show.
    void show();
    bool isShown() const { return shown_; }

    // The skip button's action and the picture's tap.
    void buttonSkipClick();
    void tapAdImage();

    std::shared_ptr<UIImageView> imageViewAd;
    std::shared_ptr<UIButton> buttonSkip;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void countDownTick();
    void showCountDown(int32_t seconds);
    void stopTimer();
    // Stops the count-down, fades out (or not), then tells the block once
    // and leaves the window.
    void endWithEvent(int64_t event, bool fade);
    void finishWithEvent(int64_t event);

    std::shared_ptr<ZUVLaunchAdInfo> info_;
    EventBlock eventForAdView_;
    // Held by the run loop while it runs; it holds the view.
    std::weak_ptr<NSTimer> timerCount_;
    int32_t elapsedSeconds_ = 0;
    bool shown_ = false;
    // Set by the first of skip, tap and time-out: the others are ignored,
    // so a skip in the last second is never followed by a time-out.
    bool ended_ = false;
};
