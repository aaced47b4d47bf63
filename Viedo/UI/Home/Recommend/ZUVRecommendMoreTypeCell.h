#pragma once
// One tile of the recommend page's further categories: a framed label with
// a category's name. Tiles sit four to a row, 40 points high.
#include <memory>

#include "Common/Base/ZUVBaseCollectionCell.h"
#include "UILabel.h"

class ZUVRecommendMoreTypeCell : public ZUVBaseCollectionCell {
public:
    static constexpr double kHeightCell = 40;

    static std::shared_ptr<ZUVRecommendMoreTypeCell> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // A quarter of the screen's width after 30 points of margins and gaps.
    static double widthCell();

    std::shared_ptr<UILabel> labelDesc;
};
