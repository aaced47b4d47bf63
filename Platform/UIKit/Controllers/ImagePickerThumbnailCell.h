#pragma once
// A tile of the image picker's grid: the picture filling the square, or a
// light tile while it is decoded, or a grey one when it cannot be.
#include <memory>

#include "UICollectionViewCell.h"
#include "UIImage.h"
#include "UIImageView.h"

class ImagePickerThumbnailCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ImagePickerThumbnailCell";

    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;
    void prepareForReuse() override;

    void showLoading();
    void showPicture(const UIImagePtr& picture);
    void showBroken();
    bool isBroken() const { return broken_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }

private:
    std::shared_ptr<UIImageView> imageView_;
    bool broken_ = false;
};
