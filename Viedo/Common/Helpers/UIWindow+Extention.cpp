/*
 * Descends recursively through containers and presented controllers until it reaches one that
 * leads no further.
 */
#include "Common/Helpers/UIWindow+Extention.h"

#include "UINavigationController.h"
#include "UITabBarController.h"

namespace UIWindow_Extention {

UIViewControllerPtr getVisibleViewControllerFrom(const UIViewControllerPtr& controller) {
    if (!controller) return nullptr;
    // Containers are followed before presentation is looked at. A tab bar whose selected
    // navigation controller shows a page presenting a dialog resolves as tabs, navigation, page,
    // dialog. A container with nothing visible or selected gives null.
    if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(controller)) {
        return getVisibleViewControllerFrom(navigation->visibleViewController());
    }
    if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(controller)) {
        return getVisibleViewControllerFrom(tabs->selectedViewController());
    }
    // A screen inside a container answers what its container presents too.
    if (auto presented = controller->presentedViewController()) return getVisibleViewControllerFrom(presented);
    return controller;
}

}  // namespace UIWindow_Extention
