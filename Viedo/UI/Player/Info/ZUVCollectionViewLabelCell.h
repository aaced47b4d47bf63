#pragma once
// One tag chip: the tag's text centred on a grey rounded ground.
#include <memory>

#include "UICollectionViewCell.h"
#include "UILabel.h"

class ZUVCollectionViewLabelCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUVCollectionViewLabelCell";
    static constexpr double kFontSize = 14;

    bool initWithFrame(CGRect frame) override;

    const std::shared_ptr<UILabel>& label() const { return label_; }

private:
    std::shared_ptr<UILabel> label_;
};
