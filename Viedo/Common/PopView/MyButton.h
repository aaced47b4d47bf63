#pragma once
// The close button of a pop-up: 32 x 32 points with the bundle image
// "close" behind it.
#include <memory>

#include "UIButton.h"

class MyButton : public UIButton {
public:
    static constexpr double kSize = 32;

    static std::shared_ptr<MyButton> create(CGRect frame = CGRectMake(0, 0, kSize, kSize));
    bool initWithFrame(CGRect frame) override;
};
