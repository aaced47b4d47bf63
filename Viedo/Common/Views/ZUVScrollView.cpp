/*
 * Makes a UIScrollView subclass that adds no behaviour of its own.
 */
#include "Common/Views/ZUVScrollView.h"

std::shared_ptr<ZUVScrollView> ZUVScrollView::create(CGRect frame) {
    return createObject<ZUVScrollView>([&](ZUVScrollView& view) { return view.initWithFrame(frame); });
}
