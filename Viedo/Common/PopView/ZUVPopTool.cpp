#include "Common/PopView/ZUVPopTool.h"

#include <cmath>

#include "DataCenter/Helpers/NotificationWrappers.h"
#include "SingletonRegistry.h"
#include "UIApplication.h"
#include "UIScreen.h"
#include "UIWindow.h"

std::shared_ptr<ZUVPopTool> ZUVPopTool::shareInstance() {
    return SingletonRegistry::shared<ZUVPopTool>([] { return createObject<ZUVPopTool>(); });
}

bool ZUVPopTool::init() {
    if (!NSObject::init()) return false;
    popBackgroudColor = UIColor::colorWithWhite(0, 0.5);
    return true;
}

void ZUVPopTool::showPopView(const UIViewPtr& view, bool animated) {
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (!window || !view) return;
    // A pop-up still up would be left on screen with nothing to close it.
    if (containerView() || styleView()) hideAnimated(false, nullptr);

    window_ = window;
    window->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    window->setOpaque(false);

    CGSize screen = UIScreen::mainScreen()->bounds().size;
    auto shade = ShadeView::create(CGRectMake(0, 0, screen.width, screen.height));
    shade->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    shade->setOpaque(false);
    window->addSubview(shade);
    styleView_ = shade;

    CGSize size = view->bounds().size;
    double width = size.width + 2 * kFrameMargin;
    double height = size.height + 2 * kFrameMargin;
    CGRect area = window->bounds();
    CGRect frameRect = CGRectMake(std::round(CGRectGetMidX(area) - width / 2),
                                  std::round(CGRectGetMidY(area) - height / 2), width, height);
    auto container = MyView::create(frameRect);
    container->setPopBackgroundColor(popBackgroudColor);
    container->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                   UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    view->setFrame(CGRectMake(kFrameMargin, kFrameMargin, size.width, size.height));
    container->addSubview(view);
    containerView_ = container;
    shade->addSubview(container);

    auto button = MyButton::create();
    button->addTarget(shared_from_this(), "close", UIControlEventTouchUpInside);
    container->addSubview(button);
    closeButton_ = button;
    placeCloseButton();

    if (animated) {
        container->setAlpha(0);
        shade->setAlpha(0);
        std::weak_ptr<MyView> weakContainer = container;
        std::weak_ptr<ShadeView> weakShade = shade;
        UIView::animateWithDuration(kShowDuration, [weakContainer, weakShade] {
            if (auto frame = weakContainer.lock()) frame->setAlpha(1);
            if (auto shadeView = weakShade.lock()) shadeView->setAlpha(1);
        });
    }
}

void ZUVPopTool::dismissWithBlock(std::function<void()> block) {
    hideAnimated(true, std::move(block));
}

void ZUVPopTool::hideAnimated(bool animated, std::function<void()> block) {
    auto container = containerView();
    auto shade = styleView();
    if (!animated || (!container && !shade)) {
        if (container) container->removeFromSuperview();
        if (shade) shade->removeFromSuperview();
        if (block) block();
        return;
    }
    // While it fades, its buttons take no second tap (the shade swallows it).
    if (container) container->setUserInteractionEnabled(false);
    if (shade) shade->setAlpha(1);
    // The completion removes the views of this showing, not those of a
    // pop-up shown in the meantime.
    std::weak_ptr<MyView> weakContainer = container;
    std::weak_ptr<ShadeView> weakShade = shade;
    UIView::animateWithDuration(
        kHideDuration,
        [weakContainer, weakShade] {
            if (auto shadeView = weakShade.lock()) shadeView->setAlpha(0);
            if (auto frame = weakContainer.lock()) frame->setAlpha(0);
        },
        [weakContainer, weakShade, block = std::move(block)](bool) {
            if (auto frame = weakContainer.lock()) frame->removeFromSuperview();
            if (auto shadeView = weakShade.lock()) shadeView->removeFromSuperview();
            if (block) block();
        });
}

void ZUVPopTool::close() {
    PostNotification("kLoginCancelNotification");
    hideAnimated(true, nullptr);
}

void ZUVPopTool::setCloseButtonType(int64_t type) {
    closeButtonType_ = type;
    placeCloseButton();
}

void ZUVPopTool::placeCloseButton() {
    auto button = closeButton();
    auto container = containerView();
    if (!button || !container) return;
    button->setHidden(closeButtonType_ == kCloseButtonNone);
    double size = MyButton::kSize;
    // The button's centre falls on a top corner of the shown view.
    double x = closeButtonType_ == kCloseButtonTopRight
                   ? std::round(container->bounds().size.width - kFrameMargin - size / 2)
                   : 0;
    button->setFrame(CGRectMake(x, 0, size, size));
}

bool ZUVPopTool::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVPopTool> actions{{"close", &ZUVPopTool::close}};
    return actions.find(this, name, handler) || NSObject::lookupAction(name, handler);
}
