#pragma once
// One sign-in choice of the pop-up card: a square picture as wide as the
// item, with its name centred 10 points below it in a label that reaches
// 10 points beyond the item on each side (names may be wider than the
// picture).
#include <memory>

#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVLoginItemView : public UIView {
public:
    static constexpr double kLabelGap = 10;
    static constexpr double kLabelOverhang = 10;
    static constexpr double kLabelFontSize = 14;
    static constexpr uint32_t kLabelColor = 0x4D4D4D;

    static std::shared_ptr<ZUVLoginItemView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& labelDesc() const { return labelDesc_; }

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> labelDesc_;
};
