#pragma once
// The app's own 64-point navigation bar, which screens put at the top of
// their view in place of the platform bar: the top 20 points lie under the
// status bar, the items fill the 44 below. One view at a time in each of
// three slots (left, middle, right); filling a slot removes what it showed.
// Behind the items lie a picture and a black mask, both transparent at
// first, that screens fade in while their content scrolls, and a hairline
// along the bottom, hidden at first.
//
// Button taps go to `target` (held weakly, normally the owning screen) as
// it is when the action is added; with no target they travel up the
// responder chain. Actions added earlier stay attached to the shared left
// and right buttons.
#include <memory>
#include <string>

#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVNavigationBar : public UIView {
public:
    static constexpr double kHeight = 64;

    // Callers pass the origin (0, 0): the picture and the mask take the
    // frame as it is.
    static std::shared_ptr<ZUVNavigationBar> create(CGRect frame);
    bool initWithFrame(CGRect frame) override;

    // A dark blur over what the bar holds now (call it before adding
    // items); nothing on systems before 8.0.
    void addBlurveEffect();

    // The middle slot: the title label with this text, or a view of the
    // caller's centred in the item area (null empties the slot).
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    const UIViewPtr& titleView() const { return titleView_; }
    void setTitleView(const UIViewPtr& view);

    // Keeps the image; a null image leaves the picture as it was.
    const UIImagePtr& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(const UIImagePtr& image);

    // The left slot shows the left button as a back arrow, an image or a title.
    void addLeftBackAction(const std::string& action);
    void addLeftImage(const UIImagePtr& image, const std::string& action);
    void addLeftTitle(const std::string& title, const std::string& action);
    // The right slot shows the right button with an image or a title, or a
    // 50 x 25 view of the caller's (wired by the caller).
    void addRightImage(const UIImagePtr& image, const std::string& action);
    void addRightTitle(const std::string& title, const std::string& action);
    std::shared_ptr<UIButton> ww_addRightTitle(const std::string& title, const std::string& action);
    void addRightBauttonWithCustomView(const UIViewPtr& view);

    // What each slot shows now.
    UIViewPtr leftView() const { return leftView_.lock(); }
    UIViewPtr middleView() const { return middleView_.lock(); }
    UIViewPtr rightView() const { return rightView_.lock(); }

    // Made on first use.
    std::shared_ptr<UILabel> labelTitle();
    std::shared_ptr<UIButton> buttonLeftAction();
    std::shared_ptr<UIButton> buttonRightAction();
    void setLabelTitle(const std::shared_ptr<UILabel>& label) { labelTitle_ = label; }
    void setButtonLeftAction(const std::shared_ptr<UIButton>& button) { buttonLeftAction_ = button; }
    void setButtonRightAction(const std::shared_ptr<UIButton>& button) { buttonRightAction_ = button; }

    NSObjectPtr target() const { return target_.lock(); }
    void setTarget(const NSObjectPtr& target) { target_ = target; }

    std::shared_ptr<UIImageView> backgroundImageView;
    UIViewPtr navMaskView;
    UIViewPtr bottomLine;

private:
    enum class LeftLook { Back, Image, Title };
    enum class RightLook { Image, Title };

    std::weak_ptr<NSObject> target_;
    std::string title_;
    UIViewPtr titleView_;
    UIImagePtr backgroundImage_;
    std::shared_ptr<UILabel> labelTitle_;
    std::shared_ptr<UIButton> buttonLeftAction_;
    std::shared_ptr<UIButton> buttonRightAction_;
    std::weak_ptr<UIView> leftView_;
    std::weak_ptr<UIView> middleView_;
    std::weak_ptr<UIView> rightView_;

    // Removes what `slot` shows and shows `view` there instead.
    void fillSlot(std::weak_ptr<UIView>& slot, const UIViewPtr& view);
    void showLeftButton(LeftLook look, const UIImagePtr& image, const std::string& title, const std::string& action);
    void showRightButton(RightLook look, const UIImagePtr& image, const std::string& title, const std::string& action);
};
