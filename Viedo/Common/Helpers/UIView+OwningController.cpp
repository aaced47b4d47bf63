/*
 * Walks up the responder chain from the view's next responder and returns the first view
 * controller it meets, or null at the chain's end.
 */
#include "Common/Helpers/UIView+OwningController.h"

#include "UIView.h"
#include "UIViewController.h"

namespace UIView_OwningController {

std::shared_ptr<UIViewController> owningController(const UIView& view) {
    for (auto responder = view.nextResponder(); responder; responder = responder->nextResponder())
        if (auto controller = std::dynamic_pointer_cast<UIViewController>(responder)) return controller;
    return nullptr;
}

}  // namespace UIView_OwningController
