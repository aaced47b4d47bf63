#pragma once
// A press held still for a while: begins once the fingers have stayed down
// for minimumPressDuration without moving further than allowableMovement,
// then reports every move until they lift.
#include "UIGestureRecognizer.h"

class UILongPressGestureRecognizer : public UIGestureRecognizer {
public:
    static std::shared_ptr<UILongPressGestureRecognizer> create(const NSObjectPtr& target = nullptr,
                                                                const std::string& action = {});

    double minimumPressDuration = 0.5;
    double allowableMovement = 10;
    int64_t numberOfTouchesRequired = 1;

    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void reset() override;

private:
    CGPoint start_;
    bool timing_ = false;
};
