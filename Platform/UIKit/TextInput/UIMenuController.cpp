/*
 * Works out which edit actions the key window's responder chain accepts, shows them in a bar and
 * sends the tapped one on. The bar reports an index into entries_, so the entries are stored
 * before the bar is built, and the bar is rebuilt when update changes them. The target rectangle
 * has to be set before showing, because it is read only when a bar is built. Will notices go out
 * before the state changes and did notices after it.
 */
#include "UIMenuController.h"

#include "NSNotificationCenter.h"
#include "SingletonRegistry.h"
#include "UIApplication.h"
#include "UIWindow.h"

namespace {

// The standard edit actions in the order the menu lists them.
const std::vector<UIMenuController::Entry>& standardEntries() {
    static const std::vector<UIMenuController::Entry> entries{
        {"选择", "select:"}, {"全选", "selectAll:"}, {"剪切", "cut:"},
        {"拷贝", "copy:"},   {"粘贴", "paste:"},     {"删除", "delete:"},
    };
    return entries;
}

std::shared_ptr<UIResponder> keyFirstResponder() {
    auto window = UIApplication::sharedApplication()->keyWindow();
    return window ? window->firstResponder() : nullptr;
}

}  // namespace

std::shared_ptr<UIMenuItem> UIMenuItem::create(const std::string& title, const std::string& action) {
    auto item = createObject<UIMenuItem>();
    item->title = title;
    item->action = action;
    return item;
}

std::shared_ptr<UIMenuController> UIMenuController::sharedMenuController() {
    return SingletonRegistry::shared<UIMenuController>();
}

void UIMenuController::setTargetRectInView(CGRect rect, const UIViewPtr& view) {
    // A null destination means window coordinates, the space in which showMenuView places the bar.
    // Without a view the rectangle is taken to be in them already.
    targetRect_ = view ? view->convertRectToView(rect, nullptr) : rect;
}

std::vector<UIMenuController::Entry> UIMenuController::offeredEntries() const {
    std::vector<Entry> offered;
    auto responder = keyFirstResponder();
    if (!responder) return offered;
    // In a const method shared_from_this yields a pointer to const, so the cast is needed to pass
    // this object as an action's sender.
    auto sender = std::const_pointer_cast<NSObject>(shared_from_this());
    auto consider = [&](const Entry& entry) {
        if (responder->targetForAction(entry.action, sender)) offered.push_back(entry);
    };
    for (const auto& entry : standardEntries()) consider(entry);
    for (const auto& item : menuItems) consider({item->title, item->action});
    return offered;
}

void UIMenuController::update() {
    if (!visible_) return;
    entries_ = offeredEntries();
    showMenuView();
}

void UIMenuController::showMenuView() {
    // The old bar goes first, so repeated calls never stack two bars, and none stays up when there
    // are no entries.
    removeMenuView();
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (!window || entries_.empty()) return;
    // The controller owns the bar and the bar owns this callback, so a strong reference here would
    // close a cycle.
    std::weak_ptr<UIMenuController> weakSelf = std::static_pointer_cast<UIMenuController>(shared_from_this());
    menuView_ = UIMenuView::create(visibleTitles(), [weakSelf](size_t index) {
        auto self = weakSelf.lock();
        if (!self || index >= self->entries_.size()) return;
        // Copied, because tapEntry hides the menu and so clears entries_ while the action name is
        // still in use.
        auto action = self->entries_[index].action;
        self->tapEntry(action);
    });
    menuView_->placeForTarget(targetRect_, window->bounds());
    window->addSubview(menuView_);
}

void UIMenuController::removeMenuView() {
    if (!menuView_) return;
    menuView_->removeFromSuperview();
    menuView_.reset();
}

std::vector<std::string> UIMenuController::visibleTitles() const {
    std::vector<std::string> titles;
    for (const auto& entry : entries_) titles.push_back(entry.title);
    return titles;
}

void UIMenuController::setMenuVisibleAnimated(bool visible, bool) {
    auto self = std::static_pointer_cast<UIMenuController>(shared_from_this());
    auto center = NSNotificationCenter::defaultCenter();
    if (visible) {
        auto entries = offeredEntries();
        // With nothing to offer, it returns before any notice is posted.
        if (entries.empty()) return;
        center->postNotificationName(UIMenuControllerWillShowMenuNotification, self);
        entries_ = std::move(entries);
        visible_ = true;
        showMenuView();
        center->postNotificationName(UIMenuControllerDidShowMenuNotification, self);
        return;
    }
    if (!visible_) return;
    center->postNotificationName(UIMenuControllerWillHideMenuNotification, self);
    visible_ = false;
    entries_.clear();
    removeMenuView();
    center->postNotificationName(UIMenuControllerDidHideMenuNotification, self);
}

bool UIMenuController::tapEntry(const std::string& action) {
    if (!visible_) return false;
    bool offered = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.action == action; });
    if (!offered) return false;
    auto self = std::static_pointer_cast<UIMenuController>(shared_from_this());
    // Hiding comes before the action is sent, so an action that shows the menu again is not
    // undone. The target is looked up only afterwards, since observers of the hide notices may
    // have moved the first responder.
    setMenuVisible(false);
    auto responder = keyFirstResponder();
    auto target = responder ? responder->targetForAction(action, self) : nullptr;
    return target && target->performAction(action, self);
}

void UIMenuController::touchDidBegin(const std::shared_ptr<UITouch>& touch) {
    // A touch should not create the controller just to learn that no menu is shown.
    if (!SingletonRegistry::exists<UIMenuController>()) return;
    auto menu = sharedMenuController();
    if (!menu->isMenuVisible()) return;
    auto bar = menu->menuView_;
    // The bar is a direct subview of its window, so its frame and the touch's window location
    // share coordinates, but only once both are known to be in the same window.
    bool onBar = bar && touch && bar->window() && touch->window() == bar->window() &&
                 CGRectContainsPoint(bar->frame(), touch->locationInView(nullptr));
    if (!onBar) menu->setMenuVisible(false);
}
