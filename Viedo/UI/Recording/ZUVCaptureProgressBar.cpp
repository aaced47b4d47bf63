/*
 * Draws a recording as a row of pieces, one for each take, the last of which grows while a display
 * link runs. startRecording adds a piece and starts the link, recording widens it on each
 * callback, and pauseRecording stops the link and leaves the piece as it is. The array keeps the
 * pieces from left to right, and changes of width, colour or removal apply to its end.
 */
#include "UI/Recording/ZUVCaptureProgressBar.h"

#include "UIColor.h"
#include "UIScreen.h"
#include "UI/Viedo/Model/ZUVCaptureToolKit.h"

namespace {

UIColorPtr pieceColour() { return UIColor::colorWithRed(221 / 255.0, 46 / 255.0, 47 / 255.0, 1); }
UIColorPtr markedColour() { return UIColor::colorWithRed(234 / 255.0, 104 / 255.0, 101 / 255.0, 1); }

}  // namespace

bool ZUVCaptureProgressBar::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setAutoresizingMask(UIViewAutoresizingNone);
    setBackgroundColor(UIColor::colorWithWhite(1, 0.3));
    barView_ = UIView::create(frame);
    addSubview(barView_);
    return true;
}

ZUVCaptureProgressBar::~ZUVCaptureProgressBar() {
    // The run loop holds the link too, so it has to be stopped here or it would go on firing
    // without a bar.
    if (link_) link_->invalidate();
}

void ZUVCaptureProgressBar::startRecording() {
    if (link_) link_->invalidate();
    std::weak_ptr<ZUVCaptureProgressBar> weakSelf = std::static_pointer_cast<ZUVCaptureProgressBar>(sharedView());
    link_ = DisplayLink::create([weakSelf](DisplayLink&) {
        if (auto self = weakSelf.lock()) self->recording();
    });
    link_->setFrameInterval(2);
    link_->addToRunLoop(RunLoopMode::Default);
    widthDelta_ = 0;
    addProgressView();
}

// The right edge is read before the last piece is narrowed, which leaves a gap of one point: a
// piece from 0 to 60 shrinks to 59 and the new one starts at 60.
void ZUVCaptureProgressBar::addProgressView() {
    double left = 0;
    if (!progressViewArray_.empty()) {
        const UIViewPtr& last = progressViewArray_.back();
        left = CGRectGetMaxX(last->frame());
        SBCaptureToolKit::setViewToSizeWidth(last, last->frame().size.width - 1);
    }
    auto piece = UIView::create(CGRectMake(0, 0, 1, frame().size.height));
    piece->setBackgroundColor(pieceColour());
    SBCaptureToolKit::setViewToOriginX(piece, left);
    barView_->addSubview(piece);
    progressViewArray_.push_back(piece);
    videoCount_ = static_cast<int64_t>(progressViewArray_.size());
}

void ZUVCaptureProgressBar::recording() {
    // One callback stands for two frames at 60 Hz, and 3600 frames are a minute, so
    // maxVideoDuration_ counts minutes. With a 360 point screen and a maximum of 1, each callback
    // adds 0.2 points, and 1800 callbacks fill the width. The factor 2 must match the frame
    // interval set in startRecording.
    widthDelta_ += 2 * UIScreen::mainScreen()->bounds().size.width / (maxVideoDuration_ * 3600);
    setLastProgressToWidth(widthDelta_);
}

void ZUVCaptureProgressBar::setLastProgressToWidth(double width) {
    if (progressViewArray_.empty()) return;
    SBCaptureToolKit::setViewToSizeWidth(progressViewArray_.back(), width);
}

void ZUVCaptureProgressBar::pauseRecording() {
    if (link_) link_->invalidate();
    link_ = nullptr;
}

void ZUVCaptureProgressBar::setLastProgressToStyle(int64_t style) {
    if (progressViewArray_.empty()) return;
    if (style == 0) progressViewArray_.back()->setBackgroundColor(pieceColour());
    if (style == 1) progressViewArray_.back()->setBackgroundColor(markedColour());
}

// Pause first: a running link would give its width to the piece that is now last.
void ZUVCaptureProgressBar::deleteLastProgress() {
    if (progressViewArray_.empty()) return;
    progressViewArray_.back()->removeFromSuperview();
    progressViewArray_.pop_back();
    videoCount_ = static_cast<int64_t>(progressViewArray_.size());
}
