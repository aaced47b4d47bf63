#pragma once
// One dot of a page-dot strip: the base view filling the cell is the dot.
#include <memory>

#include "UICollectionViewCell.h"

class ZUVPageControlCell : public UICollectionViewCell {
public:
    static std::shared_ptr<ZUVPageControlCell> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    const UIViewPtr& baseView() const { return baseView_; }
    void setBaseView(const UIViewPtr& view) { baseView_ = view; }

private:
    UIViewPtr baseView_;
};
