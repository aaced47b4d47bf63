#pragma once
// An item button of the action sheet: it carries the block its item runs.
#include <functional>
#include <memory>

#include "UIButton.h"

class UIButtonExSheet : public UIButton {
public:
    static std::shared_ptr<UIButtonExSheet> create(CGRect frame = CGRectZero);

    std::function<void()> touchEventEx;
};
