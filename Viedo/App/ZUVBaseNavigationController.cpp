/*
 * Wraps the platform's push and pop so that a pushed screen carries a back button that leads to
 * this same controller, and so that a screen can object to being left. A tap on that button
 * arrives through the action table at `back`, which uses the overridden pop and so asks the top
 * screen first. The swipe gesture takes another path: a push disables it, and
 * `didShowViewController` decides its state once the platform reports the screen as shown. That
 * report depends on `viewDidLoad` having made the controller its own delegate.
 */
#include "App/ZUVBaseNavigationController.h"

#include "App/ZUVNavigationPopProtocol.h"
#include "ClassRegistry.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UIImage.h"
#include "UINavigationItem.h"

namespace {

// The live partner's room screen: not part of this app; its kit registers
// the class by this name when it is linked in.
constexpr const char* kPartnerLiveRoomClassName = "YXLiveViewController";

// Compares class names as text, so this code needs no header of the kit. A null controller or an
// unregistered class gives false.
bool isPartnerLiveRoom(const UIViewControllerPtr& controller) {
    return controller && ClassRegistry::isRegistered(kPartnerLiveRoomClassName) &&
           controller->className() == kPartnerLiveRoomClassName;
}

}  // namespace

std::shared_ptr<ZUVBaseNavigationController> ZUVBaseNavigationController::create() {
    return createObject<ZUVBaseNavigationController>();
}

std::shared_ptr<ZUVBaseNavigationController> ZUVBaseNavigationController::createWithRootViewController(
    const UIViewControllerPtr& root) {
    return createObject<ZUVBaseNavigationController>(
        [&](ZUVBaseNavigationController& controller) { return controller.initWithRootViewController(root); });
}

std::shared_ptr<ZUVBaseNavigationController> ZUVBaseNavigationController::sharedSelf() {
    return std::static_pointer_cast<ZUVBaseNavigationController>(sharedController());
}

// The back item names its action as the string "back:", and this table turns that string into the
// method. Other names go on to the base class.
bool ZUVBaseNavigationController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVBaseNavigationController> actions{{"back:", &ZUVBaseNavigationController::back}};
    return actions.find(this, name, handler) || UINavigationController::lookupAction(name, handler);
}

void ZUVBaseNavigationController::viewDidLoad() {
    UINavigationController::viewDidLoad();
    auto self = sharedSelf();
    setDelegate(std::static_pointer_cast<UINavigationControllerDelegate>(self));
    interactivePopGestureRecognizer()->setDelegate(std::static_pointer_cast<InteractivePopGestureDelegate>(self));
}

void ZUVBaseNavigationController::pushViewControllerAnimatedStopPlay(const UIViewControllerPtr& controller,
                                                                     bool animated, bool stopPlay) {
    if (!controller) return;
    // Must come before the push, so that no swipe can start a pop while the transition is running.
    interactivePopGestureRecognizer()->setEnabled(false);
    auto backItem = leftBackItem();
    backItem->setImageInsets(UIEdgeInsetsZero);
    controller->navigationItem()->setLeftBarButtonItem(backItem);
    UINavigationController::pushViewController(controller, animated);
    if (stopPlay) ZUVPlayerView::sharedPlayerView()->stop();
}

void ZUVBaseNavigationController::pushViewController(const UIViewControllerPtr& controller, bool animated) {
    pushViewControllerAnimatedStopPlay(controller, animated, true);
}

// A refusal returns the screen that is still on top, so a non-null result does not prove that
// anything was popped.
UIViewControllerPtr ZUVBaseNavigationController::popViewControllerAnimated(bool animated) {
    auto top = topViewController();
    if (viewControllers().size() > 1) {
        auto screen = std::dynamic_pointer_cast<ZUVNavigationPopProtocol>(top);
        if (screen && screen->implementsShouldPopEnabledInNavigationController() &&
            !screen->shouldPopEnabledInNavigationController(*this)) {
            return top;
        }
    }
    return UINavigationController::popViewControllerAnimated(animated);
}

std::shared_ptr<UIBarButtonItem> ZUVBaseNavigationController::leftBackItem() {
    auto image = UIImage::imageNamed("bar_backdirection");
    // The check covers a missing image; the button is still made then.
    if (image) image = image->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal);
    return UIBarButtonItem::createWithImage(image, UIBarButtonItemStylePlain, sharedSelf(), "back:");
}

void ZUVBaseNavigationController::back(const NSObjectPtr& sender) {
    (void)sender;
    popViewControllerAnimated(true);
}

void ZUVBaseNavigationController::didShowViewController(UINavigationController& navigationController,
                                                        const UIViewControllerPtr& viewController, bool animated) {
    (void)navigationController, (void)animated;
    const auto& gesture = interactivePopGestureRecognizer();
    if (viewControllers().size() == 1) {
        gesture->setEnabled(false);
        gesture->setDelegate({});
        return;
    }
    // The screen is asked anew each time it is shown, so its answer may differ after a return from
    // a deeper screen.
    auto screen = std::dynamic_pointer_cast<ZUVNavigationPopProtocol>(viewController);
    bool screenRefuses = screen && screen->implementsShouldPopEnabledGestureInNavigationController() &&
                         !screen->shouldPopEnabledGestureInNavigationController(*this);
    gesture->setEnabled(!screenRefuses && !isPartnerLiveRoom(viewController));
}
