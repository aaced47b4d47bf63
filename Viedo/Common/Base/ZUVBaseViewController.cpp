/*
 * Gives screens their shared behaviour: navigation bar switching, an own bar made on demand, bar
 * buttons and keyboard hooks. Buttons and notifications carry action names as strings, which
 * lookupAction turns into methods of this class or its bases. The appear and disappear hooks work
 * as a pair: the screen coming in sets the platform bar for itself, and the one going out brings
 * it back early when what covers it needs it. Code that hands out this screen as a target uses
 * shared_from_this, so the screen must already be owned by a shared pointer.
 */
#include "Common/Base/ZUVBaseViewController.h"

#include <algorithm>

#include "Common/Base/UIViewController+ZUVControllerBarExtend.h"
#include "Common/Helpers/UIWindow+Extention.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "GeometryValues.h"
#include "JsonValue.h"
#include "NSNotificationCenter.h"
#include "UIBarButtonItem.h"
#include "UINavigationController.h"
#include "UINavigationItem.h"
#include "UIScreen.h"
#include "UIWindow.h"

namespace {

// The platform keyboard's notifications and the user-info entries read here.
constexpr const char* kBaseKeyboardWillShow = "UIKeyboardWillShowNotification";
constexpr const char* kBaseKeyboardWillHide = "UIKeyboardWillHideNotification";
constexpr const char* kBaseKeyboardFrameEnd = "UIKeyboardFrameEndUserInfoKey";
constexpr const char* kBaseKeyboardDuration = "UIKeyboardAnimationDurationUserInfoKey";

}  // namespace

std::shared_ptr<ZUVBaseViewController> ZUVBaseViewController::create() {
    return createObject<ZUVBaseViewController>();
}

ZUVBaseViewController::~ZUVBaseViewController() {
    // Observers are removed by raw pointer because shared_from_this no longer works during
    // destruction. This covers screens that called addKeyboard and never removeKeyboard.
    RemoveNotificationObserver(static_cast<const NSObject*>(this), kBaseKeyboardWillShow);
    RemoveNotificationObserver(static_cast<const NSObject*>(this), kBaseKeyboardWillHide);
    if (popHiddenStatusBar) UIApplication::sharedApplication()->setStatusBarHidden(true, UIStatusBarAnimationNone);
}

// Tries this class's table first, then the base class. Each string must match the name given to
// the bar or to the notification observer exactly, including the trailing colon. backAction is
// virtual, so the table entry reaches a subclass's override.
bool ZUVBaseViewController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVBaseViewController> actions{
        {"backAction", &ZUVBaseViewController::backAction},
        {"keyBoardWillShow_Base:", &ZUVBaseViewController::keyBoardWillShow_Base},
        {"keyBoardWillHide_Base:", &ZUVBaseViewController::keyBoardWillHide_Base},
    };
    return actions.find(this, name, handler) || UIViewController::lookupAction(name, handler);
}

void ZUVBaseViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
}

// Looks for this very screen in the stack. Having a navigation controller is not enough: a page
// inside a tab bar can reach one while only its container is in the stack.
bool ZUVBaseViewController::isInNavigationStack() const {
    auto navigation = navigationController();
    if (!navigation) return false;
    const auto& stack = navigation->viewControllers();
    return std::find(stack.begin(), stack.end(), sharedController()) != stack.end();
}

bool ZUVBaseViewController::isTopOfNavigationStack() const {
    auto navigation = navigationController();
    return navigation && navigation->topViewController() == sharedController();
}

void ZUVBaseViewController::popIfOnTop() {
    if (isTopOfNavigationStack()) navigationController()->popViewControllerAnimated(true);
}

void ZUVBaseViewController::popToRootIfOnTop() {
    if (isTopOfNavigationStack()) navigationController()->popToRootViewControllerAnimated(true);
}

void ZUVBaseViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (!isInNavigationStack()) return;
    // Sets the bar both ways, not just hiding it, so a screen coming back undoes whatever the
    // screen above it had set.
    navigationController()->setNavigationBarHidden(customNavigationBar(), true);
}

void ZUVBaseViewController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    // Out of the stack: being popped, so the screen coming back decides.
    if (!isInNavigationStack()) return;
    auto navigation = navigationController();
    const auto& stack = navigation->viewControllers();
    auto self = sharedController();
    if (stack.size() >= 2) {
        // When B is pushed over A the stack is already [A, B] here, so A finds itself second from
        // the end and the last entry is the newcomer. A top screen in a deeper stack that is
        // merely presented over fails this test and leaves the bar alone.
        bool coveredByPush = stack[stack.size() - 2] == self;
        // The pushed controller may be of any class, so it is asked through the free function,
        // which answers no for those without the protocol.
        if (coveredByPush && !UIViewController_ZUVControllerBarExtend::customNavigationBar(*stack.back())) {
            navigation->setNavigationBarHidden(false, true);
        }
    } else if (!customNavigationBar()) {
        navigation->setNavigationBarHidden(false, true);
    }
}

