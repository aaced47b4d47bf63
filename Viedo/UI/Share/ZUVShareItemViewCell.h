#pragma once
// One item of the share panel: its picture, square and as wide as the cell,
// with the title centred 10 points below it, reaching 10 points beyond
// each side of the cell.
#include <memory>

#include "UICollectionViewCell.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVShareItemViewCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUVShareItemViewCell";
    static constexpr double kTitleGap = 10;
    static constexpr double kTitleOverhang = 10;
    static constexpr double kTitleHeight = 20;
    static constexpr double kFontSize = 14;

    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& labelDesc() const { return labelDesc_; }

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> labelDesc_;
};
