/*
 * Runs a bar whose three item slots can be refilled while its background layers stay in place.
 * initWithFrame stacks the picture, the mask and the hairline, so subviews added later lie above
 * them. The calls that fill a slot hand their view to fillSlot, which swaps it with the earlier
 * one, and then place it. The left and right buttons are reused between looks, so showLeftButton
 * and showRightButton set insets and constraints afresh. The target is read while an action is
 * being added, so setTarget has to come before those calls.
 */
#include "Common/Base/ZUVNavigationBar.h"

#include <algorithm>

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/Common.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIScreen.h"
#include "UIVisualEffectView.h"

namespace {

// Items sit in the 44 points under the status bar.
constexpr double kNavBarItemAreaTop = 20;
// The vertical centre of the item area, 20 + 44 / 2, on which setTitleView centres a custom view.
constexpr double kNavBarItemAreaMiddle = 42;
constexpr double kNavBarItemAreaHeight = 44;
constexpr double kNavBarSideButtonMinimumWidth = 60;

double navBarScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

}  // namespace

std::shared_ptr<ZUVNavigationBar> ZUVNavigationBar::create(CGRect frame) {
    return createObject<ZUVNavigationBar>([&](ZUVNavigationBar& bar) { return bar.initWithFrame(frame); });
}

bool ZUVNavigationBar::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor_Extend::colorWithRGBHex(0x272729));

    backgroundImageView = UIImageView::create(frame);
    backgroundImageView->setContentMode(UIViewContentModeScaleAspectFill);
    backgroundImageView->setAlpha(0);
    addSubview(backgroundImageView);

    navMaskView = UIView::create(frame);
    navMaskView->setBackgroundColor(UIColor::blackColor());
    navMaskView->setAlpha(0);
    addSubview(navMaskView);

    // Half a point high and flush with the lower edge: in a 64-point bar it starts at 63.5. Adding
    // it after the picture and the mask keeps it visible over both.
    bottomLine = UIView::create(CGRectMake(0, frame.size.height - 0.5, frame.size.width, 0.5));
    bottomLine->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE8E8E8));
    addSubview(bottomLine);
    bottomLine->setHidden(true);
    return true;
}

void ZUVNavigationBar::addBlurveEffect() {
    if (!Common::isSystemVersionMoreThaniOS8()) return;
    auto blur = UIVisualEffectView::create(UIBlurEffect::effectWithStyle(UIBlurEffectStyleDark));
    addSubview(blur);
    auto self = sharedView();
    blur->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.top).equalTo(self);
        make.height.equalTo(kHeight);
    });
}

std::shared_ptr<UILabel> ZUVNavigationBar::labelTitle() {
    // A label handed in through setLabelTitle is used as it stands, without these defaults, and
    // setting null there makes the next call build a fresh one. The two button getters work the
    // same way.
    if (!labelTitle_) {
        labelTitle_ = UILabel::create();
        labelTitle_->setTextColor(UIColor::whiteColor());
        labelTitle_->setFont(MakeSystemFont(17));
        labelTitle_->setTextAlignment(NSTextAlignmentCenter);
    }
    return labelTitle_;
}

std::shared_ptr<UIButton> ZUVNavigationBar::buttonLeftAction() {
    if (!buttonLeftAction_) {
        buttonLeftAction_ = UIButton::buttonWithType(UIButtonTypeCustom);
        buttonLeftAction_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        buttonLeftAction_->titleLabel()->setFont(MakeSystemFont(16));
        buttonLeftAction_->setImage(UIImage::imageNamed("bar_backdirection"), UIControlStateNormal);
        // Holds until the button is shown in the left slot, where showLeftButton resets the image
        // insets to zero.
        buttonLeftAction_->setImageEdgeInsets(UIEdgeInsetsMake(0, 0, 0, 10));
    }
    return buttonLeftAction_;
}

std::shared_ptr<UIButton> ZUVNavigationBar::buttonRightAction() {
    if (!buttonRightAction_) {
        buttonRightAction_ = UIButton::buttonWithType(UIButtonTypeCustom);
        buttonRightAction_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        buttonRightAction_->setTitleColor(UIColor::colorWithWhite(1, 0.6), UIControlStateDisabled);
        buttonRightAction_->titleLabel()->setFont(MakeSystemFont(16));
    }
    return buttonRightAction_;
}

void ZUVNavigationBar::fillSlot(std::weak_ptr<UIView>& slot, const UIViewPtr& view) {
    // The slot refers to its view weakly, so an expired pointer simply means there is nothing to
    // remove. Removal comes before adding, which lets the same view go back into its slot, as
    // happens when the shared label or button is reused.
    if (auto shown = slot.lock()) shown->removeFromSuperview();
    slot = view;
    if (view) addSubview(view);
}

void ZUVNavigationBar::setTitle(const std::string& title) {
    title_ = title;
    auto label = labelTitle();
    fillSlot(middleView_, label);
    // Keeps titleView in step with what the middle slot shows and drops the bar's hold on a custom
    // view set earlier.
    titleView_ = label;
    label->setText(title);
    auto self = sharedView();
    // Remade, not just made, because the label is kept from one title to the next and a second set
    // of constraints would pile up on it. The width on a 375-point screen is 225 points.
    label->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(self).offset(kNavBarItemAreaTop);
        make.bottom.equalTo(self);
        make.centerX.equalTo(self);
        make.width.equalTo(0.6 * navBarScreenWidth());
    });
}

