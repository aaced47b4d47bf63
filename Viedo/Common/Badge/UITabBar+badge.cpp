/*
 * Puts plain round views on a tab bar as dots and finds them again by tag alone, so no list of
 * dots is kept. Position is worked out once from the bar's size at the time of the call; a later
 * resize needs another show.
 */
#include "Common/Badge/UITabBar+badge.h"

#include <cmath>

#include "Common/Skin/ZUVSkinConfig.h"
#include "DataCenter/Helpers/UIColor+Extend.h"

namespace {

// Four items and the centre button share the bar equally.
constexpr double kRedDotBarSlots = 5;
constexpr double kRedDotSlotFraction = 0.65;
constexpr double kRedDotHeightFraction = 0.1;

}  // namespace

namespace UITabBar_badge {

void showBadgeOnItemIndex(const std::shared_ptr<UITabBar>& tabBar, int64_t index) {
    if (!tabBar) return;
    // Removing first keeps one dot per index; otherwise repeated shows would stack views under one
    // tag.
    removeBadgeOnItemIndex(tabBar, index);
    UIOffset offset = ZUVSkinConfig::shareInstance()->tabBarRedDotPositionAdjustment();
    CGRect bar = tabBar->frame();
    // Rounded up to whole points: index 1 on a 375-wide bar gives 1.65 / 5 * 375 = 123.75, so 124.
    float slotX = std::ceil(static_cast<float>((static_cast<double>(index) + kRedDotSlotFraction) / kRedDotBarSlots *
                                               bar.size.width));
    float slotY = std::ceil(static_cast<float>(bar.size.height * kRedDotHeightFraction));
    auto dot = UIView::create(CGRectMake(offset.horizontal + slotX, offset.vertical + slotY, kDotSize, kDotSize));
    dot->setTag(kDotTagBase + index);
    dot->layer()->setCornerRadius(kDotSize / 2);
    dot->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE6453C));
    tabBar->addSubview(dot);
}

void hideBadgeOnItemIndex(const std::shared_ptr<UITabBar>& tabBar, int64_t index) {
    removeBadgeOnItemIndex(tabBar, index);
}

void removeBadgeOnItemIndex(const std::shared_ptr<UITabBar>& tabBar, int64_t index) {
    if (!tabBar) return;
    if (auto dot = tabBar->viewWithTag(kDotTagBase + index)) dot->removeFromSuperview();
}

}  // namespace UITabBar_badge
