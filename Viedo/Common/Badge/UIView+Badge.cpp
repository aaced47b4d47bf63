/*
 * Keeps a view's badge as a value attached under one key, so later calls find the same object.
 * badgeView makes and adds it when none is attached.
 */
#include "Common/Badge/UIView+Badge.h"

namespace {

constexpr const char* kBadgeViewKey = "UIView+Badge.badgeView";

}  // namespace

namespace UIView_Badge {

std::shared_ptr<MBadgeView> badgeView(const UIViewPtr& view) {
    if (!view) return nullptr;
    auto badge = std::dynamic_pointer_cast<MBadgeView>(view->attachedValue(kBadgeViewKey).object());
    if (!badge) {
        badge = MBadgeView::create(CGRectZero);
        setBadgeView(view, badge);
        view->addSubview(badge);
    }
    // Subviews added since the last call would otherwise cover the badge.
    view->bringSubviewToFront(badge);
    return badge;
}

void clearBadge(const UIViewPtr& view) {
    if (!view) return;
    // Looked up directly because badgeView would create a badge just to empty it.
    if (auto badge = std::dynamic_pointer_cast<MBadgeView>(view->attachedValue(kBadgeViewKey).object()))
        badge->setBadgeDesc("");
}

void setBadgeView(const UIViewPtr& view, const std::shared_ptr<MBadgeView>& badge) {
    if (!view) return;
    view->setAttachedValue(kBadgeViewKey, badge ? Value(badge) : Value());
}

}  // namespace UIView_Badge
