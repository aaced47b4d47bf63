/*
 * Shows a title, a message and a list of actions as a box of labels and buttons, and runs the
 * handler of the action tapped. Changes to the texts or actions go through buildBox, which
 * recreates the box's contents once the view is loaded; viewWillLayoutSubviews then measures the
 * labels and places everything. The pairs in buttons_ tie each button to its action, both for
 * finding a button and for telling which one was tapped. A tap, from a finger or from the
 * tapAction methods, ends in buttonTapped, which dismisses the alert first.
 */
#include "UIAlertController.h"

#include <algorithm>

#include "UIApplication.h"
#include "UIFont.h"
#include "UIWindow.h"

namespace {

constexpr double kAlertWidth = 270;
constexpr double kAlertTextInset = 16;
constexpr double kAlertTextPadding = 20;
constexpr double kAlertButtonHeight = 44;
constexpr double kSheetButtonHeight = 57;
constexpr double kSheetMargin = 10;

}  // namespace

std::shared_ptr<UIAlertController> UIAlertController::create(const std::string& title, const std::string& message,
                                                             UIAlertControllerStyle style) {
    auto alert = createObject<UIAlertController>();
    alert->setTitle(title);
    alert->message_ = message;
    alert->style_ = style;
    return alert;
}

bool UIAlertController::init() {
    if (!UIViewController::init()) return false;
    // Over full screen keeps the presenting screen visible behind the clear root view and the
    // dimming.
    setModalPresentationStyle(UIModalPresentationOverFullScreen);
    setModalTransitionStyle(UIModalTransitionStyleCrossDissolve);
    return true;
}

void UIAlertController::setTitle(const std::string& title) {
    UIViewController::setTitle(title);
    // buildBox needs boxView_, which loadView creates. Before that the text is only stored, and
    // loadView builds the box from it.
    if (isViewLoaded()) buildBox();
}

void UIAlertController::setMessage(const std::string& message) {
    message_ = message;
    if (isViewLoaded()) buildBox();
}

void UIAlertController::addAction(const UIAlertActionPtr& action) {
    if (!action) return;
    actions_.push_back(action);
    if (isViewLoaded()) buildBox();
}

void UIAlertController::setPreferredAction(const UIAlertActionPtr& action) {
    // Held weakly: it is addAction that makes the alert keep the action alive.
    preferredAction_ = action;
    if (isViewLoaded()) buildBox();
}

std::vector<UIAlertActionPtr> UIAlertController::shownOrder() const {
    // The cancel button comes first in a row of two and last in a column.
    std::vector<UIAlertActionPtr> order = actions_;
    // The partition moves to the front the actions whose "is cancel" equals row, and keeps the
    // added order within each group. An alert with OK, Cancel shows Cancel, OK; one with Cancel,
    // OK, Delete shows OK, Delete, Cancel. A sheet is a column even with two actions.
    bool row = style_ == UIAlertControllerStyleAlert && order.size() == 2;
    std::stable_partition(order.begin(), order.end(), [row](const UIAlertActionPtr& action) {
        return (action->style() == UIAlertActionStyleCancel) == row;
    });
    return order;
}

void UIAlertController::loadView() {
    UIViewController::loadView();
    auto root = view();
    root->setBackgroundColor(UIColor::clearColor());
    dimmingView_ = UIView::create(root->bounds());
    // The dimming follows the root's size by itself, while the box is placed by hand in
    // viewWillLayoutSubviews.
    dimmingView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    dimmingView_->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    root->addSubview(dimmingView_);
    boxView_ = UIView::create();
    boxView_->setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
    // Buttons reach the box's edges, so clipping is needed to keep them inside the rounded
    // corners.
    boxView_->setClipsToBounds(true);
    boxView_->layer()->setCornerRadius(style_ == UIAlertControllerStyleAlert ? 13 : 10);
    root->addSubview(boxView_);
    buildBox();
}

void UIAlertController::buildBox() {
    for (const auto& subview : boxView_->subviews()) subview->removeFromSuperview();
    buttons_.clear();
    bool alert = style_ == UIAlertControllerStyleAlert;
    // Layout takes a null label as "no such text", so labels from the previous build must not
    // linger when a text has become empty.
    titleLabel_ = nullptr;
    messageLabel_ = nullptr;
    if (!title().empty()) {
        titleLabel_ = UILabel::create();
        titleLabel_->setText(title());
        titleLabel_->setFont(alert ? UIFont::boldSystemFontOfSize(17) : UIFont::boldSystemFontOfSize(13));
        titleLabel_->setTextColor(alert ? UIColor::blackColor() : UIColor::grayColor());
        titleLabel_->setTextAlignment(NSTextAlignmentCenter);
        titleLabel_->setNumberOfLines(0);
        boxView_->addSubview(titleLabel_);
    }
    if (!message_.empty()) {
        messageLabel_ = UILabel::create();
        messageLabel_->setText(message_);
        messageLabel_->setFont(UIFont::systemFontOfSize(13));
        messageLabel_->setTextColor(alert ? UIColor::blackColor() : UIColor::grayColor());
        messageLabel_->setTextAlignment(NSTextAlignmentCenter);
        messageLabel_->setNumberOfLines(0);
        boxView_->addSubview(messageLabel_);
    }
    auto preferred = preferredAction();
    for (const auto& action : shownOrder()) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setTitle(action->title(), UIControlStateNormal);
        UIColorPtr color = action->style() == UIAlertActionStyleDestructive ? UIColor::systemRedColor()
                                                                             : UIColor::systemBlueColor();
        button->setTitleColor(color, UIControlStateNormal);
        button->setTitleColor(UIColor::grayColor(), UIControlStateDisabled);
        // Just one kind of emphasis applies: the preferred action if there is one, otherwise the
        // cancel action.
        bool bold = action == preferred || (!preferred && action->style() == UIAlertActionStyleCancel);
        button->titleLabel()->setFont(bold ? UIFont::boldSystemFontOfSize(17) : UIFont::systemFontOfSize(17));
        button->setEnabled(action->isEnabled());
        button->addTarget(sharedController(), "alertButtonTapped:", UIControlEventTouchUpInside);
        boxView_->addSubview(button);
        buttons_.emplace_back(action, button);
    }
    // The new labels and buttons have no frames until the next layout pass.
    view()->setNeedsLayout();
}

