/*
 * Hands a vertical drag back and forth between an outer table and an inner list, by notices and a
 * per-list lock.
 */
#include "UI/Follow/ZUVNestedScroll.h"

namespace ZUVNestedScroll {

void postCanScroll(const char* name, const NSObjectPtr& scope) {
    NSNotificationCenter::defaultCenter()->postNotificationName(name, scope, {{kCanScrollKey, Value("1")}});
}

bool allowsScroll(const NSNotification& notification) {
    const Value value = notification.userInfoValue(kCanScrollKey);
    return value.isJson() && value.json().is_string() && value.json().get<std::string>() == "1";
}

void PageLock::goTop(const NSNotification& notification, UIScrollView& list) {
    if (!allowsScroll(notification)) return;
    canScroll_ = true;
    list.showsVerticalScrollIndicator = true;
}

bool PageLock::didScroll(UIScrollView& list, const NSObjectPtr& scope) {
    if (adjusting_) return false;
    adjusting_ = true;
    if (!canScroll_) list.setContentOffset(CGPointZero);
    // Read after the reset above: a locked list dragged to 40 is back at 0 here, so it counts as
    // being at the top and posts again.
    const bool intoContent = list.contentOffset().y > 0;
    if (!intoContent) {
        list.setContentOffset(CGPointZero);
        canScroll_ = false;
        list.showsVerticalScrollIndicator = false;
    }
    adjusting_ = false;
    // Posted once adjusting_ is cleared, so a scroll event set off by an observer is handled, not
    // dropped.
    if (!intoContent) postCanScroll(kLeaveTopNotification, scope);
    return intoContent;
}

void PageLock::didEndDecelerating(UIScrollView& list) {
    if (list.contentOffset().y >= 0) canScroll_ = true;
}

}  // namespace ZUVNestedScroll
