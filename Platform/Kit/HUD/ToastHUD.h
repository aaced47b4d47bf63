#pragma once
// The toast HUD: one panel for the whole process with an image and a short
// text, centred on the screen over everything in the front window. It never
// takes a touch (what lies beneath stays usable) and goes away by itself
// after a time that grows with the text. A new toast replaces the one on
// screen. Used through its static functions, on the main thread.
#include <memory>
#include <string>

#include "NSTimer.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

enum ToastHUDStyle : int64_t {
    ToastHUDStyleLight = 0,  // white panel, black image and text
    ToastHUDStyleDark = 1,   // black panel, white image and text
    ToastHUDStyleCustom = 2,  // the colours set with setCustomForegroundColor / setCustomBackgroundColor
};

class ToastHUD : public UIView {
public:
    static constexpr double kFadeInDuration = 0.15;
    static constexpr double kFadeOutDuration = 0.15;

    // The process's one toast HUD.
    static std::shared_ptr<ToastHUD> sharedHUD();

    // Settings for every toast shown from now on.
    static void setDefaultStyle(ToastHUDStyle style);
    static ToastHUDStyle defaultStyle();
    static void setMinimumDismissTimeInterval(double seconds);
    static double minimumDismissTimeInterval();
    static void setMaximumDismissTimeInterval(double seconds);
    static double maximumDismissTimeInterval();
    // The colours of the custom style.
    static void setCustomForegroundColor(const UIColorPtr& color);
    static void setCustomBackgroundColor(const UIColorPtr& color);
    static void setFont(const UIFontPtr& font);

    // Shows the image (drawn in the foreground colour) over the text.
    static void showImage(const UIImagePtr& image, const std::string& status);
    // Takes the toast away now (harmless when none is shown).
    static void dismiss();
    // Whether a toast is on screen and not yet going away.
    static bool isVisible();

    // How long a text stays: 0.5 s and 0.06 s per UTF-16 unit, kept within
    // the minimum and the maximum dismiss time.
    static double displayDurationForString(const std::string& status);

    bool initWithFrame(CGRect frame) override;
    ~ToastHUD() override;

    // What the toast shows, for tests and callers that look.
    const UIViewPtr& panelView() const { return panel_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& statusLabel() const { return statusLabel_; }

    // Touches go through to whatever lies beneath.
    UIViewPtr hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override;
    void layoutSubviews() override;

private:
    enum class State { Hidden, Shown, FadingOut };

    void show(const UIImagePtr& image, const std::string& status);
    void hide();
    void applyStyle();
    void placePanel();
    void placeInFrontWindow();
    void cancelTimers();

    State state_ = State::Hidden;
    ToastHUDStyle style_ = ToastHUDStyleLight;
    double minimumDismissTime_ = 5;
    double maximumDismissTime_ = 1e9;
    UIColorPtr customForeground_;
    UIColorPtr customBackground_;
    UIFontPtr font_;
    UIViewPtr panel_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> statusLabel_;
    std::shared_ptr<NSTimer> dismissTimer_;
    std::shared_ptr<NSTimer> fadeTimer_;
};
