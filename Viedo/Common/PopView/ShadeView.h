#pragma once
// The shade behind a pop-up of ZUVPopTool: a flat dark fill, or a radial
// darkening from the centre outwards, as the presenter's shade type says
// when it draws.
#include <memory>

#include "UIView.h"

class ShadeView : public UIView {
public:
    static std::shared_ptr<ShadeView> create(CGRect frame = CGRectZero);

    void drawRect(CGRect rect) override;
};
