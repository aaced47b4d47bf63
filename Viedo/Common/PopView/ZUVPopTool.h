#pragma once
// The shared pop-up presenter: shows a view centred over a shade on the key
// window, in a frame with a close button at one of its top corners. The
// close button posts "kLoginCancelNotification" and hides the pop-up; the
// shown view's own buttons close it with dismissWithBlock. A tap on the
// shade does nothing. One pop-up at a time: showing another takes the one
// still up away first.
#include <cstdint>
#include <functional>
#include <memory>

#include "Common/PopView/MyButton.h"
#include "Common/PopView/MyView.h"
#include "Common/PopView/ShadeView.h"
#include "NSObject.h"
#include "UIColor.h"
#include "UIView.h"

class UIViewController;
class UIWindow;

class ZUVPopTool : public NSObject {
public:
    static constexpr double kFrameMargin = 17;
    static constexpr double kShowDuration = 0.15;
    static constexpr double kHideDuration = 0.2;
    // Close-button places.
    static constexpr int64_t kCloseButtonNone = 0;
    static constexpr int64_t kCloseButtonTopLeft = 1;
    static constexpr int64_t kCloseButtonTopRight = 2;
    // Shade kinds: flat; any other value draws the radial shade.
    static constexpr int64_t kShadeFlat = 1;

    static std::shared_ptr<ZUVPopTool> shareInstance();
    bool init() override;

    // Shows `view` at its own size in the middle of the key window (nothing
    // happens without one), fading in when animated.
    void showPopView(const UIViewPtr& view, bool animated);
    // Hides with the fade, then runs `block`.
    void dismissWithBlock(std::function<void()> block);
    // Takes the pop-up away (fading when animated), then runs `block`.
    void hideAnimated(bool animated, std::function<void()> block);
    // The close button's action: posts "kLoginCancelNotification", then
    // hides with the fade.
    void close();

    int64_t closeButtonType() const { return closeButtonType_; }
    // Places (or hides) the current close button at once, and the next ones.
    void setCloseButtonType(int64_t type);

    // Read at the next showing (the shade type when the shade draws).
    int64_t shadeBackgroundType = 0;
    UIColorPtr popBackgroudColor;
    // Kept for callers; a tap on the shade never closes the pop-up.
    bool tapOutsideToDismiss = true;
    // Kept for callers; the presenter does not use it.
    std::shared_ptr<UIViewController> contentViewController;

    // The window the pop-up was last shown in.
    const std::shared_ptr<UIWindow>& window() const { return window_; }
    // The views of the latest showing, while the window holds them.
    std::shared_ptr<MyView> containerView() const { return containerView_.lock(); }
    std::shared_ptr<MyButton> closeButton() const { return closeButton_.lock(); }
    std::shared_ptr<ShadeView> styleView() const { return styleView_.lock(); }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void placeCloseButton();

    std::shared_ptr<UIWindow> window_;
    std::weak_ptr<MyView> containerView_;
    std::weak_ptr<MyButton> closeButton_;
    std::weak_ptr<ShadeView> styleView_;
    int64_t closeButtonType_ = kCloseButtonTopLeft;
};
