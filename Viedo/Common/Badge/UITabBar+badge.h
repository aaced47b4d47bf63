#pragma once
// Red dots over tab-bar items, by item index. The bar is taken as five
// equal slots (four items and the centre button); a dot sits at 65 % of
// its slot's width and a tenth of the bar's height, shifted by the skin's
// red-dot offset. A dot is an 8 x 8 view tagged 888 + index.
#include <cstdint>
#include <memory>

#include "UITabBar.h"

namespace UITabBar_badge {

inline constexpr int64_t kDotTagBase = 888;
inline constexpr double kDotSize = 8;

// Replaces any dot of that index.
void showBadgeOnItemIndex(const std::shared_ptr<UITabBar>& tabBar, int64_t index);
void hideBadgeOnItemIndex(const std::shared_ptr<UITabBar>& tabBar, int64_t index);
void removeBadgeOnItemIndex(const std::shared_ptr<UITabBar>& tabBar, int64_t index);

}  // namespace UITabBar_badge
