#pragma once
// The thin bar across the top of the capture screen's picture: one red
// piece per recorded segment, one-point gaps between them, the last one
// lighter while a delete is armed. The full width stands for the longest
// take; the piece being recorded grows by a fixed width on every second
// display refresh (30 a second at 60 Hz), not by the recorded time.
#include <memory>
#include <vector>

#include "DisplayLink.h"
#include "UIView.h"

class ZUVCaptureProgressBar : public UIView {
public:
    static std::shared_ptr<ZUVCaptureProgressBar> create(CGRect frame = CGRectZero) {
        return createObject<ZUVCaptureProgressBar>([&](ZUVCaptureProgressBar& bar) { return bar.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;
    ~ZUVCaptureProgressBar() override;

    // In minutes: the take the bar's full width stands for.
    double maxVideoDuration() const { return maxVideoDuration_; }
    void setMaxVideoDuration(double minutes) { maxVideoDuration_ = minutes; }

    // A new piece that grows until the pause.
    void startRecording();
    void pauseRecording();
    // 0: the normal colour, 1: marked; anything else, or no piece, nothing.
    void setLastProgressToStyle(int64_t style);
    void deleteLastProgress();
    int64_t videoCount() const { return videoCount_; }

    const std::vector<UIViewPtr>& progressViewArray() const { return progressViewArray_; }
    const UIViewPtr& barView() const { return barView_; }
    double widthDelta() const { return widthDelta_; }
    bool isGrowing() const { return link_ != nullptr; }

private:
    void addProgressView();
    // One display-link step.
    void recording();
    void setLastProgressToWidth(double width);

    double maxVideoDuration_ = 0;
    int64_t videoCount_ = 0;
    std::vector<UIViewPtr> progressViewArray_;
    UIViewPtr barView_;
    // Held here: nothing else keeps the link alive between its refreshes.
    std::shared_ptr<DisplayLink> link_;
    double widthDelta_ = 0;
};
