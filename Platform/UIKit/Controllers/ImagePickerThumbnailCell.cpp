/*
 * Gives a grid tile its three looks by changing the image view's picture, the colour behind it and
 * the broken flag together. A new tile and a reused one both start from the loading look.
 */
#include "ImagePickerThumbnailCell.h"

#include "UIColor.h"

namespace {
constexpr std::uint32_t kLoadingColor = 0xEFEFF4;
constexpr std::uint32_t kBrokenColor = 0x8E8E93;
}  // namespace

bool ImagePickerThumbnailCell::initWithFrame(CGRect frame) {
    if (!UICollectionViewCell::initWithFrame(frame)) return false;
    imageView_ = UIImageView::create(contentView()->bounds());
    imageView_->setContentMode(UIViewContentModeScaleAspectFill);
    // Aspect fill makes a picture that is not square overflow the tile, so the overflow is cut off
    // here.
    imageView_->setClipsToBounds(true);
    contentView()->addSubview(imageView_);
    showLoading();
    return true;
}

void ImagePickerThumbnailCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    imageView_->setFrame(contentView()->bounds());
}

void ImagePickerThumbnailCell::prepareForReuse() {
    UICollectionViewCell::prepareForReuse();
    // Drops the previous picture, so a recycled tile does not show it while its own is still being
    // decoded.
    showLoading();
}

void ImagePickerThumbnailCell::showLoading() {
    broken_ = false;
    imageView_->setImage(nullptr);
    contentView()->setBackgroundColor(UIColor::colorWithRGBValue(kLoadingColor));
}

void ImagePickerThumbnailCell::showPicture(const UIImagePtr& picture) {
    broken_ = false;
    imageView_->setImage(picture);
}

void ImagePickerThumbnailCell::showBroken() {
    broken_ = true;
    imageView_->setImage(nullptr);
    contentView()->setBackgroundColor(UIColor::colorWithRGBValue(kBrokenColor));
}
