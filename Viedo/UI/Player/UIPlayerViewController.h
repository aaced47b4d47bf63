#pragma once
// The base of the screens that play videos inline in their rows. Only the
// class is here yet, for the screens that derive from it without using its
// inline play (the guide video); the inline play itself comes with the
// feeds' work on it.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

class UIPlayerViewController : public ZUVBaseViewController {
public:
    static std::shared_ptr<UIPlayerViewController> create() { return createObject<UIPlayerViewController>(); }
};
