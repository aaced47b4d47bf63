/*
 * Draws one video of the album grid and switches between a full-size and an inset layout.
 * initWithFrame builds the views without frames; applySelection is the one place that sets them,
 * reached from both setSelected and layoutSubviews. setAsset changes content only, so it can run
 * before or after layout.
 */
#include "ZUVAlbumVideoCollectionViewCell.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIFont.h"

bool ZUVAlbumVideoCollectionViewCell::initWithFrame(CGRect frame) {
    if (!UICollectionViewCell::initWithFrame(frame)) return false;
    const UIViewPtr content = contentView();

    // Aspect fill lets a picture of another shape overflow its view, hence the clipping.
    auto image = UIImageView::create();
    image->setContentMode(UIViewContentModeScaleAspectFill);
    image->setClipsToBounds(true);
    content->addSubview(image);
    imageView_ = image;

    // Added after the image so that it lies on top. The time label is the strip's child, so its
    // frame is in the strip's coordinates.
    auto strip = UIView::create();
    strip->setBackgroundColor(UIColor::colorWithPatternImage(UIImage::imageNamed("videoDurationShadow")));
    content->addSubview(strip);
    container_ = strip;

    auto time = UILabel::create();
    time->setTextAlignment(NSTextAlignmentRight);
    time->setTextColor(UIColor::whiteColor());
    time->setFont(UIFont::systemFontOfSize(12));
    strip->addSubview(time);
    timeLabel_ = time;

    auto selected = UIView::create();
    selected->setBackgroundColor(UIColor_Extend::colorWithHexString("e6453c"));
    setSelectedBackgroundView(selected);
    return true;
}

// A null entity leaves no image and the text "00:00", so a reused cell shows nothing of its former
// video.
void ZUVAlbumVideoCollectionViewCell::setAsset(const ZUVVideoAssetEntityPtr& entity) {
    if (auto image = imageView()) image->setImage(entity ? entity->image : nullptr);
    if (auto time = timeLabel()) time->setText(durationText(entity ? entity->duration : 0));
}

// Both parts are cut, not rounded: 125.9 gives 2 minutes and 5 seconds, "02:05". There is no hours
// part, so 3725 gives "62:05".
std::string ZUVAlbumVideoCollectionViewCell::durationText(double seconds) {
    const auto minutes = static_cast<std::int64_t>(seconds / 60);
    const auto rest = static_cast<std::int64_t>(seconds - 60.0 * static_cast<double>(minutes));
    char text[48];
    std::snprintf(text, sizeof text, "%02" PRId64 ":%02" PRId64, minutes, rest);
    return text;
}

void ZUVAlbumVideoCollectionViewCell::setSelected(bool selected) {
    UICollectionViewCell::setSelected(selected);
    applySelection();
}

void ZUVAlbumVideoCollectionViewCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    applySelection();
}

// For a 100 by 100 cell, selection moves the image from (0, 0, 100, 100) to (2, 2, 96, 96) and the
// strip's top from 82.5 to 80.5. The label ends 5 points short of the strip's right and bottom
// edges, 91 wide when selected.
void ZUVAlbumVideoCollectionViewCell::applySelection() {
    const CGSize size = bounds().size;
    const double inset = isSelected() ? kFrameWidth : 0;
    const double width = size.width - 2 * inset;
    if (auto image = imageView()) image->setFrame(CGRectMake(inset, inset, width, size.height - 2 * inset));
    if (auto strip = container()) strip->setFrame(CGRectMake(inset, size.height - inset - kStripHeight, width, kStripHeight));
    if (auto time = timeLabel()) time->setFrame(CGRectMake(0, 0, width - 5, kStripHeight - 5));
}
