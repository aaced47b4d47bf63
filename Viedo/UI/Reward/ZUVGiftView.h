#pragma once
// The gift panel of the tipping flow. Only what its callers read is here
// yet: the gift the user chose (null until then). The grid, its request
// and the give button come with the tipping flow's own work.
#include <memory>

#include "UIView.h"
#include "UI/Reward/Model/ZUVGiftMode.h"

class ZUVGiftView : public UIView {
public:
    static std::shared_ptr<ZUVGiftView> create(CGRect frame = CGRectZero) {
        return createObject<ZUVGiftView>([&](ZUVGiftView& view) { return view.initWithFrame(frame); });
    }

    std::shared_ptr<ZUVGiftMode> selectedGift;
};
