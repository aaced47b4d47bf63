#pragma once
// The recommend page's topic cell: the caption "专题" with page dots to its
// right, over the two-a-page topic strip.
#include <memory>

#include "Common/Base/ZUVBaseCollectionCell.h"
#include "Common/Carousel/ZUVPageControl.h"
#include "UI/Home/Recommend/ZUVHorizontalView.h"
#include "UILabel.h"

class ZUVRecommendThemeCell : public ZUVBaseCollectionCell {
public:
    static constexpr double kCaptionHeight = 30;

    static std::shared_ptr<ZUVRecommendThemeCell> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // The strip's height: half the screen less 3 points, in the pictures'
    // 9:5 shape (worked in single precision).
    static double heightTheme();
    // The cell's height: the caption row and the strip.
    static double heightCell();

    std::shared_ptr<UILabel> labelTitle;
    std::shared_ptr<ZUVPageControl> pageControl;
    std::shared_ptr<ZUVHorizontalView> viewTheme;
};
