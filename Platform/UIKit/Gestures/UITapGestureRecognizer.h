#pragma once
// Taps: a number of fingers put down and lifted without moving, a number
// of times in quick succession. Recognized when the last tap lifts; fails
// when a finger moves away, too many fingers come down, or the next tap
// does not come in time.
#include <utility>
#include <vector>

#include "UIGestureRecognizer.h"

class UITapGestureRecognizer : public UIGestureRecognizer {
public:
    // How far a finger may move and still tap, and how long the next tap of
    // a multiple tap may keep us waiting.
    static constexpr double kAllowableMovement = 10;
    static constexpr double kMaximumTapInterval = 0.35;

    static std::shared_ptr<UITapGestureRecognizer> create(const NSObjectPtr& target = nullptr,
                                                          const std::string& action = {});

    int64_t numberOfTapsRequired = 1;
    int64_t numberOfTouchesRequired = 1;

    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void reset() override;

private:
    int64_t tapsSeen_ = 0;
    int64_t fingersThisTap_ = 0;
    bool waitingForNextTap_ = false;
    CGPoint firstTapLocation_;
    std::vector<std::pair<const UITouch*, CGPoint>> starts_;  // where each finger of this tap came down
};
