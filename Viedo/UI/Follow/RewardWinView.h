#pragma once
// The 48-point row under a centre's tab strip: what the person gave in
// tips and won in the snatch treasure (the left label's attributed text),
// an arrow at the right and a hairline at the bottom. The tab view sends
// its tap on.
#include <memory>

#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class RewardWinView : public UIView {
public:
    static constexpr double kHeight = 48;
    static constexpr double kArrowSize = 15;
    static constexpr double kArrowRightMargin = 10;
    static constexpr double kLabelGap = 5;
    static constexpr double kLeftMargin = 15;
    static constexpr double kFontSize = 14;
    static constexpr uint32_t kLineColor = 0xE6E6E6;

    static std::shared_ptr<RewardWinView> create(CGRect frame = CGRectZero) {
        return createObject<RewardWinView>([frame](RewardWinView& view) { return view.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    std::shared_ptr<UILabel> leftLabel;
    std::shared_ptr<UILabel> rightLabel;
    std::shared_ptr<UIImageView> accessoryImageView;
    std::shared_ptr<UIView> bottomLine;
};
