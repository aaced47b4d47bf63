// The overlay's touches and its auto-hide timer: taps on the video area,
// the bar and the end panel, the buttons, and the relative seek drag.
#include <algorithm>

#include "UIGestureRecognizer.h"
#include "UI/Player/ZUVPlayControlView.h"

// --- Auto-hide timer ---------------------------------------------------------

void ZUVPlayControlView::beginDismissEvent() {
    // Dropping the running timer first means that two never count at once, and each call starts
    // the wait anew.
    removeDismissEvent();
    numberIndex_ = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(kDismissTickSeconds, shared_from_this(), "updateViewShow",
                                                         Value(), true);
    // Held weakly: the run loop keeps the timer. A repeating NSTimer holds its target until it is
    // invalidated, so removeDismissEvent is also what releases the overlay from it.
    timeShowHidden_ = timer;
    // Counts the first tick at once as 0. If kDismissTicks were 3, the bar would close on the
    // third interval after this, when the count reads 3.
    timer->fire();
}

void ZUVPlayControlView::removeDismissEvent() {
    if (auto timer = timeShowHidden_.lock()) timer->invalidate();
    timeShowHidden_.reset();
}

// Ticks skipped by noNeedDismiss are not counted. Ticks during a seek drag are counted but cannot
// close the bar.
void ZUVPlayControlView::updateViewShow() {
    if (noNeedDismiss) return;
    int64_t counted = numberIndex_++;
    if (counted >= kDismissTicks && !isChangingTime) {
        removeDismissEvent();
        setTypeBottom(ZUVPlayBottomTypeClosed);
    }
}

// --- Taps --------------------------------------------------------------------

void ZUVPlayControlView::buttonHudControlClick() {
    // In the small window, and on a paused or ended video, a tap means play or pause; otherwise it
    // opens or closes the bar. When the bar is hidden, neither branch below applies.
    if ((isSmallScreen_ && !isFullScreen_) || typeHud_ == ZUVPlayHudTypePaused || typeHud_ == ZUVPlayHudTypeEnded) {
        if (auto target = liveDelegate()) target->playControlPauseOrPlayClick();
        return;
    }
    if (typeBottom_ == ZUVPlayBottomTypeOpen) {
        setTypeBottom(ZUVPlayBottomTypeClosed);
        noNeedDismiss = false;
        removeDismissEvent();
    } else if (typeBottom_ == ZUVPlayBottomTypeClosed) {
        setTypeBottom(ZUVPlayBottomTypeOpen);
        // Cleared before the timer starts, because beginDismissEvent fires a tick immediately and
        // a set flag would swallow it.
        noNeedDismiss = false;
        beginDismissEvent();
    }
}

void ZUVPlayControlView::panGestureDoubleClickTopBg(const NSObjectPtr& sender) {
    (void)sender;
    if (auto target = liveDelegate()) target->playControlPauseOrPlayClick();
}

void ZUVPlayControlView::tapBottom(const NSObjectPtr& sender) {
    (void)sender;
    changeBottomViewOpenOrClose();
}

// Serves both the bar's tap and the end panel. In the small window it asks for full screen
// instead. It leaves noNeedDismiss alone, so a bar reopened here during a pause does not close by
// itself.
void ZUVPlayControlView::changeBottomViewOpenOrClose() {
    if (isSmallScreen_ && !isFullScreen_) {
        buttonFullScreenClick();
        return;
    }
    if (typeBottom_ == ZUVPlayBottomTypeOpen) {
        setTypeBottom(ZUVPlayBottomTypeClosed);
        removeDismissEvent();
    } else {
        setTypeBottom(ZUVPlayBottomTypeOpen);
        beginDismissEvent();
    }
}

void ZUVPlayControlView::buttonHudBottomControlClick() {
    if (auto target = liveDelegate()) target->playControlPauseOrPlayClick();
}

void ZUVPlayControlView::buttonFullScreenClick() {
    if (auto target = liveDelegate()) target->playControlFullScreenClick();
}

void ZUVPlayControlView::buttonHudControlClickShare() {
    if (auto target = liveDelegate()) target->playControlShareClick();
}

// The delegate hears of the replay first; the ordinary tap that follows then asks it to play, as
// long as the HUD type is still ended.
void ZUVPlayControlView::buttonHudControlClick_RoopPlayBack() {
    if (auto target = liveDelegate()) target->event_roopPlayBack();
    buttonHudControlClick();
}

void ZUVPlayControlView::gotoAdEvent() {
    if (auto target = liveDelegate()) target->clickAdView();
}

// --- The seek drag -----------------------------------------------------------

void ZUVPlayControlView::gesturePan(const NSObjectPtr& sender) {
    auto pan = std::dynamic_pointer_cast<UIGestureRecognizer>(sender);
    if (!pan) return;
    seekStep(pan->state(), pan->locationInView(pan->view()));
}

// Both pan gestures end up here. The start records the finger and the slider value, each move sets
// the slider relative to them, and any other state finishes the drag. The delegate is told after
// each step.
void ZUVPlayControlView::seekStep(UIGestureRecognizerState state, CGPoint location) {
    bool moving = state == UIGestureRecognizerStateBegan || state == UIGestureRecognizerStateChanged;
    if (isFullScreen_) {
        if (state == UIGestureRecognizerStateBegan) {
            imageViewToPlay->setHidden(true);
            imageViewLoading->setHidden(true);
        } else if (!moving) {
            setTypeHud(typeHud_);
        }
    }
    auto& slider = progressSlider->sliderPlay;
    if (state == UIGestureRecognizerStateBegan) {
        pointStartChange_ = location;
        progressStartValue_ = slider->value();
        isChangingTime = true;
        seekForward_ = true;
    } else if (state == UIGestureRecognizerStateChanged) {
        double width = isFullScreen_ ? buttonHudControl->bounds().size.width : progressSlider->bounds().size.width;
        // Before layout the width can be 0; the move is then dropped without telling the delegate,
        // which avoids a division by zero.
        if (width == 0) return;
        // A drag across the whole width covers the whole video: starting at 0.5 on a width of 300,
        // moving 60 points right gives 0.5 + 0.2 = 0.7.
        double value = std::clamp(progressStartValue_ + (location.x - pointStartChange_.x) / width, 0.0, 1.0);
        // The slider keeps single precision: compare the step as it will be kept.
        float next = static_cast<float>(value);
        // Outside full screen this is always true. In full screen, going from 0.7 to 0.65 gives
        // false, and so does reaching 0.
        seekForward_ = !isFullScreen_ || (next >= slider->value() && next != 0);
        slider->setValue(next);
    } else {
        isChangingTime = false;
        // Restarts the count, so the time spent dragging does not shorten the wait before the bar
        // closes.
        beginDismissEvent();
        seekForward_ = true;
    }
    if (auto target = liveDelegate())
        target->playControlChangeTime(state, slider->value(), isFullScreen_, seekForward_);
}
