#pragma once
// The edit menu: shown over a rectangle of a view, it offers the standard
// edit actions and the custom items that the key window's first responder
// takes (canPerformAction up the responder chain), in that order. Tapping
// an entry sends its action to that responder and hides the menu; a touch
// anywhere else hides it too. While shown, its bar (UIMenuView) lies on top
// of the key window. Showing and hiding are announced with the menu
// notifications.
#include <memory>
#include <string>
#include <vector>

#include "UIMenuView.h"
#include "UITouch.h"
#include "UIView.h"

inline constexpr const char* UIMenuControllerWillShowMenuNotification = "UIMenuControllerWillShowMenuNotification";
inline constexpr const char* UIMenuControllerDidShowMenuNotification = "UIMenuControllerDidShowMenuNotification";
inline constexpr const char* UIMenuControllerWillHideMenuNotification = "UIMenuControllerWillHideMenuNotification";
inline constexpr const char* UIMenuControllerDidHideMenuNotification = "UIMenuControllerDidHideMenuNotification";

class UIMenuItem : public NSObject {
public:
    static std::shared_ptr<UIMenuItem> create(const std::string& title, const std::string& action);

    std::string title;
    std::string action;
};

class UIMenuController : public NSObject {
public:
    struct Entry {
        std::string title;
        std::string action;
        bool operator==(const Entry&) const = default;
    };

    static std::shared_ptr<UIMenuController> sharedMenuController();
    static std::shared_ptr<UIMenuController> create() { return createObject<UIMenuController>(); }

    std::vector<std::shared_ptr<UIMenuItem>> menuItems;

    void setTargetRectInView(CGRect rect, const UIViewPtr& view);
    // The target rectangle in window coordinates.
    CGRect menuFrame() const { return targetRect_; }
    bool isMenuVisible() const { return visible_; }
    void setMenuVisible(bool visible) { setMenuVisibleAnimated(visible, false); }
    // Shown only when it has something to offer.
    void setMenuVisibleAnimated(bool visible, bool animated);
    // Works out the entries again (after the first responder changed its mind).
    void update();

    // What the menu offers now.
    const std::vector<Entry>& visibleEntries() const { return entries_; }
    std::vector<std::string> visibleTitles() const;
    // A tap on the entry of `action`: false when the menu does not offer it.
    bool tapEntry(const std::string& action);

    // The bar on screen while the menu is visible.
    std::shared_ptr<UIMenuView> menuView() const { return menuView_; }

    // A finger came down (called for every touch-down): a visible menu
    // hides unless the finger is on its bar.
    static void touchDidBegin(const std::shared_ptr<UITouch>& touch);

private:
    CGRect targetRect_;
    bool visible_ = false;
    std::vector<Entry> entries_;
    std::shared_ptr<UIMenuView> menuView_;

    std::vector<Entry> offeredEntries() const;
    void showMenuView();
    void removeMenuView();
};
