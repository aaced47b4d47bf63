/*
 * Adds a blur and a centre button to the platform's bar when it is created, then moves the tab
 * buttons aside at each layout pass to keep the middle slot free; a tap on the centre button runs
 * actionClickCenter.
 */
#include "App/TabBar/ZUVTabBar.h"

#include "Common/Helpers/UIImage+m.h"
#include "Common/Skin/ZUVSkinConfig.h"
#include "DataCenter/Helpers/Common.h"
#include "UIVisualEffectView.h"

namespace {

constexpr const char* kCenterIconName = "tabbar_camera@3x.png";
// Tab buttons are found among the bar's subviews by this class name.
constexpr const char* kTabButtonClassName = "UITabBarButton";

}  // namespace

std::shared_ptr<ZUVTabBar> ZUVTabBar::create(CGRect frame) {
    return createObject<ZUVTabBar>([&](ZUVTabBar& bar) { return bar.initWithFrame(frame); });
}

bool ZUVTabBar::initWithFrame(CGRect frame) {
    if (!UITabBar::initWithFrame(frame)) return false;
    if (Common::isSystemVersionMoreThaniOS8()) {
        auto blur = UIVisualEffectView::create(UIBlurEffect::effectWithStyle(UIBlurEffectStyleExtraLight));
        blur->setFrame(bounds());
        blur->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        // Added before the centre button, so the blur lies behind it.
        addSubview(blur);
        setBackgroundImage(UIImage_m::imageWithColor(UIColor::clearColor()));
        // An image without pixels removes the hairline.
        setShadowImage(createObject<UIImage>());
    } else {
        setTranslucent(true);
    }

    auto center = UIButton::buttonWithType(UIButtonTypeCustom);
    center->setFrame(CGRectMake(0, 0, kCenterButtonSize, kCenterButtonSize));
    center->setImage(ZUVSkinConfig::shareInstance()->getTabIconImage(kCenterIconName), UIControlStateNormal);
    center->addTarget(sharedView(), "middleButtonClicked", UIControlEventTouchUpInside);
    addSubview(center);
    // The bar's subview list keeps the button alive; the member is only a weak reference to it.
    buttonCenter_ = center;
    return true;
}

bool ZUVTabBar::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVTabBar> actions{{"middleButtonClicked", &ZUVTabBar::middleButtonClicked}};
    return actions.find(this, name, handler) || UITabBar::lookupAction(name, handler);
}

void ZUVTabBar::middleButtonClicked() {
    if (actionClickCenter) actionClickCenter();
}

void ZUVTabBar::layoutSubviews() {
    // The platform places the tab buttons too, so its pass must come first or it would undo the
    // frames set below.
    UITabBar::layoutSubviews();
    CGSize size = bounds().size;
    if (auto center = buttonCenter()) center->setCenter(CGPointMake(size.width / 2, size.height / 2));
    double slotWidth = size.width / kSlotCount;
    int index = 0;
    for (const auto& subview : subviews()) {
        if (subview->className() != kTabButtonClassName) continue;
        // Buttons 0 and 1 keep their slots, 2 and 3 move on to 3 and 4. On a bar 375 wide a slot
        // is 75, so the third button starts at 225.
        int slot = index < kCenterSlot ? index : index + 1;
        subview->setFrame(CGRectMake(slotWidth * slot, 0, slotWidth, size.height));
        ++index;
    }
}
