/*
 * Makes the scroll view and lets its gestures run beside others by answering true without looking
 * at either recognizer.
 */
#include "Common/Views/ZUVTouchScrollView.h"

std::shared_ptr<ZUVTouchScrollView> ZUVTouchScrollView::create(CGRect frame) {
    return createObject<ZUVTouchScrollView>([&](ZUVTouchScrollView& view) { return view.initWithFrame(frame); });
}

bool ZUVTouchScrollView::shouldRecognizeSimultaneouslyWithGestureRecognizer(
    const std::shared_ptr<UIGestureRecognizer>&, const std::shared_ptr<UIGestureRecognizer>&) {
    return true;
}