void UIAlertController::viewWillLayoutSubviews() {
    UIViewController::viewWillLayoutSubviews();
    CGRect bounds = view()->bounds();
    bool alert = style_ == UIAlertControllerStyleAlert;
    double width = alert ? kAlertWidth : bounds.size.width - 2 * kSheetMargin;
    double textWidth = width - 2 * kAlertTextInset;

    double y = 0;
    if (titleLabel_ || messageLabel_) {
        // A title 20 high and a message 16 high go at y 20 and 44, and the buttons start at 80.
        // Each label adds a gap of 4 after it; the line after the loop takes the last gap back,
        // leaving the full padding of 20 below the text. Without any text the buttons start at 0.
        y = kAlertTextPadding;
        for (const auto& label : {titleLabel_, messageLabel_}) {
            if (!label) continue;
            CGSize size = label->sizeThatFits(CGSizeMake(textWidth, bounds.size.height));
            label->setFrame(CGRectMake(kAlertTextInset, y, textWidth, size.height));
            y += size.height + 4;
        }
        y += kAlertTextPadding - 4;
    }
    double buttonHeight = alert ? kAlertButtonHeight : kSheetButtonHeight;
    // Must agree with the row test in shownOrder, or the cancel button would land at the wrong
    // end.
    bool row = alert && buttons_.size() == 2;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const auto& button = buttons_[i].second;
        if (row) button->setFrame(CGRectMake(width / 2 * static_cast<double>(i), y, width / 2, buttonHeight));
        else button->setFrame(CGRectMake(0, y + buttonHeight * static_cast<double>(i), width, buttonHeight));
    }
    // A row counts as one button height, a column as one for each button. With text ending at 80,
    // an alert is 124 high with two buttons and 212 with three.
    double height = y + (row ? buttonHeight : buttonHeight * static_cast<double>(buttons_.size()));
    if (alert) {
        boxView_->setFrame(CGRectMake((bounds.size.width - width) / 2, (bounds.size.height - height) / 2, width, height));
    } else {
        // A sheet is anchored to the bottom edge and grows upwards as buttons are added.
        boxView_->setFrame(CGRectMake(kSheetMargin, bounds.size.height - kSheetMargin - height, width, height));
    }
}

std::shared_ptr<UIButton> UIAlertController::buttonForAction(const UIAlertActionPtr& action) const {
    for (const auto& [shown, button] : buttons_) {
        if (shown == action) return button;
    }
    return nullptr;
}

bool UIAlertController::tapActionAtIndex(std::size_t index) {
    if (index >= actions_.size()) return false;
    // The index follows the order in which actions were added, not the order shown. The button
    // exists only once the view is loaded, so earlier taps return false.
    auto action = actions_[index];
    auto button = buttonForAction(action);
    if (!button || !action->isEnabled()) return false;
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    return true;
}

bool UIAlertController::tapActionWithTitle(const std::string& title) {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // With equal titles the first action added is the one tapped, even if it is disabled and a
        // later one is not.
        if (actions_[i]->title() == title) return tapActionAtIndex(i);
    }
    return false;
}

bool UIAlertController::lookupAction(const std::string& name, ActionHandler* handler) {
    // The name must match the one buildBox gives to addTarget, since taps are resolved through
    // this table. Other names go to the base class.
    static const ActionTable<UIAlertController> actions{{"alertButtonTapped:", &UIAlertController::buttonTapped}};
    return actions.find(this, name, handler) || UIViewController::lookupAction(name, handler);
}

void UIAlertController::buttonTapped(const NSObjectPtr& sender) {
    // A second tap while the alert is going away would otherwise dismiss again and run another
    // handler.
    if (dismissing_) return;
    for (const auto& [action, button] : buttons_) {
        if (button != sender) continue;
        // Asks the action itself, because the button's enabled state was copied when the box was
        // built.
        if (!action->isEnabled()) return;
        dismissing_ = true;
        // The completion holds its own reference, so the action and its handler outlive the button
        // list.
        auto tapped = action;
        dismissViewControllerAnimated(true, [tapped] {
            if (tapped->handler()) tapped->handler()(tapped);
        });
        return;
    }
}

std::shared_ptr<UIAlertController> UIAlertController::presentedAlert() {
    auto window = UIApplication::sharedApplication()->keyWindow();
    auto current = window ? window->rootViewController() : nullptr;
    std::shared_ptr<UIAlertController> topmost;
    // Follows the chain of presented screens from the root and keeps the last alert met. If an
    // alert presents another screen that is not an alert, the alert beneath is still returned;
    // without a key window the result is null.
    for (; current; current = current->presentedViewController()) {
        if (auto alert = std::dynamic_pointer_cast<UIAlertController>(current)) topmost = alert;
    }
    return topmost;
}
