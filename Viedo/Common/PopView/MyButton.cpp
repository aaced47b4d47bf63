/*
 * Sets the picture as the normal state's background, so a title or image set later is drawn over
 * it.
 */
#include "Common/PopView/MyButton.h"

std::shared_ptr<MyButton> MyButton::create(CGRect frame) {
    return createObject<MyButton>([&](MyButton& button) { return button.initWithFrame(frame); });
}

bool MyButton::initWithFrame(CGRect frame) {
    if (!UIButton::initWithFrame(frame)) return false;
    setBackgroundImage(UIImage::imageNamed("close"), UIControlStateNormal);
    return true;
}
