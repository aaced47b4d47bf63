#pragma once
// The footer of a recommend category section without a promoted item: one
// hairline across the middle, which the page hides under the last section.
#include <memory>

#include "UICollectionReusableView.h"

class ZUVRecommendAdThemeFootHolderView : public UICollectionReusableView {
public:
    static constexpr double kHeightFoot = 1;

    static std::shared_ptr<ZUVRecommendAdThemeFootHolderView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    UIViewPtr lineView;
};
