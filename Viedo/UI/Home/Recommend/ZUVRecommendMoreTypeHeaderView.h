#pragma once
// The header of the recommend page's further categories: the caption
// "更多分类" centred between two thin lines.
#include <memory>

#include "UICollectionReusableView.h"
#include "UILabel.h"

class ZUVRecommendMoreTypeHeaderView : public UICollectionReusableView {
public:
    static constexpr double kHeightHeader = 45;

    static std::shared_ptr<ZUVRecommendMoreTypeHeaderView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    std::shared_ptr<UILabel> labelTop;
    UIViewPtr lineViewTopLeft;
    UIViewPtr lineViewTopRight;
};
