/*
 * Hands out, for any action name, a handler that appends to `calls`; the queries read that vector
 * back.
 */
#include "ActionRecorder.h"

#include <algorithm>

#include "UIGestureRecognizer.h"

std::size_t ActionRecorder::count(const std::string& action) const {
    return static_cast<std::size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const Call& call) { return call.action == action; }));
}

std::vector<int64_t> ActionRecorder::gestureStates() const {
    std::vector<int64_t> states;
    for (const auto& call : calls) states.push_back(call.gestureState);
    return states;
}

bool ActionRecorder::lookupAction(const std::string& name, ActionHandler* handler) {
    if (handler) {
        *handler = [this, name](const NSObjectPtr& sender) {
            Call call{name, sender};
            // A sender that is no recognizer leaves the state at -1, so gestureStates() keeps one
            // entry per call.
            if (auto recognizer = std::dynamic_pointer_cast<UIGestureRecognizer>(sender)) call.gestureState = recognizer->state();
            calls.push_back(call);
            if (onCall) onCall(calls.back());
        };
    }
    // A null handler only asks, and gets yes too.
    return true;
}
