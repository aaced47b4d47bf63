#include "UI/Player/ZUVPlayerStandInButton.h"

#include "App/Router/ZUVJumpTool.h"
#include "Common/Helpers/MakeSystemFont.h"
#include "UI/Player/ZUVPlayerStandInController.h"
#include "UIColor.h"
#include "UINavigationController.h"

std::shared_ptr<ZUVPlayerStandInButton> ZUVPlayerStandInButton::create(CGRect frame) {
    return createObject<ZUVPlayerStandInButton>(
        [&](ZUVPlayerStandInButton& button) { return button.initWithFrame(frame); });
}

bool ZUVPlayerStandInButton::initWithFrame(CGRect frame) {
    if (!UIButton::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::colorWithRGBValue(0xE6453C));
    setTitle(std::string(ZUVPlayerStandInController::kTitle), UIControlStateNormal);
    setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    titleLabel()->setFont(MakeSystemFont(12));
    // Half of 28 gives a radius of 14, which makes the ends round as long as the button keeps
    // kHeight.
    layer()->setCornerRadius(kHeight / 2);
    addTarget(shared_from_this(), "openPlayerStandIn", UIControlEventTouchUpInside);
    return true;
}

std::shared_ptr<ZUVPlayerStandInButton> ZUVPlayerStandInButton::addTo(const UIViewPtr& host) {
    const CGRect bounds = host->bounds();
    // In a host 667 high the top is 667 - 61 - 28 = 578. The flexible top margin then keeps the
    // 61-point gap below when the host changes height.
    auto button = create(CGRectMake(kLeft, bounds.size.height - kBottomGap - kHeight, kWidth, kHeight));
    button->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin);
    host->addSubview(button);
    return button;
}

void ZUVPlayerStandInButton::openPlayerStandIn() {
    // Without a current navigation controller the tap does nothing.
    if (auto navigation = ZUVJumpTool::getCurrentNaviVc())
        navigation->pushViewController(ZUVPlayerStandInController::create(), true);
}

bool ZUVPlayerStandInButton::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVPlayerStandInButton> actions{
        {"openPlayerStandIn", &ZUVPlayerStandInButton::openPlayerStandIn}};
    return actions.find(this, name, handler) || UIButton::lookupAction(name, handler);
}
