#pragma once
// Finding the controller the person sees.
#include "UIViewController.h"

namespace UIWindow_Extention {

// From `controller` down to what is on show: a navigation controller's
// visible controller, a tab bar controller's selected one, and for any
// other the controller it presents, else itself. Null for null.
UIViewControllerPtr getVisibleViewControllerFrom(const UIViewControllerPtr& controller);

}  // namespace UIWindow_Extention
