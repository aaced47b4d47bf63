#pragma once
// The referee of gesture recognizers: which recognizers see a touch, who
// may begin while another runs, who waits for whose failure, and what the
// views under the fingers still hear. One per application.
//
// A recognizer is live from the touch-down that reaches it until it has
// ended, been cancelled or failed and its fingers have lifted; then it is
// reset to possible. Recognizers that wait (a tap waiting for its second
// tap, a recognition held back by a failure requirement) stay live.
#include <memory>
#include <vector>

#include "UIEvent.h"
#include "UIGestureRecognizer.h"

class GestureArbiter {
public:
    static std::shared_ptr<GestureArbiter> shared();
    static std::shared_ptr<GestureArbiter> create() { return std::make_shared<GestureArbiter>(); }

    // Touch-down on `touch->view()`: the recognizers from the hit view out
    // to its window that are enabled and whose delegates take the touch.
    void attach(const std::shared_ptr<UITouch>& touch);
    // Hands the changed touches to their live recognizers, phase by phase.
    void deliver(const UITouchSet& changed, const std::shared_ptr<UIEvent>& event);
    // After the views had the event: lifted fingers leave their
    // recognizers, and finished recognizers reset.
    void finishEvent(const UITouchSet& changed);

    // A recognizer asks for a state (UIGestureRecognizer::setState).
    void requestState(UIGestureRecognizer& recognizer, UIGestureRecognizerState state);
    // A recognizer was switched off or left its view: cancelled when it had
    // begun, failed otherwise, and reset at once.
    void stop(UIGestureRecognizer& recognizer);
    // After a recognizer's timer: resets it when it is finished.
    void settle(UIGestureRecognizer& recognizer);

    // The views of `touches` hear no more of them; those that heard them
    // begin get touchesCancelled.
    static void cancelTouchesForViews(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event);

    bool isLive(const UIGestureRecognizer& recognizer) const;

private:
    std::vector<std::shared_ptr<UIGestureRecognizer>> live_;
    bool delivering_ = false;

    void tryToRecognize(UIGestureRecognizer& recognizer, UIGestureRecognizerState state);
    void recognize(UIGestureRecognizer& recognizer, UIGestureRecognizerState state);
    void fail(UIGestureRecognizer& recognizer);
    bool mayBegin(UIGestureRecognizer& recognizer) const;
    bool waitsForAnotherToFail(const UIGestureRecognizer& recognizer) const;
    static bool mayRunTogether(const UIGestureRecognizer& a, const UIGestureRecognizer& b);
    static bool prevents(const UIGestureRecognizer& winner, const UIGestureRecognizer& other);
    void resetIfFinished(UIGestureRecognizer& recognizer);
    void reset(UIGestureRecognizer& recognizer);
};
