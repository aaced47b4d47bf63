#pragma once
// The snatch pop-up: a shade over the app's first screen with a rounded
// frame that grows out of the button it was opened from and shrinks back
// into it. It shows whatever controller it is given and knows nothing of
// the lottery. A tap on the shade beside the frame closes it.
#include <memory>
#include <string>

#include "UIButton.h"
#include "UIImageView.h"
#include "UIView.h"
#include "UIViewController.h"

class ZUVSnatchTreasureView;

class ZUVSnatchTreasureDelegate {
public:
    virtual ~ZUVSnatchTreasureDelegate() = default;
    // Right after the showing animation started.
    virtual void snatchTreasureViewDidShow(const std::shared_ptr<ZUVSnatchTreasureView>& view) { (void)view; }
    // Once the pop-up has been taken off the screen.
    virtual void snatchTreasureViewDidDismiss(const std::shared_ptr<ZUVSnatchTreasureView>& view) { (void)view; }
};

class ZUVSnatchTreasureView : public UIView {
public:
    static constexpr double kAnimationDuration = 0.3;
    // The shade's alpha while shown.
    static constexpr double kShadeAlpha = 0.6;
    // Room below the content inside the frame.
    static constexpr double kFrameBottomRoom = 10;

    static std::shared_ptr<ZUVSnatchTreasureView> snatchTreasureView();
    bool initWithFrame(CGRect frame) override;

    std::weak_ptr<ZUVSnatchTreasureDelegate> delegate;

    // Keeps the controller alive as long as the pop-up and shows its view.
    void setContentController(const std::shared_ptr<UIViewController>& controller);
    const std::shared_ptr<UIViewController>& contentController() const { return contentController_; }
    // Puts `content` at the frame's top left; the frame takes the content's
    // right edge as its width and its bottom edge plus kFrameBottomRoom as
    // its height.
    void setContent(const std::shared_ptr<UIView>& content);
    const std::shared_ptr<UIView>& content() const { return content_; }
    // The rounded frame around the content, made on first use.
    std::shared_ptr<UIImageView> containerView();

    // Covers the first screen of the app's root navigation controller, with
    // the frame's bottom edge on the top of `source`.
    void showFrom(const std::shared_ptr<UIView>& source);
    void dismiss();
    // The shade's action.
    void tapDismiss(const NSObjectPtr& sender);

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<UIViewController> contentController_;
    std::shared_ptr<UIView> content_;
    std::weak_ptr<UIImageView> containerView_;
    std::shared_ptr<UIButton> shadeButton_;
};
