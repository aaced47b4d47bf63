#include "UI/Follow/ZUVNewestCollectionCell.h"

#include "Common/Cells/ZUVVideoCollectionCell.h"
#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSDate+Utilities.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVViedoInfo.h"

namespace {

double itemWidth() { return ZUVCommonDefine::changeWidth(150); }

}  // namespace

bool ZUVNewestCollectionCell::initWithFrame(CGRect frame) {
    if (!ZUVBaseCollectionCell::initWithFrame(frame)) return false;
    buildViews();
    return true;
}

void ZUVNewestCollectionCell::buildViews() {
    setBackgroundColor(UIColor::clearColor());
    auto content = contentView();

    imageViewVideo_ = UIImageView::create();
    imageViewVideo_->setContentMode(UIViewContentModeScaleAspectFill);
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

    labelNumberPlay_ = UILabel::create();
    labelNumberPlay_->setFont(MakeSystemFont(kCountFontSize));
    labelNumberPlay_->setTextColor(UIColor::whiteColor());
    imageViewVideo_->addSubview(labelNumberPlay_);
    labelNumberPlay_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(imageViewVideo_).offset(-5);
        make.bottom.equalTo(imageViewVideo_);
        make.height.equalTo(20);
        make.width.equalTo(0);
    });

    imageViewPlayNumber_ = UIImageView::create();
    imageViewPlayNumber_->setImage(UIImage::imageNamed("play_number"));
    imageViewVideo_->addSubview(imageViewPlayNumber_);
    imageViewPlayNumber_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(labelNumberPlay_->mas_left()).offset(-3);
        make.centerY.equalTo(labelNumberPlay_);
        make.size.equalTo(CGSizeMake(7, 8));
    });
    auto icon = imageViewPlayNumber_;
    imageViewMask_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.right | make.bottom).equalTo(imageViewVideo_);
        make.height.equalTo(36);
        make.left.equalTo(icon->mas_left()).offset(30).priority(500);
        make.left.greaterThanOrEqualTo(imageViewVideo_);
    });

    imageViewTodayUpdate_ = UIImageView::create();
    imageViewTodayUpdate_->setImage(UIImage::imageNamed("newest_todayupdate"));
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
        make.height.equalTo(0);
    });
}

double ZUVNewestCollectionCell::descriptionHeight(const std::string& text) {
    auto font = MakeSystemFont(kDescriptionFontSize);
    const double line = font->lineHeight();
    const double wrapped = NSString_Extension::sizeWithFont(text, font, itemWidth()).height;
    return wrapped > 1.5 * line ? 2 * line + kDescriptionLineSpacing + 1 : line;
}

void ZUVNewestCollectionCell::setDescText(const std::string& text) {
    const std::string shown = ZUVVideoCollectionCell::displayText(NSNull_m::replaceNull(text, ""));
    const double height = descriptionHeight(shown);
    labelDesc_->mas_updateConstraints([&](ConstraintMaker& make) { make.height.equalTo(height); });
    labelDesc_->setAttributedText(ZUVVideoCollectionCell::twoLineDescriptionText(shown));
}

void ZUVNewestCollectionCell::setInfo(const NSObjectPtr& object) {
    auto info = std::dynamic_pointer_cast<ZUVViedoInfo>(object);
    if (!info) return;
    info_ = info;
    UIImageView_RetryLoad::loadImageWithURL_RetryShownAt(
        imageViewVideo_, NSURL_Encode::URLWithEncodeString(info->imgUrl), CGSizeMake(itemWidth(), itemWidth()),
        UIImage::imageNamed("placeholder_viedo"));
    imageViewPlay_->setImage(UIImage::imageNamed(info->price != 0 ? "icon_pivrabi_recommend" : "newest_cellplay"));

    const std::string count = ZUVCommonDefine::stringForPlayCountSimple(info->playCount);
    labelNumberPlay_->setText(count);
    const double countWidth = NSString_Extension::sizeWithFont(count, MakeSystemFont(kCountFontSize)).width + 1;
    labelNumberPlay_->mas_updateConstraints([&](ConstraintMaker& make) { make.width.equalTo(countWidth); });

    const bool today = info->time() && NSDate_Utilities::isEqualToDateIgnoringTime(
                                           NSDate::dateWithTimeIntervalSince1970(ZUVLoginToken::getServeTime()),
                                           info->time());
    imageViewTodayUpdate_->setHidden(!today);
    setDescText(info->showDescription());
    setNeedsLayout();
}
