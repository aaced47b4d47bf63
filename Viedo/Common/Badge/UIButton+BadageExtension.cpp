/*
 * Dresses a button's badge as a fixed dot in one call. setCenterBadge only stores the point, so
 * the minimum diameter and font set after it are what move and resize it.
 */
#include "Common/Badge/UIButton+BadageExtension.h"

#include "Common/Badge/UIView+Badge.h"

namespace UIButton_BadageExtension {

void setDotDesc(const std::shared_ptr<UIButton>& button, const std::string& text) {
    auto badge = UIView_Badge::badgeView(button);
    if (!badge) return;
    badge->setBadgeDesc(text);
    badge->setPosition(MBadgePositionCustom);
    badge->setCenterBadge(CGPointMake(48, 10));
    badge->setMinDiameter(0.6);
    badge->setBadgeColor(UIColor::whiteColor());
    badge->setFont(UIFont::systemFontOfSize(0.6));
}

}  // namespace UIButton_BadageExtension
