/*
 * Lays out one related-video card and fills it from a video record. The views and constraints are
 * made once at initialisation, and setInfo() then changes just the images, texts, badge and
 * description height, so one card can be reused for many videos. The text is measured at the width
 * the strip gives its cards, not at the card's current bounds, so it doesn't depend on layout
 * having run.
 */
#include "UI/Player/ZUVPlayRelatedRecommendCollectionCell.h"

#include <string>

#include "Common/Cells/ZUVPlayCountBadge.h"
#include "Common/Cells/ZUVVideoCollectionCell.h"
#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UI/Player/ZUVPlayRelatedRecommendCell.h"

namespace {
// Used for the label's side constraints and again in setInfo() for the measuring width; the two
// must agree or the text wraps differently from its measured height.
constexpr double kDescriptionInset = 5;
}  // namespace

std::shared_ptr<ZUVPlayRelatedRecommendCollectionCell> ZUVPlayRelatedRecommendCollectionCell::create(CGRect frame) {
    return createObject<ZUVPlayRelatedRecommendCollectionCell>(
        [&](ZUVPlayRelatedRecommendCollectionCell& cell) { return cell.initWithFrame(frame); });
}

bool ZUVPlayRelatedRecommendCollectionCell::initWithFrame(CGRect frame) {
    if (!ZUVBaseCollectionCell::initWithFrame(frame)) return false;
    buildViews();
    return true;
}

void ZUVPlayRelatedRecommendCollectionCell::buildViews() {
    setBackgroundColor(UIColor::whiteColor());
    box_ = UIView::create();
    box_->setBackgroundColor(UIColor::whiteColor());
    box_->layer()->setCornerRadius(2.5);
    box_->setClipsToBounds(true);
    contentView()->addSubview(box_);
    box_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(contentView()); });

    imageViewVideo_ = UIImageView::create();
    imageViewVideo_->setContentMode(UIViewContentModeScaleAspectFill);
    imageViewVideo_->setClipsToBounds(true);
    // The placeholder stands in until setInfo() starts loading a cover.
    imageViewVideo_->setImage(UIImage::imageNamed("placeholder_viedo"));
    box_->addSubview(imageViewVideo_);
    imageViewVideo_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.top | make.right).equalTo(box_);
        // Tying the height to the width keeps the cover square at whatever width the card gets.
        make.height.equalTo(imageViewVideo_->mas_width());
    });

    imageViewPivraBi_ = UIImageView::create();
    imageViewPivraBi_->setImage(UIImage::imageNamed("icon_pivrabi"));
    imageViewPivraBi_->setContentMode(UIViewContentModeScaleAspectFill);
    imageViewPivraBi_->setHidden(true);
    box_->addSubview(imageViewPivraBi_);
    imageViewPivraBi_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(imageViewVideo_).offset(2.5);
        make.top.equalTo(imageViewVideo_).offset(2.5);
        make.size.equalTo(CGSizeMake(20, 20));
    });

    imageViewMask_ = UIImageView::create();
    imageViewMask_->setImage(UIImage::imageNamed("play_number_mask"));
    // Added after the cover and before the play count, so the mask darkens or tints nothing but
    // the cover and the coin badge beneath it.
    box_->addSubview(imageViewMask_);
    imageViewMask_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.bottom).equalTo(imageViewVideo_);
        make.height.equalTo(36);
    });

    auto badge = ZUVPlayCountBadge::addTo(box_, imageViewVideo_);
    labelNumberPlay_ = badge.count;
    imageViewPlayNumber_ = badge.icon;

    labelDesc_ = UILabel::create();
    labelDesc_->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    labelDesc_->setBackgroundColor(UIColor::clearColor());
    labelDesc_->setNumberOfLines(2);
    box_->addSubview(labelDesc_);
    labelDesc_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(box_).offset(kDescriptionInset);
        make.right.equalTo(box_).offset(-kDescriptionInset);
        make.top.equalTo(imageViewVideo_->mas_bottom()).offset(10);
        // Zero until a video is set. The constraint has to exist here because setInfo() updates
        // its constant instead of adding a second height.
        make.height.equalTo(0);
    });
}

double ZUVPlayRelatedRecommendCollectionCell::descriptionHeight(const std::string& text, double width) {
    return ZUVVideoCollectionCell::twoLineDescriptionHeightAt(text, width);
}

void ZUVPlayRelatedRecommendCollectionCell::setInfo(const NSObjectPtr& object) {
    auto info = std::dynamic_pointer_cast<ZUVViedoInfo>(object);
    if (!info) return;
    // Reached for a video record alone; for null or another type the card keeps showing the video
    // it had.
    info_ = info;

    UIImageView_RetryLoad::loadImageWithURL_Retry(imageViewVideo_, NSURL_Encode::URLWithEncodeString(info->imgUrl),
                                                  UIImage::imageNamed("placeholder_viedo"));
    // Shown for a video still to be paid and for one already bought.
    imageViewPivraBi_->setHidden(info->price == 0);

    std::string text = ZUVVideoCollectionCell::displayText(NSNull_m::replaceNull(info->showDescription(), ""));
    labelDesc_->setAttributedText(ZUVVideoCollectionCell::twoLineDescriptionText(text));
    // The text width is the card width less both insets: a 150-point card measures at 150 - 2 * 5
    // = 140.
    double height = descriptionHeight(text, ZUVPlayRelatedRecommendCell::itemWidth() - 2 * kDescriptionInset);
    labelDesc_->mas_updateConstraints([&](ConstraintMaker& make) { make.height.equalTo(height); });

    ZUVPlayCountBadge::setPlayCount(*labelNumberPlay_, info->playCount);
    setNeedsLayout();
}
