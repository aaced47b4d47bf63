#pragma once
// The panel HUD: a view laid over the whole of a host view, with a panel in
// its middle that shows a custom view (an image, say) and/or a text. It is
// shown and hidden with a fade, can hide itself after a delay, and calls
// its completion once hidden. The full-size view takes the touches meant
// for the host while it is shown (clear it of user interaction to let them
// through). Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "NSTimer.h"
#include "PanelHUDBackgroundView.h"
#include "UILabel.h"
#include "UIView.h"

enum PanelHUDMode : int64_t {
    PanelHUDModeText = 0,        // the text alone
    PanelHUDModeCustomView = 1,  // the custom view over the text
};

class PanelHUD : public UIView {
public:
    static constexpr double kFadeDuration = 0.3;

    // A new HUD over the whole of `view`, added to it and shown; it leaves
    // the view when hidden.
    static std::shared_ptr<PanelHUD> showHUDAddedTo(const UIViewPtr& view, bool animated);
    // Hides the topmost HUD in `view`; false when it holds none.
    static bool hideHUDForView(const UIViewPtr& view, bool animated);
    // The topmost HUD in `view` that is not already going away.
    static std::shared_ptr<PanelHUD> HUDForView(const UIViewPtr& view);

    // A hidden HUD the size of `view`, for the caller to add and show.
    static std::shared_ptr<PanelHUD> createWithView(const UIViewPtr& view);
    static std::shared_ptr<PanelHUD> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;
    ~PanelHUD() override;

    void showAnimated(bool animated);
    void hideAnimated(bool animated);
    // Hides after `delay` seconds of the run loop's clock (in every mode).
    void hideAnimatedAfterDelay(bool animated, double delay);
    // Shown and not yet hidden or going away.
    bool isShown() const { return state_ == State::Shown; }

    PanelHUDMode mode() const { return mode_; }
    void setMode(PanelHUDMode mode);
    const UIViewPtr& customView() const { return customView_; }
    void setCustomView(const UIViewPtr& view);

    // The panel in the middle and the view that fills the HUD behind it.
    const std::shared_ptr<PanelHUDBackgroundView>& bezelView() const { return bezelView_; }
    const std::shared_ptr<PanelHUDBackgroundView>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<UILabel>& label() const { return label_; }

    // The text's colour and the tint of the custom view.
    const UIColorPtr& contentColor() const { return contentColor_; }
    void setContentColor(const UIColorPtr& color);
    // The panel's centre moved from the HUD's centre.
    CGPoint offset() const { return offset_; }
    void setOffset(CGPoint offset);
    // Space between the panel's edge and its content.
    double margin() const { return margin_; }
    void setMargin(double margin);
    // The smallest panel.
    CGSize minSize() const { return minSize_; }
    void setMinSize(CGSize size);

    bool removeFromSuperViewOnHide = false;
    // Called once the HUD is hidden (after the fade).
    std::function<void()> completionBlock;

    void layoutSubviews() override;

private:
    enum class State { Hidden, Shown, Hiding };

    void updateContent();
    void placePanel();
    void finishHiding();
    void cancelTimers();

    State state_ = State::Hidden;
    PanelHUDMode mode_ = PanelHUDModeText;
    UIViewPtr customView_;
    std::shared_ptr<PanelHUDBackgroundView> backgroundView_;
    std::shared_ptr<PanelHUDBackgroundView> bezelView_;
    std::shared_ptr<UILabel> label_;
    UIColorPtr contentColor_;
    CGPoint offset_;
    double margin_ = 20;
    CGSize minSize_;
    std::shared_ptr<NSTimer> hideTimer_;
    std::shared_ptr<NSTimer> fadeTimer_;
};
