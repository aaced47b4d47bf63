#pragma once
// A page of the live carousel: one picture filling the cell.
#include <memory>

#include "UICollectionViewCell.h"
#include "UIImageView.h"

class UICollectionViewLoopCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "UICollectionViewLoopCell";

    static std::shared_ptr<UICollectionViewLoopCell> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    void layoutSubviews() override;

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }

private:
    std::shared_ptr<UIImageView> imageView_;
};
