/*
 * Adds the avatar and nickname of a rewarded person to the record row its base class provides. The
 * views are made once in initWithStyle and refilled by setRecordModel. layoutSubviews centres the
 * reward line first, hangs the nickname above it, and hands the same top to the base class for the
 * reward and time.
 */
#include "UI/Reward/ZUVRewardUserRecordCell.h"

#include <algorithm>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIImageView+ImageLoading.h"
#include "UI/SnatchTreasure/ZUVSnatchPicture.h"

bool ZUVRewardUserRecordCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVRewardRecordBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    avatarFrameView_ = UIView::create();
    // The avatar sits inside this box, so in a box narrower than 60 points it is cut equally on
    // both sides and does not run into the text.
    avatarFrameView_->setClipsToBounds(true);
    contentView()->addSubview(avatarFrameView_);
    headIconView_ = UIImageView::create();
    headIconView_->setContentMode(UIViewContentModeScaleAspectFill);
    headIconView_->layer()->setCornerRadius(kHeadSide / 2);
    headIconView_->setClipsToBounds(true);
    avatarFrameView_->addSubview(headIconView_);
    nickLabel_ = UILabel::create();
    nickLabel_->setFont(MakeSystemFont(16));
    nickLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(kTitleColour));
    contentView()->addSubview(nickLabel_);
    return true;
}

void ZUVRewardUserRecordCell::setRecordModel(const std::shared_ptr<ZUVRewardRecordModel>& record) {
    ZUVRewardRecordBaseCell::setRecordModel(record);
    // A null record passes no URL and an empty name, which clears what a reused row showed.
    UIImageView_ImageLoading::setImageWithURL(headIconView_, record ? ZUVSnatchPictureURL(record->head) : std::nullopt,
                                              nullptr);
    nickLabel_->setText(record ? record->nick : std::string());
}

void ZUVRewardUserRecordCell::layoutSubviews() {
    ZUVRewardRecordBaseCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    const double boxWidth = pictureWidth();
    // In a content view 100 high the box starts at (100 - 60) / 2 = 20.
    avatarFrameView_->setFrame(CGRectMake(kMargin, (size.height - kHeadSide) / 2, boxWidth, kHeadSide));
    headIconView_->setFrame(CGRectMake((boxWidth - kHeadSide) / 2, 0, kHeadSide, kHeadSide));
    const double rewardTop = (size.height - rewardHeight()) / 2;
    const double left = textLeft();
    // Measured upwards from the reward line, so a taller reward line moves the nickname up with
    // it. The width stops at 0 when the row is too narrow.
    nickLabel_->setFrame(CGRectMake(left, rewardTop - kTimeGap - kNickHeight,
                                    std::max(0.0, size.width - left - kMargin), kNickHeight));
    layoutRewardAndTime(rewardTop);
}
