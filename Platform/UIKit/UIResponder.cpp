/*
 * Supplies the default responder behaviour: changing the first responder, finding a target for an
 * action and forwarding touches. The first responder is stored in the window that responderWindow
 * returns, so no flag is kept here that could disagree with it. Actions and touches climb through
 * nextResponder until one responder takes them or the chain ends.
 */
#include "UIResponder.h"

#include "UIWindow.h"

std::shared_ptr<UIResponder> UIResponder::sharedResponder() const {
    // Needs an object already owned by a shared_ptr, so it cannot be used from a constructor.
    return std::const_pointer_cast<UIResponder>(std::static_pointer_cast<const UIResponder>(shared_from_this()));
}

bool UIResponder::isFirstResponder() const {
    auto window = responderWindow();
    return window && window->firstResponder().get() == this;
}

bool UIResponder::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    auto window = responderWindow();
    if (!window) return false;
    // The current first responder must agree to resign before the window takes the new one; a
    // refusal makes the whole call fail.
    if (auto current = window->firstResponder(); current && !current->resignFirstResponder()) return false;
    window->setFirstResponder(sharedResponder());
    return true;
}

bool UIResponder::resignFirstResponder() {
    if (!canResignFirstResponder()) return false;
    auto window = responderWindow();
    // The check keeps a responder from clearing another one's place; resigning without being first
    // responder still answers true.
    if (window && window->firstResponder().get() == this) window->setFirstResponder(nullptr);
    return true;
}

bool UIResponder::canPerformAction(const std::string& action, const NSObjectPtr&) {
    return respondsToAction(action);
}

std::shared_ptr<UIResponder> UIResponder::targetForAction(const std::string& action, const NSObjectPtr& sender) {
    for (auto responder = sharedResponder(); responder; responder = responder->nextResponder()) {
        if (responder->canPerformAction(action, sender)) return responder;
    }
    return nullptr;
}

void UIResponder::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    if (auto next = nextResponder()) next->touchesBegan(touches, event);
}

void UIResponder::touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    if (auto next = nextResponder()) next->touchesMoved(touches, event);
}

void UIResponder::touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    if (auto next = nextResponder()) next->touchesEnded(touches, event);
}

void UIResponder::touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    if (auto next = nextResponder()) next->touchesCancelled(touches, event);
}
