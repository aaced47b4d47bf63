#pragma once
// The section heading of the my snatch page: a red marker and a title on
// white, with an optional hairline along the top.
#include <memory>

#include "UILabel.h"
#include "UIView.h"

class ZUVDuoBaoReuseView : public UIView {
public:
    static constexpr double kHeight = 35;

    static std::shared_ptr<ZUVDuoBaoReuseView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    UIViewPtr viewTitleSep;
    std::shared_ptr<UILabel> labelTitle;
    UIViewPtr topLine;
};