// Made on first use and kept, so later calls return the same bar with its buttons. The target is
// set here, which is what lets action names given to the bar reach this screen.
std::shared_ptr<ZUVNavigationBar> ZUVBaseViewController::bar() {
    if (!bar_) {
        double width = UIScreen::mainScreen()->bounds().size.width;
        bar_ = ZUVNavigationBar::create(CGRectMake(0, 0, width, ZUVNavigationBar::kHeight));
        bar_->setTarget(shared_from_this());
    }
    return bar_;
}

// Root-view subviews added after this call lie above the bar; calling it again brings the same bar
// back to the front.
void ZUVBaseViewController::addZUVNavigationBar() {
    auto ownBar = bar();
    view()->addSubview(ownBar);
    view()->bringSubviewToFront(ownBar);
}

// Creates the bar if needed but leaves it off screen until addZUVNavigationBar. The name is
// resolved through lookupAction.
void ZUVBaseViewController::addZUVNavigationBar_Back() { bar()->addLeftBackAction("backAction"); }

void ZUVBaseViewController::backAction() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void ZUVBaseViewController::addLeftImage(const UIImagePtr& image, const std::string& action) {
    // Always-original rendering stops the platform bar from painting the image in its tint colour.
    // A null image is passed on as null.
    auto original = image ? image->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal) : nullptr;
    navigationItem()->setLeftBarButtonItem(
        UIBarButtonItem::createWithImage(original, UIBarButtonItemStylePlain, shared_from_this(), action));
}

void ZUVBaseViewController::addLeftTitle(const std::string& title, const std::string& action) {
    auto item = UIBarButtonItem::createWithTitle(title, UIBarButtonItemStylePlain, shared_from_this(), action);
    item->setTintColor(UIColor::whiteColor());
    navigationItem()->setLeftBarButtonItem(item);
}

void ZUVBaseViewController::addRightImage(const UIImagePtr& image, const std::string& action) {
    auto original = image ? image->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal) : nullptr;
    navigationItem()->setRightBarButtonItem(
        UIBarButtonItem::createWithImage(original, UIBarButtonItemStylePlain, shared_from_this(), action));
}

// Unlike the left title, this one also sets its own 15-point font for the normal state.
void ZUVBaseViewController::addRightTitle(const std::string& title, const std::string& action) {
    auto item = UIBarButtonItem::createWithTitle(title, UIBarButtonItemStylePlain, shared_from_this(), action);
    item->setTitleTextAttributes({{NSFontAttributeName, Value(MakeSystemFont(15))}}, UIControlStateNormal);
    item->setTintColor(UIColor::whiteColor());
    navigationItem()->setRightBarButtonItem(item);
}

// The names registered here must stay in the lookupAction table. A subclass overriding
// viewWillAppear or similar should pair this with removeKeyboard if it wants the hooks only while
// on screen.
void ZUVBaseViewController::addKeyboard() {
    auto self = shared_from_this();
    AddNotificationObserver(self, "keyBoardWillShow_Base:", kBaseKeyboardWillShow);
    AddNotificationObserver(self, "keyBoardWillHide_Base:", kBaseKeyboardWillHide);
}

void ZUVBaseViewController::removeKeyboard() {
    RemoveNotificationObserver(static_cast<const NSObject*>(this), kBaseKeyboardWillShow);
    RemoveNotificationObserver(static_cast<const NSObject*>(this), kBaseKeyboardWillHide);
}

void ZUVBaseViewController::keyBoardWillShow_Base(const NSObjectPtr& sender) {
    auto notification = std::dynamic_pointer_cast<NSNotification>(sender);
    // Anything that is not a notification carries no user info to read, so the hook is not called.
    if (!notification) return;
    // The keyboard reports both in single precision.
    auto duration = static_cast<float>(JsonValue::doubleValue(notification->userInfoValue(kBaseKeyboardDuration).toJson()));
    // Takes the height of the keyboard's end frame, its size once the animation is done, so a
    // subclass can lay out for the final state and animate over the same duration.
    auto height = static_cast<float>(CGRectValue(notification->userInfoValue(kBaseKeyboardFrameEnd)).size.height);
    keyboardWillShowHeight(height, duration);
}

void ZUVBaseViewController::keyBoardWillHide_Base(const NSObjectPtr& sender) {
    (void)sender;
    keyboardWillHidden();
}

// Starts from the app delegate's window and walks down from its root controller. With no delegate
// or window the result is null, which makes isVisibleViewController answer false.
UIViewControllerPtr ZUVBaseViewController::visibleControllerOfAppWindow() {
    auto delegate = UIApplication::sharedApplication()->delegate();
    auto window = delegate ? delegate->window() : nullptr;
    if (!window) return nullptr;
    return UIWindow_Extention::getVisibleViewControllerFrom(window->rootViewController());
}
