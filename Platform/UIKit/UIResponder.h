#pragma once
// The responder chain: view -> its controller -> superview ... -> window ->
// application. Touches nobody handles travel up it, and so do actions sent
// without a target (see NSObject::sendAction): each responder is offered
// the action in turn.
#include <memory>
#include <string>

#include "NSObject.h"
#include "UIEvent.h"
#include "UITouch.h"

class UIWindow;

class UIResponder : public NSObject {
public:
    virtual std::shared_ptr<UIResponder> nextResponder() const { return nullptr; }
    NSObjectPtr nextActionTarget() const override { return nextResponder(); }

    // The first responder is kept by the window the responder lives in;
    // outside any window nobody becomes first responder.
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    // The window let go of this first responder without asking (it left the
    // window, or editing was ended by force): a text input ends editing.
    virtual void didLoseFirstResponder() {}

    // Whether this responder takes the action (by default: whether its class
    // has a method of that name).
    virtual bool canPerformAction(const std::string& action, const NSObjectPtr& sender);
    // The first responder from here up the chain that takes the action.
    std::shared_ptr<UIResponder> targetForAction(const std::string& action, const NSObjectPtr& sender);

    // Unhandled touches go to the next responder.
    virtual void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event);
    virtual void touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event);
    virtual void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event);
    virtual void touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event);

protected:
    // The window whose first responder this object may be.
    virtual std::shared_ptr<UIWindow> responderWindow() const { return nullptr; }
    std::shared_ptr<UIResponder> sharedResponder() const;
};
