/*
 * Builds one grid cell from a round avatar, a centred nickname and a dimming mark, and fills it
 * from a person record. The views are made once in initWithFrame and placed in layoutSubviews,
 * while setUserInfo and setCancelSelect change content and visibility. Since cells are reused,
 * both setters need calling each time a cell is handed out.
 */
#include "UI/SnatchTreasure/ZUVRewardObjectCell.h"

#include <algorithm>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIImage.h"
#include "UIImageView+ImageLoading.h"
#include "UI/SnatchTreasure/ZUVSnatchPicture.h"

bool ZUVRewardObjectCell::initWithFrame(CGRect frame) {
    if (!ZUVBaseCollectionCell::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::whiteColor());
    headIcon_ = UIImageView::create();
    headIcon_->setContentMode(UIViewContentModeScaleAspectFill);
    // Half of the 60 point side gives a radius of 30, a full circle; the picture is cut to it only
    // because clipping is on.
    headIcon_->layer()->setCornerRadius(kAvatarSide / 2);
    headIcon_->setClipsToBounds(true);
    contentView()->addSubview(headIcon_);

    nickLabel_ = UILabel::create();
    nickLabel_->setFont(MakeSystemFont(12));
    nickLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(0x666666));
    nickLabel_->setTextAlignment(NSTextAlignmentCenter);
    contentView()->addSubview(nickLabel_);

    selectView_ = UIView::create();
    selectView_->setBackgroundColor(UIColor::colorWithWhite(0, kMarkAlpha));
    selectView_->layer()->setCornerRadius(kAvatarSide / 2);
    selectView_->setClipsToBounds(true);
    // Starts hidden to agree with cancelSelect_, which starts as true.
    selectView_->setHidden(true);
    contentView()->addSubview(selectView_);
    selectIcon_ = UIImageView::create();
    selectIcon_->setImage(UIImage::imageNamed(kMarkImage));
    selectView_->addSubview(selectIcon_);
    return true;
}

void ZUVRewardObjectCell::layoutSubviews() {
    ZUVBaseCollectionCell::layoutSubviews();
    const double width = contentView()->bounds().size.width;
    const CGRect avatar = CGRectMake((width - kAvatarSide) / 2, kAvatarTop, kAvatarSide, kAvatarSide);
    headIcon_->setFrame(avatar);
    selectView_->setFrame(avatar);
    const CGSize mark = selectIcon_->image() ? selectIcon_->image()->size() : CGSizeZero;
    selectIcon_->setFrame(CGRectMake((kAvatarSide - mark.width) / 2, (kAvatarSide - mark.height) / 2, mark.width, mark.height));
    // The floor of zero keeps a cell narrower than the inset from asking for a negative width. A
    // cell 125 wide leaves 105 for the nickname.
    const double nickWidthLimit = std::max(0.0, width - kNickInset);
    CGSize nick = nickLabel_->sizeThatFits(CGSizeMake(nickWidthLimit, 1000));
    nick.width = std::min(nick.width, nickWidthLimit);
    nickLabel_->setFrame(CGRectMake((width - nick.width) / 2, CGRectGetMaxY(avatar) + kNickGap, nick.width, nick.height));
}

void ZUVRewardObjectCell::setUserInfo(const std::shared_ptr<ZUVPersonInfo>& userInfo) {
    userInfo_ = userInfo;
    // A null person passes no picture URL and an empty nickname, so a reused cell does not keep
    // the previous name.
    UIImageView_ImageLoading::setImageWithURL(headIcon_, userInfo ? ZUVSnatchPictureURL(userInfo->head) : std::nullopt,
                                              UIImage::imageNamed("placeholder_head"));
    nickLabel_->setText(userInfo ? userInfo->nick : std::string());
    // The nickname's frame is measured from its text, so new text needs a new layout.
    setNeedsLayout();
}

void ZUVRewardObjectCell::setCancelSelect(bool cancelSelect) {
    cancelSelect_ = cancelSelect;
    selectView_->setHidden(cancelSelect);
}
