#pragma once
// One snatch number of a number grid, or the grid's "查看全部": a centred
// label on white, filling the cell.
#include <memory>

#include "Common/Base/ZUVBaseCollectionCell.h"
#include "UILabel.h"

class ZUVSnatchNumItemCell : public ZUVBaseCollectionCell {
public:
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    const std::shared_ptr<UILabel>& snatchNumLabel() const { return snatchNumLabel_; }

private:
    std::shared_ptr<UILabel> snatchNumLabel_;
};
