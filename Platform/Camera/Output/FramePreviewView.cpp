/*
 * Hands frames from the processing queue to the layer on the main queue. The two sides share one
 * picture slot and a flag under a mutex: a frame fills the slot and schedules a main-queue block
 * only if none is waiting, and that block empties the slot and clears the flag.
 */
#include "FramePreviewView.h"

#include "DispatchQueue.h"

std::shared_ptr<FramePreviewView> FramePreviewView::create(CGRect frame) {
    return createObject<FramePreviewView>([frame](FramePreviewView& view) { return view.initWithFrame(frame); });
}

bool FramePreviewView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    layer()->setMasksToBounds(true);
    // Applies the default mode to the layer, whose gravity would otherwise not match it.
    setFillMode(fillMode_);
    return true;
}

void FramePreviewView::setFillMode(FramePreviewFillMode mode) {
    fillMode_ = mode;
    switch (mode) {
    case kFramePreviewFillModeStretch: layer()->setContentsGravity(kCAGravityResize); break;
    case kFramePreviewFillModePreserveAspectRatioAndFill: layer()->setContentsGravity(kCAGravityResizeAspectFill); break;
    // Unknown values end here too and are stored as the aspect-preserving mode.
    default:
        fillMode_ = kFramePreviewFillModePreserveAspectRatio;
        layer()->setContentsGravity(kCAGravityResizeAspect);
        break;
    }
}

CGImagePtr FramePreviewView::displayedImage() const {
    return layer()->contents();
}

void FramePreviewView::newFrameReady(const VideoFrame& frame, int) {
    if (!frame.image) return;
    {
        std::lock_guard lock(mutex_);
        newest_ = frame.image;
        if (showPending_) return;
        showPending_ = true;
    }
    // Weak, so a waiting block does not keep a discarded view alive.
    std::weak_ptr<FramePreviewView> weak = std::static_pointer_cast<FramePreviewView>(shared_from_this());
    DispatchQueue::main()->async([weak] {
        if (auto self = weak.lock()) self->showNewestFrame();
    });
}

void FramePreviewView::showNewestFrame() {
    CGImagePtr picture;
    {
        std::lock_guard lock(mutex_);
        picture = std::move(newest_);
        showPending_ = false;
    }
    if (picture) layer()->setContents(picture);
}
