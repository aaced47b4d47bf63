#pragma once
// The seek box of the control overlay, shown in full screen while the user
// drags the playback position: a dark rounded box in the middle of the
// overlay with the direction word over "current/total", the current time
// in red. The box is sized when a drag begins, so it keeps one size for the
// whole drag; every layout centres it again. The player view fades the view
// in and out.
#include <memory>
#include <string>

#include "UILabel.h"
#include "UIView.h"

class ZUVPlayTimeHudView : public UIView {
public:
    static constexpr const char* kForwardText = "快进";
    static constexpr const char* kBackwardText = "后退";
    static constexpr double kBoxHeight = 60;
    static constexpr double kMinimumBoxWidth = 95;
    // Room beside the time text.
    static constexpr double kBoxPadding = 30;
    static constexpr uint32_t kCurrentTimeColor = 0xFF4B4B;

    static std::shared_ptr<ZUVPlayTimeHudView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // The direction word and "current/total"; `startBegin` (the first step
    // of a drag) also sizes and places the box.
    void configShowIsForward(bool forward, const std::string& current, const std::string& all, bool startBegin);

    std::shared_ptr<UIView> bgmaskView;
    std::shared_ptr<UILabel> labelDirection;
    std::shared_ptr<UILabel> labelTiemShow;

    void layoutSubviews() override;

private:
    void centreBox();
};