void ZUVNavigationBar::setTitleView(const UIViewPtr& view) {
    titleView_ = view;
    fillSlot(middleView_, view);
    if (!view) return;
    // Centred on the screen and on the middle of the item area, by frame.
    view->sizeToFit();
    CGSize fitted = view->frame().size;
    // Height is capped, width is not. A view fitted to 100 x 60 becomes 44 high with its top at 42
    // - 22 = 20, exactly the item area; one 30 high starts at 27.
    double height = std::min(fitted.height, kNavBarItemAreaHeight);
    view->setFrame(CGRectMake(navBarScreenWidth() / 2 - fitted.width / 2, kNavBarItemAreaMiddle - height / 2, fitted.width,
                              height));
}

void ZUVNavigationBar::setBackgroundImage(const UIImagePtr& image) {
    backgroundImage_ = image;
    if (image) backgroundImageView->setImage(image);
}

void ZUVNavigationBar::addLeftBackAction(const std::string& action) {
    showLeftButton(LeftLook::Back, nullptr, {}, action);
}

void ZUVNavigationBar::addLeftImage(const UIImagePtr& image, const std::string& action) {
    showLeftButton(LeftLook::Image, image, {}, action);
}

void ZUVNavigationBar::addLeftTitle(const std::string& title, const std::string& action) {
    showLeftButton(LeftLook::Title, nullptr, title, action);
}

void ZUVNavigationBar::addRightImage(const UIImagePtr& image, const std::string& action) {
    showRightButton(RightLook::Image, image, {}, action);
}

void ZUVNavigationBar::addRightTitle(const std::string& title, const std::string& action) {
    showRightButton(RightLook::Title, nullptr, title, action);
}

std::shared_ptr<UIButton> ZUVNavigationBar::ww_addRightTitle(const std::string& title, const std::string& action) {
    addRightTitle(title, action);
    // Hands back the shared right button so that the caller can adjust it further; a later
    // addRightImage or addRightTitle changes this same object.
    return buttonRightAction();
}

void ZUVNavigationBar::addRightBauttonWithCustomView(const UIViewPtr& view) {
    fillSlot(rightView_, view);
    if (!view) return;
    auto self = sharedView();
    view->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(self).offset(-10);
        // With a height of 25 the view's centre lies at 29 + 12.5 = 41.5, half a point above the
        // middle of the item area.
        make.top.equalTo(self).offset(29);
        make.size.equalTo(CGSizeMake(50, 25));
    });
}

void ZUVNavigationBar::showLeftButton(LeftLook look, const UIImagePtr& image, const std::string& title,
                                      const std::string& action) {
    auto button = buttonLeftAction();
    fillSlot(leftView_, button);
    switch (look) {
    case LeftLook::Back:
        button->setImage(UIImage::imageNamed("bar_backdirection"), UIControlStateNormal);
        break;
    case LeftLook::Image:
        // The button may still carry a title from an earlier look, so it is cleared here; the
        // title look clears the image for the same reason.
        button->setTitle(std::nullopt, UIControlStateNormal);
        button->setImage(image, UIControlStateNormal);
        break;
    case LeftLook::Title:
        button->setImage(nullptr, UIControlStateNormal);
        button->setTitle(title, UIControlStateNormal);
        break;
    }
    button->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    // Content is left-aligned against the edge of the bar, so this inset alone sets the gap: 15
    // points for the arrow, 10 for an image or a title.
    button->setContentEdgeInsets(UIEdgeInsetsMake(0, look == LeftLook::Back ? 15 : 10, 0, 0));
    button->setImageEdgeInsets(UIEdgeInsetsZero);
    button->setTitleEdgeInsets(UIEdgeInsetsZero);
    button->addTarget(target(), action, UIControlEventTouchUpInside);
    auto self = sharedView();
    button->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(self).offset(kNavBarItemAreaTop);
        make.bottom.equalTo(self);
        // A minimum, not a fixed width, so a short title or small icon still gets 60 points to tap
        // while a long title can widen the button.
        make.width.greaterThanOrEqualTo(kNavBarSideButtonMinimumWidth);
        make.left.equalTo(self);
    });
}

void ZUVNavigationBar::showRightButton(RightLook look, const UIImagePtr& image, const std::string& title,
                                       const std::string& action) {
    auto button = buttonRightAction();
    fillSlot(rightView_, button);
    if (look == RightLook::Image) {
        button->setTitle(std::nullopt, UIControlStateNormal);
        button->setImage(image, UIControlStateNormal);
    } else {
        // Callers can reach this button through the getter and colour it, so a plain title starts
        // again from a clear background.
        button->setBackgroundColor(UIColor::clearColor());
        button->setImage(nullptr, UIControlStateNormal);
        button->setTitle(title, UIControlStateNormal);
    }
    button->addTarget(target(), action, UIControlEventTouchUpInside);
    button->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentRight);
    button->setContentEdgeInsets(UIEdgeInsetsMake(0, 0, 0, 10));
    button->setImageEdgeInsets(UIEdgeInsetsZero);
    button->setTitleEdgeInsets(UIEdgeInsetsZero);
    auto self = sharedView();
    // Mirrors the left button: pinned to the right edge and to the full item area, and remade
    // because the button outlives a single use.
    button->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(self).offset(kNavBarItemAreaTop);
        make.bottom.equalTo(self);
        make.width.greaterThanOrEqualTo(kNavBarSideButtonMinimumWidth);
        make.right.equalTo(self);
    });
}
