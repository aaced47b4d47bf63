#pragma once
// The on-screen end of a frame graph: a view whose layer shows the newest
// frame it received as its bitmap contents, placed by the fill mode, so
// the picture appears in the window and in screenshots like any layer's.
// Frames arrive on the processing queue; only the newest is kept and it
// reaches the layer on the main queue (a frame that arrives before the last
// one was shown replaces it). The layer clips the picture to its bounds.
#include <memory>
#include <mutex>

#include "FrameInput.h"
#include "UIView.h"

enum FramePreviewFillMode : int64_t {
    kFramePreviewFillModeStretch = 0,
    kFramePreviewFillModePreserveAspectRatio = 1,
    kFramePreviewFillModePreserveAspectRatioAndFill = 2,
};

class FramePreviewView : public UIView, public FrameInput {
public:
    static std::shared_ptr<FramePreviewView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    FramePreviewFillMode fillMode() const { return fillMode_; }
    void setFillMode(FramePreviewFillMode mode);

    // The picture the layer shows (null before the first frame).
    CGImagePtr displayedImage() const;

    void newFrameReady(const VideoFrame& frame, int index) override;

private:
    void showNewestFrame();

    FramePreviewFillMode fillMode_ = kFramePreviewFillModePreserveAspectRatio;
    std::mutex mutex_;
    CGImagePtr newest_;
    bool showPending_ = false;
};

using FramePreviewViewPtr = std::shared_ptr<FramePreviewView>;
