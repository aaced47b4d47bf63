#pragma once
// Frame helpers of the recording screens' bars: change one measure of a
// view's frame and keep the rest.
#include "UIView.h"

class SBCaptureToolKit {
public:
    static void setViewToSizeWidth(const UIViewPtr& view, double width);
    static void setViewToOriginX(const UIViewPtr& view, double x);
};
