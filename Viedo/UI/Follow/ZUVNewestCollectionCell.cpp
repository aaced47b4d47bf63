/*
 * Builds the cell's views once, with their constraints, and refills them for each video. setInfo
 * is the way in for data; it ends in setDescText, which resizes the description label by updating
 * the height constraint made in buildViews. Cover size and text height both rest on itemWidth(),
 * not on the laid-out frame, so the height of a description can be worked out without a cell.
 */
#include "UI/Follow/ZUVNewestCollectionCell.h"

#include "Common/Cells/ZUVPlayCountBadge.h"
#include "Common/Cells/ZUVVideoCollectionCell.h"
#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/NSDate+Utilities.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVViedoInfo.h"

namespace {

double itemWidth() { return ZUVCommonDefine::changeWidth(150); }

}  // namespace

bool ZUVNewestCollectionCell::initWithFrame(CGRect frame) {
    // The subviews are added only when the base class has set itself up; a failure there is passed
    // on with nothing built.
    if (!ZUVBaseCollectionCell::initWithFrame(frame)) return false;
    buildViews();
    return true;
}

void ZUVNewestCollectionCell::buildViews() {
    setBackgroundColor(UIColor::clearColor());
    auto content = contentView();

    imageViewVideo_ = UIImageView::create();
    imageViewVideo_->setContentMode(UIViewContentModeScaleAspectFill);
    // An aspect-fill picture that is not square reaches past the view's edges; without clipping it
    // would spill over, and the rounded corners would not show.
    imageViewVideo_->setClipsToBounds(true);
    imageViewVideo_->layer()->setCornerRadius(2.5);
    imageViewVideo_->setImage(UIImage::imageNamed("placeholder_viedo"));
    content->addSubview(imageViewVideo_);
    imageViewVideo_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.top | make.right).equalTo(content);
        make.height.equalTo(imageViewVideo_->mas_width());
    });

    imageViewPlay_ = UIImageView::create();
    imageViewPlay_->setImage(UIImage::imageNamed("newest_cellplay"));
    content->addSubview(imageViewPlay_);
    imageViewPlay_->mas_makeConstraints([&](ConstraintMaker& make) { make.center.equalTo(imageViewVideo_); });

    // The shade goes under the count and its icon.
    imageViewMask_ = UIImageView::create();
    imageViewMask_->setImage(UIImage::imageNamed("play_number_mask"));
    imageViewVideo_->addSubview(imageViewMask_);

    auto badge = ZUVPlayCountBadge::addTo(imageViewVideo_, imageViewVideo_);
    labelNumberPlay_ = badge.count;
    imageViewPlayNumber_ = badge.icon;
    auto icon = imageViewPlayNumber_;
    imageViewMask_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.right | make.bottom).equalTo(imageViewVideo_);
        make.height.equalTo(36);
        // Priority 500 lets this rule give way to the required one below, so the shade never
        // passes the cover's left edge. With the icon's left at -40 it asks for -10 and gets 0.
        make.left.equalTo(icon->mas_left()).offset(30).priority(500);
        make.left.greaterThanOrEqualTo(imageViewVideo_);
    });

    imageViewTodayUpdate_ = UIImageView::create();
    imageViewTodayUpdate_->setImage(UIImage::imageNamed("newest_todayupdate"));
    // Hidden until setInfo finds that the video is from today.
    imageViewTodayUpdate_->setHidden(true);
    content->addSubview(imageViewTodayUpdate_);
    imageViewTodayUpdate_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content);
        make.top.equalTo(content).offset(2.5);
        make.size.equalTo(CGSizeMake(44, 14));
    });

    labelDesc_ = UILabel::create();
    labelDesc_->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    labelDesc_->setBackgroundColor(UIColor::clearColor());
    labelDesc_->setNumberOfLines(2);
    content->addSubview(labelDesc_);
    labelDesc_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(content);
        make.top.equalTo(imageViewVideo_->mas_bottom()).offset(kDescriptionGap);
        // A starting height for setDescText to update; until a description is set the label takes
        // no room.
        make.height.equalTo(0);
    });
}

double ZUVNewestCollectionCell::descriptionHeight(const std::string& text) {
    return ZUVVideoCollectionCell::twoLineDescriptionHeightAt(text, itemWidth());
}

void ZUVNewestCollectionCell::setDescText(const std::string& text) {
    // The height is measured on this cleaned text, the same string the label then shows, so the
    // two cannot disagree.
    const std::string shown = ZUVVideoCollectionCell::displayText(NSNull_m::replaceNull(text, ""));
    const double height = descriptionHeight(shown);
    labelDesc_->mas_updateConstraints([&](ConstraintMaker& make) { make.height.equalTo(height); });
    labelDesc_->setAttributedText(ZUVVideoCollectionCell::twoLineDescriptionText(shown));
}

void ZUVNewestCollectionCell::setInfo(const NSObjectPtr& object) {
    // The cast gives null for another type as well as for null, and the cell then keeps the video
    // it was showing.
    auto info = std::dynamic_pointer_cast<ZUVViedoInfo>(object);
    if (!info) return;
    info_ = info;
    UIImageView_RetryLoad::loadImageWithURL_RetryShownAt(
        imageViewVideo_, NSURL_Encode::URLWithEncodeString(info->imgUrl), CGSizeMake(itemWidth(), itemWidth()),
        UIImage::imageNamed("placeholder_viedo"));
    imageViewPlay_->setImage(UIImage::imageNamed(info->price != 0 ? "icon_pivrabi_recommend" : "newest_cellplay"));

    ZUVPlayCountBadge::setPlayCount(*labelNumberPlay_, info->playCount);

    // Whole calendar days are compared, not 24 hours: at 23:50 a video from 00:10 that day counts,
    // while at 00:10 one from 23:50 the evening before does not. A video without a time is never
    // marked.
    const bool today = info->time() && NSDate_Utilities::isEqualToDateIgnoringTime(
                                           NSDate::dateWithTimeIntervalSince1970(ZUVLoginToken::getServeTime()),
                                           info->time());
    // Set both ways, because a reused cell may still show the mark of its last video.
    imageViewTodayUpdate_->setHidden(!today);
    setDescText(info->showDescription());
    setNeedsLayout();
}
