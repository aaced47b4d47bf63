#pragma once
// A target that takes any action and writes down each call: the action's
// name, its sender and, for a gesture recognizer, the state it was in.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NSObject.h"

class ActionRecorder : public NSObject {
public:
    struct Call {
        std::string action;
        NSObjectPtr sender;
        int64_t gestureState = -1;  // the sender's state when it is a recognizer
    };

    static std::shared_ptr<ActionRecorder> create() { return createObject<ActionRecorder>(); }

    std::vector<Call> calls;
    // Runs inside each call, after it was written down.
    std::function<void(const Call& call)> onCall;

    std::size_t count(const std::string& action) const;
    // The recognizer states of the calls, in order.
    std::vector<int64_t> gestureStates() const;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;
};
