/*
 * Each helper copies the view's frame, replaces one value and sets the whole frame again; a null
 * view is ignored.
 */
#include "UI/Viedo/Model/ZUVCaptureToolKit.h"

void SBCaptureToolKit::setViewToSizeWidth(const UIViewPtr& view, double width) {
    if (!view) return;
    CGRect frame = view->frame();
    frame.size.width = width;
    view->setFrame(frame);
}

void SBCaptureToolKit::setViewToOriginX(const UIViewPtr& view, double x) {
    if (!view) return;
    CGRect frame = view->frame();
    frame.origin.x = x;
    view->setFrame(frame);
}
