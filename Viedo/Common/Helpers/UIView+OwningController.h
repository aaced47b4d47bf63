#pragma once
// The screen a view is shown on: the first view controller up the view's
// responder chain.
#include <memory>

class UIView;
class UIViewController;

namespace UIView_OwningController {

// Null while the view is on no controller's view.
std::shared_ptr<UIViewController> owningController(const UIView& view);

}  // namespace UIView_OwningController
