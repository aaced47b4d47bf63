#pragma once
// Transient feedback for every screen, through class functions:
// - the loading indicator: one shared dark box with a spinning image and a
//   short text, shown while a request runs. Over the key window it stands
//   on a shade that takes every touch; inside a view it has no shade and
//   the rest of the screen stays usable. Showing it again replaces the
//   showing in progress;
// - error and success toasts on the toast HUD, which go away by themselves
//   and never take a touch. Toasts and the indicator do not affect each
//   other.
// Main thread only; the shared instance may be first asked for anywhere.
#include <memory>
#include <string>

#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVProgressHUD : public UIView {
public:
    static constexpr double kBaseWidth = 110;
    static constexpr double kHeight = 100;

    static void showProgressWithStatus(const std::string& status);
    static void showProgressWithStatusInView(const std::string& status, const UIViewPtr& view);
    // Harmless when nothing is shown.
    static void dismissProgress();
    static void showErrorMessageWithStatus(const std::string& status);
    static void showSuccessMessageWithStatus(const std::string& status);
    // The shared instance, made on first use and kept for the process.
    static std::shared_ptr<ZUVProgressHUD> createHud();

    bool initWithFrame(CGRect frame) override;

    // Keeps the text; a text wider than the base box widens the box to the
    // text's width plus 20.
    void setTitle(const std::string& title);
    const std::string& title() const { return title_; }
    // Puts a new shade and then `view` on the key window and starts the
    // spin (nothing without a key window).
    void show(const UIViewPtr& view);
    void startAnimation();
    // Stops the spin and takes the HUD and its shade away.
    void stopAnimation();

    const std::shared_ptr<UIImageView>& rotationImageView() const { return rotationImageView_; }
    const std::shared_ptr<UILabel>& label() const { return label_; }
    const UIViewPtr& shadeView() const { return shadeView_; }
    double width = kBaseWidth;
    double height = kHeight;
    // Kept for callers; nothing in the HUD reads it.
    bool isLogining = false;

    // Lays out image and text, and keeps the box on the screen's centre.
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> rotationImageView_;
    std::shared_ptr<UILabel> label_;
    std::string title_;
    UIViewPtr shadeView_;
};
