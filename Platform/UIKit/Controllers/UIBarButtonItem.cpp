/*
 * Makes the items a bar shows and carries out their taps. Titled and image items start in
 * createWithAction and are finished through the base class's setters; custom views and fixed
 * spaces start from a bare item. Setters that alter what is drawn end in itemDidChange, so the
 * showing bar can rebuild, while a tap ends in sendAction.
 */
#include "UIBarButtonItem.h"

#include "SingletonRegistry.h"
#include "UIApplication.h"
#include "UIWindow.h"

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::createWithTitle(const std::string& title, UIBarButtonItemStyle style,
                                                                  const NSObjectPtr& target, const std::string& action) {
    auto item = createWithAction(style, target, action);
    item->setTitle(title);
    return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::createWithImage(const UIImagePtr& image, UIBarButtonItemStyle style,
                                                                  const NSObjectPtr& target, const std::string& action) {
    auto item = createWithAction(style, target, action);
    item->setImage(image);
    return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::createWithAction(UIBarButtonItemStyle style, const NSObjectPtr& target,
                                                                   const std::string& action) {
    auto item = createObject<UIBarButtonItem>();
    item->style_ = style;
    item->target_ = target;
    item->action_ = action;
    return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::createWithCustomView(const UIViewPtr& view) {
    auto item = createObject<UIBarButtonItem>();
    item->customView_ = view;
    return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::createFixedSpace(double width) {
    auto item = createObject<UIBarButtonItem>();
    item->fixedSpace_ = true;
    // Written directly rather than through setWidth: a new item has no bar to tell yet.
    item->width_ = width;
    return item;
}

void UIBarButtonItem::setWidth(double width) {
    width_ = width;
    itemDidChange();
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::appearance() {
    // The navigation bar's makeButton turns to this item's title attributes when the tapped item's
    // own normal ones are empty.
    return SingletonRegistry::shared<UIBarButtonItem>([] { return createObject<UIBarButtonItem>(); });
}

void UIBarButtonItem::setCustomView(const UIViewPtr& view) {
    customView_ = view;
    itemDidChange();
}

void UIBarButtonItem::setTintColor(const UIColorPtr& color) {
    tintColor_ = color;
    itemDidChange();
}

bool UIBarButtonItem::sendAction(const UIViewPtr& shownIn) {
    // An item without an action answers false before any responder is looked up.
    if (!isEnabled() || action_.empty()) return false;
    NSObjectPtr start = shownIn;
    if (auto window = UIApplication::sharedApplication()->keyWindow()) {
        if (auto firstResponder = window->firstResponder()) start = firstResponder;
    }
    // target() locks the weak reference, so a target that is gone is passed as null, just like one
    // that was not set.
    return NSObject::sendAction(action_, target(), shared_from_this(), start);
}
