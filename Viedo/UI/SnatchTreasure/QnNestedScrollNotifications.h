#pragma once
// The notices by which a nested-scroll page and its child lists keep in
// step. Each is posted with the page as its sender, and page and children
// listen only to their own page, so pages stacked on one navigation
// controller never change each other's scrolling.
//
//   GoTopNotification           {"canScroll": "1"}     the page's header has collapsed: children may scroll
//   LeaveTopNotification        {"canScroll": "1"/"0"} a child is back at its top: the page may scroll
//   Horizing_slip_notification  {"slippingState": 0/1} the pager is being swiped (0) or has come to rest (1)
#include <optional>

#include "NSNotificationCenter.h"

namespace QnNestedScroll {

inline constexpr const char* kGoTopNotification = "GoTopNotification";
inline constexpr const char* kLeaveTopNotification = "LeaveTopNotification";
inline constexpr const char* kHorizonSlipNotification = "Horizing_slip_notification";
inline constexpr const char* kCanScrollKey = "canScroll";
inline constexpr const char* kSlippingStateKey = "slippingState";

// "canScroll" read as the notices carry it: the text "1" yes, "0" no,
// anything else (missing, a number, other text) no answer.
inline std::optional<bool> canScrollOf(const NSObjectPtr& sender) {
    auto notification = std::dynamic_pointer_cast<NSNotification>(sender);
    if (!notification) return std::nullopt;
    const Value entry = notification->userInfoValue(kCanScrollKey);
    const Json& value = entry.json();
    if (value == "1") return true;
    if (value == "0") return false;
    return std::nullopt;
}

// "slippingState" as a truth value: a number (non-zero yes) or a bool;
// anything else no answer.
inline std::optional<bool> slippingStateOf(const NSObjectPtr& sender) {
    auto notification = std::dynamic_pointer_cast<NSNotification>(sender);
    if (!notification) return std::nullopt;
    const Value entry = notification->userInfoValue(kSlippingStateKey);
    const Json& value = entry.json();
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    return std::nullopt;
}

}  // namespace QnNestedScroll
