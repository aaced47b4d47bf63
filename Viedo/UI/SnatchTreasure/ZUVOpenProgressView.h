#pragma once
// How far an issue is sold: a grey track with a red fill from the left.
// Any progress above 0 and below 1 shows as 1%, 100 fills the track to its
// right end. An issue waiting for its draw shows a thin grey line instead.
#include <cstdint>
#include <memory>

#include "UIView.h"

class ZUVOpenProgressView : public UIView {
public:
    static constexpr double kListBarInset = 211;  // the bar's width in the list cells is the screen's less this
    static constexpr double kOpeningHeight = 0.5;
    static constexpr uint32_t kTrackColour = 0xE8E8E8;
    static constexpr uint32_t kFillColour = 0xE6453C;

    static std::shared_ptr<ZUVOpenProgressView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    // In percent. A bar not laid out yet takes the list cells' width.
    void setProgress(double progress);
    double progress() const { return progress_; }
    // The share the fill shows, in percent.
    double shownProgress() const;
    // Yes: no fill, and the bar becomes a line 0.5 high.
    void setIsOpening(bool opening);
    bool isOpening() const { return isOpening_; }

    const UIViewPtr& progressView() const { return progressView_; }

private:
    UIViewPtr progressView_;
    double progress_ = 0;
    bool isOpening_ = false;

    void placeFill();
};
