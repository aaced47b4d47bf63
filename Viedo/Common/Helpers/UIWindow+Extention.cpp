#include "Common/Helpers/UIWindow+Extention.h"

#include "UINavigationController.h"
#include "UITabBarController.h"

namespace UIWindow_Extention {

namespace {

// What `controller` presents. A controller inside a container presents
// from the outermost container, so the presented controller hangs on the
// nearest ancestor that presents one.
UIViewControllerPtr presentedThroughAncestors(const UIViewControllerPtr& controller) {
    for (auto current = controller; current; current = current->parentViewController()) {
        if (auto presented = current->presentedViewController()) return presented;
    }
    return nullptr;
}

}  // namespace

UIViewControllerPtr getVisibleViewControllerFrom(const UIViewControllerPtr& controller) {
    if (!controller) return nullptr;
    if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(controller)) {
        return getVisibleViewControllerFrom(navigation->visibleViewController());
    }
    if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(controller)) {
        return getVisibleViewControllerFrom(tabs->selectedViewController());
    }
    if (auto presented = presentedThroughAncestors(controller)) return getVisibleViewControllerFrom(presented);
    return controller;
}

}  // namespace UIWindow_Extention
