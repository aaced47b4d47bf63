#pragma once
// How another user's centre and its tab pages share one vertical drag. The
// centre's outer table scrolls until the tab strip docks under the bar and
// posts "goTop"; the pages then scroll their own lists, and a page back at
// its top posts "leaveTop" so the outer table moves again. A horizontal
// page drag posts "horizonSliping" (0 at its start, 1 once settled).
//
// Each centre posts these with its tab view as the notification's object,
// and its pages and outer table observe only that object, so a centre
// pushed over another one leaves the lower one's lock alone.
#include <memory>

#include "NSNotificationCenter.h"
#include "NSObject.h"
#include "UIScrollView.h"

namespace ZUVNestedScroll {

inline constexpr const char* kGoTopNotification = "goTop";
inline constexpr const char* kLeaveTopNotification = "leaveTop";
inline constexpr const char* kHorizonSlipingNotification = "horizonSliping";
inline constexpr const char* kCanScrollKey = "canScroll";
inline constexpr const char* kSlippingStateKey = "slippingState";

// {"canScroll": "1"} under `name`, from `scope`.
void postCanScroll(const char* name, const NSObjectPtr& scope);
// Whether the notification's "canScroll" is the string "1".
bool allowsScroll(const NSNotification& notification);

// The lock of one tab page's list. Main thread.
class PageLock {
public:
    bool canScroll() const { return canScroll_; }
    void setCanScroll(bool canScroll) { canScroll_ = canScroll; }

    // "goTop" from the page's centre: unlocks when it says "1".
    void goTop(const NSNotification& notification, UIScrollView& list);
    // A scroll event of the list. A locked list is held at (0, 0); a list
    // at 0 or above its top locks, hides its indicator and posts "leaveTop"
    // from `scope`. Answers whether the list is scrolled into its content
    // (offset above 0), which the page reports to its delegate.
    bool didScroll(UIScrollView& list, const NSObjectPtr& scope);
    // A deceleration of the list ended: at offset 0 or more it unlocks.
    void didEndDecelerating(UIScrollView& list);

private:
    bool canScroll_ = false;
    // Setting the offset from a scroll event reports a scroll event again.
    bool adjusting_ = false;
};

}  // namespace ZUVNestedScroll
