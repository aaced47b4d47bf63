/*
 * Gives the video screens their shared navigation bar look and the buttons that go in it. setupUI
 * styles the bar and installs the back button, whose tap reaches backAction through lookupAction.
 * buildTitleView and buildRightItem fill the rest of the navigation item, the latter with a button
 * from buildCustomButton. Targets are made with shared_from_this(), so these methods need an
 * object already owned by a shared pointer.
 */
#include "UI/Viedo/ZUVVideoBaseViewController.h"

#include "Common/Helpers/UIImage+m.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIApplication.h"
#include "UIBarButtonItem.h"
#include "UIFont.h"
#include "UILabel.h"
#include "UINavigationBar.h"
#include "UINavigationController.h"

void ZUVVideoBaseViewController::setupUI() {
    UIApplication::sharedApplication()->setStatusBarStyle(UIStatusBarStyleLightContent, false);
    if (auto navigation = navigationController())
        navigation->navigationBar()->setTintColor(UIColor_Extend::colorWithHexString("ffffff"));
    backBtn_ = UIButton::buttonWithType(UIButtonTypeCustom);
    backBtn_->setFrame(CGRectMake(0, 0, kBackButtonSide, kBackButtonSide));
    backBtn_->setImage(UIImage::imageNamed("backImgae_enabel"), UIControlStateNormal);
    backBtn_->setImage(UIImage::imageNamed("backImgae_disabel"), UIControlStateDisabled);
    backBtn_->addTarget(shared_from_this(), "backAction:", UIControlEventTouchUpInside);
    // The fixed space has a negative width, which pulls the arrow 9 points closer to the left edge
    // than the system margin allows.
    navigationItem()->setLeftBarButtonItems(
        {UIBarButtonItem::createFixedSpace(kBackSpace), UIBarButtonItem::createWithCustomView(backBtn_)});
}

void ZUVVideoBaseViewController::backAction() {
    // Does nothing without a navigation controller, and UIKit does not pop the root screen of a
    // stack.
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void ZUVVideoBaseViewController::buildTitleView(const std::string& title) {
    // A new label replaces the former title view on each call, so a label kept from an earlier
    // call is no longer the one shown.
    auto label = UILabel::create(CGRectMake(0, 0, kTitleViewSize.width, kTitleViewSize.height));
    label->setText(title);
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setTextColor(UIColor_Extend::colorWithHexString("ffffff"));
    navigationItem()->setTitleView(label);
}

std::shared_ptr<UIButton> ZUVVideoBaseViewController::buildRightItem(const std::optional<std::string>& title,
                                                                     const UIImagePtr& image, const std::string& action) {
    auto button = buildCustomButton(title, image, action);
    // Replaces all the right items. UIKit lays these out from the right edge inwards, so the -5
    // space comes first and shifts the button outwards.
    navigationItem()->setRightBarButtonItems(
        {UIBarButtonItem::createFixedSpace(kRightSpace), UIBarButtonItem::createWithCustomView(button)});
    return button;
}

std::shared_ptr<UIButton> ZUVVideoBaseViewController::buildCustomButton(const std::optional<std::string>& title,
                                                                        const UIImagePtr& image,
                                                                        const std::string& action) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    if (title) {
        button->setFrame(CGRectMake(0, 0, kTitleButtonSize.width, kTitleButtonSize.height));
        button->setTitle(*title, UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithRed(125 / 255.0, 125 / 255.0, 125 / 255.0, 1), UIControlStateDisabled);
        button->layer()->setCornerRadius(5);
        // Without clipping, the square background images would cover the rounded corners.
        button->setClipsToBounds(true);
        button->setBackgroundImage(UIImage_m::imageWithColor(UIColor_Extend::colorWithHexString("e6453c")),
                                   UIControlStateNormal);
        // Being bound to the disabled state, the dark background and grey title appear through
        // setEnabled alone.
        button->setBackgroundImage(
            UIImage_m::imageWithColor(UIColor::colorWithRed(38 / 255.0, 38 / 255.0, 38 / 255.0, 1)),
            UIControlStateDisabled);
    } else if (image) {
        button->setImage(image, UIControlStateNormal);
        button->setFrame(CGRectMake(0, 0, image->size().width, image->size().height));
    } else {
        // Returns before addTarget, so this button has no frame, look or action set here.
        return button;
    }
    button->addTarget(shared_from_this(), action, UIControlEventTouchUpInside);
    return button;
}

// The table is shared by all instances and built once; `this` is supplied at each lookup.
bool ZUVVideoBaseViewController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVVideoBaseViewController> actions{
        {"backAction:", &ZUVVideoBaseViewController::backAction}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}
