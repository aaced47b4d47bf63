#pragma once
// The device's screen: bounds in points and the pixel scale. 375 x 667 at
// scale 2 unless set otherwise (tests and the desktop shell set it).
#include <memory>

#include "Geometry.h"
#include "NSObject.h"

class UIScreen : public NSObject {
public:
    static std::shared_ptr<UIScreen> create();
    static std::shared_ptr<UIScreen> mainScreen();

    CGRect bounds() const { return bounds_; }
    void setBounds(CGRect bounds) { bounds_ = bounds; }
    double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale > 0 ? scale : 1; }
    // The bounds in pixels.
    CGRect nativeBounds() const;

private:
    CGRect bounds_ = CGRectMake(0, 0, 375, 667);
    double scale_ = 2;
};
