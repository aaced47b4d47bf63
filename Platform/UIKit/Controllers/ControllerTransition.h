#pragma once
// One change of screens (a push, a pop, a present, a dismiss) while its
// views move. The change starts with what it must do at its end; animate
// moves the views inside a view animation block, and the end runs once,
// when the last animation is over. completeNow ends the change at once
// (another change must start first), jumping the views to where they were
// going. Without animation the end runs before animate returns.
//
// Whoever starts a change keeps it until the end has run; the end and the
// animation hold the change's parties weakly, so a screen that goes away
// mid-change takes its change with it.
#include <functional>
#include <memory>
#include <vector>

#include "UIView.h"

class ControllerTransition : public std::enable_shared_from_this<ControllerTransition> {
public:
    // `views` are the views the change moves.
    static std::shared_ptr<ControllerTransition> create(std::vector<UIViewPtr> views, std::function<void()> end);

    // Moves the views over `duration` seconds (0: at once), then ends the
    // change with `end` when one is given, else with the end it started with.
    void animate(double duration, const std::function<void()>& animations, std::function<void()> end = nullptr);
    void completeNow();
    bool isOver() const { return over_; }

private:
    void runEnd();

    std::vector<std::weak_ptr<UIView>> views_;
    std::function<void()> end_;
    unsigned generation_ = 0;  // the animation whose completion counts
    bool over_ = false;
};
