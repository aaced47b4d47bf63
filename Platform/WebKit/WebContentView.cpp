/*
 * Puts the engine's pictures on the layer and turns touches and typed text into engine calls,
 * which are skipped while no engine is set. Focus runs from setEditing through the responder
 * methods to the keyboard; keyboardShown_ lets endKeyboard be reached from either way of losing
 * focus and still report the end once. touch_ holds the finger being followed until it lifts or is
 * cancelled, and scrolling_ decides whether the lift counts as a tap.
 */
#include "WebContentView.h"

#include <cmath>

#include "SoftwareKeyboard.h"
#include "UITouch.h"
#include "WebEngine.h"

void WebContentView::showFrame(const CGImagePtr& frame, double scale) {
    if (!frame) return;
    layer()->setContentsGravity(kCAGravityTopLeft);
    layer()->setContentsScale(scale);
    layer()->setContents(frame);
}

void WebContentView::setEditing(bool editing) {
    if (editing_ == editing) return;
    // Written before the responder calls below, because canBecomeFirstResponder answers with this
    // flag.
    editing_ = editing;
    if (editing) {
        becomeFirstResponder();
    } else if (isFirstResponder()) {
        resignFirstResponder();
    }
}

bool WebContentView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!window() || !UIView::becomeFirstResponder()) return false;
    keyboardShown_ = true;
    SoftwareKeyboard::shared()->inputBeganEditing(UIKeyboardTypeDefault);
    return true;
}

bool WebContentView::resignFirstResponder() {
    if (!UIView::resignFirstResponder()) return false;
    endKeyboard();
    return true;
}

void WebContentView::didLoseFirstResponder() {
    endKeyboard();
}

void WebContentView::endKeyboard() {
    if (!keyboardShown_) return;
    keyboardShown_ = false;
    SoftwareKeyboard::shared()->inputEndedEditing();
}

void WebContentView::insertText(const std::string& text) {
    if (engine_) engine_->insertText(text);
}

void WebContentView::deleteBackward() {
    if (engine_) engine_->deleteBackward();
}

// Touches: one finger at a time drives the page.

void WebContentView::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>&) {
    if (touch_ || touches.empty()) return;
    touch_ = touches.front();
    touchStart_ = lastPoint_ = touch_->locationInView(sharedView());
    scrolling_ = false;
}

void WebContentView::touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>&) {
    if (!touch_ || std::find(touches.begin(), touches.end(), touch_) == touches.end()) return;
    CGPoint point = touch_->locationInView(sharedView());
    // Distance is measured from where the finger came down: 5 across and 6 down is about 7.8 and
    // stays a possible tap, 6 and 6 is about 8.5 and scrolls. lastPoint_ does not move while
    // waiting, so the first scroll carries the whole distance and the page catches up with the
    // finger.
    if (!scrolling_ && std::hypot(point.x - touchStart_.x, point.y - touchStart_.y) < kScrollSlop) return;
    scrolling_ = true;
    // Dragging the finger up shows what lies further down.
    CGSize delta{lastPoint_.x - point.x, lastPoint_.y - point.y};
    lastPoint_ = point;
    if (engine_ && (delta.width != 0 || delta.height != 0)) engine_->scroll(point, delta);
}

void WebContentView::touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>&) {
    if (!touch_ || std::find(touches.begin(), touches.end(), touch_) == touches.end()) return;
    CGPoint point = touch_->locationInView(sharedView());
    touch_ = nullptr;
    if (!scrolling_ && engine_) engine_->tap(point);
}

void WebContentView::touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>&) {
    if (touch_ && std::find(touches.begin(), touches.end(), touch_) != touches.end()) touch_ = nullptr;
}
