/*
 * Adds a round avatar and a badge to the general settings row, whose base initialiser has to run
 * first because it builds the value and arrow.
 */
#include "UI/PersonalCenter/Views/ZUVUserIconCell.h"

#include "ConstraintMaker.h"
#include "UIImage.h"

namespace {

constexpr double kUserIconSide = 60;
constexpr double kUserIconLeft = 15;
constexpr double kUserVipSide = 18;

}  // namespace

bool ZUVUserIconCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVSettingBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    const auto& content = contentView();

    headerImageView_ = UIImageView::create();
    headerImageView_->setContentMode(UIViewContentModeScaleAspectFill);
    // Half of 60 is a radius of 30, which makes the square a circle. Clipping is needed as well,
    // since an aspect-fill picture can spill past the bounds.
    headerImageView_->layer()->setCornerRadius(kUserIconSide / 2);
    headerImageView_->setClipsToBounds(true);
    content->addSubview(headerImageView_);
    headerImageView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(kUserIconLeft);
        make.centerY.equalTo(content);
        make.size.equalTo(CGSizeMake(kUserIconSide, kUserIconSide));
    });

    imageViewVip_ = UIImageView::create();
    imageViewVip_->setImage(UIImage::imageNamed("user_vip"));
    imageViewVip_->setHidden(true);
    // The badge is a sibling added after the avatar, so it draws on top. Inside the avatar, the
    // circular clipping would cut it off at the corner.
    content->addSubview(imageViewVip_);
    imageViewVip_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(headerImageView_->mas_right());
        make.bottom.equalTo(headerImageView_->mas_bottom());
        make.size.equalTo(CGSizeMake(kUserVipSide, kUserVipSide));
    });
    return true;
}
