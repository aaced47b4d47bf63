/*
 * Shows a person's round avatar with the nickname centred below it. initWithFrame() makes both
 * views, so it must have run before setSnatchUserInfo() fills them; layoutSubviews() then places
 * them from the current width.
 */
#include "UI/SnatchTreasure/ZUVDuobaoHomeHeader.h"

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIImage.h"
#include "UIImageView+ImageLoading.h"
#include "UI/SnatchTreasure/ZUVSnatchPicture.h"

std::shared_ptr<ZUVDuobaoHomeHeader> ZUVDuobaoHomeHeader::create(CGRect frame) {
    return createObject<ZUVDuobaoHomeHeader>([&](ZUVDuobaoHomeHeader& header) { return header.initWithFrame(frame); });
}

bool ZUVDuobaoHomeHeader::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor_Extend::colorWithRGBHex(kBackgroundColour));
    headIconView_ = UIImageView::create();
    headIconView_->setContentMode(UIViewContentModeScaleAspectFill);
    // Half the side as radius makes the square a circle, and clipsToBounds below cuts the picture
    // to it. The radius is set only here, so the frame in layoutSubviews() must keep the same
    // side.
    headIconView_->layer()->setCornerRadius(kAvatarSide / 2);
    headIconView_->layer()->setBorderWidth(1.5);
    headIconView_->layer()->setBorderColor(UIColor::whiteColor());
    headIconView_->setClipsToBounds(true);
    addSubview(headIconView_);
    nickLabel_ = UILabel::create();
    nickLabel_->setFont(MakeSystemFont(14));
    nickLabel_->setTextColor(UIColor::whiteColor());
    nickLabel_->setTextAlignment(NSTextAlignmentCenter);
    addSubview(nickLabel_);
    return true;
}

void ZUVDuobaoHomeHeader::setSnatchUserInfo(const std::shared_ptr<ZUVPrizeWinner>& person) {
    snatchUserInfo_ = person;
    // A null person is allowed: no picture address is passed and the nickname becomes empty, so
    // the previous name does not linger.
    UIImageView_ImageLoading::setImageWithURL(headIconView_, person ? ZUVSnatchPictureURL(person->head) : std::nullopt,
                                              UIImage::imageNamed(kPlaceholder));
    nickLabel_->setText(person ? person->nick : std::string());
    setNeedsLayout();
}

void ZUVDuobaoHomeHeader::layoutSubviews() {
    UIView::layoutSubviews();
    const double width = bounds().size.width;
    headIconView_->setFrame(CGRectMake((width - kAvatarSide) / 2, kAvatarTop, kAvatarSide, kAvatarSide));
    // Spans the full width, so the centred text lines up with the avatar, 6 points below it.
    nickLabel_->setFrame(CGRectMake(0, kAvatarTop + kAvatarSide + 6, width, 14));
}
