#pragma once
// The scroll view of the list pages: the platform's scroll view, a base for
// ZUVTouchScrollView.
#include <memory>

#include "UIScrollView.h"

class ZUVScrollView : public UIScrollView {
public:
    static std::shared_ptr<ZUVScrollView> create(CGRect frame = CGRectZero);
};
