/*
 * Adds a video's cover, duration and title to the record row its base class provides.
 * initWithStyle nests the shade and the duration in the cover, and setRecordModel refills them
 * with the title. layoutSubviews works downwards from the cover's top: the title's measured height
 * decides where the base class puts the reward and time.
 */
#include "UI/Reward/ZUVRewardVideoRecordCell.h"

#include <algorithm>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UIImage.h"
#include "UIImageView+ImageLoading.h"
#include "UI/SnatchTreasure/ZUVSnatchPicture.h"

namespace {

// Distances of the duration text from the cover's sides and from its foot.
constexpr double kTimeInset = 5;
constexpr double kTimeBottom = 3;

}  // namespace

// A record without a video gives an empty title. Being static, this needs no cell and can be asked
// about a record alone.
std::string ZUVRewardVideoRecordCell::titleOf(const ZUVRewardRecordModel& record) {
    if (!record.video) return {};
    return NSNull_m::isNull(record.video->descriptionOP) ? record.video->des : record.video->descriptionOP;
}

bool ZUVRewardVideoRecordCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVRewardRecordBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    coverImageView_ = UIImageView::create();
    coverImageView_->setContentMode(UIViewContentModeScaleAspectFill);
    coverImageView_->setClipsToBounds(true);
    contentView()->addSubview(coverImageView_);
    shadeImageView_ = UIImageView::create();
    shadeImageView_->setImage(UIImage::imageNamed(kShadeImage));
    // Added before the duration label, since later subviews are drawn on top and the shade would
    // otherwise cover the text.
    coverImageView_->addSubview(shadeImageView_);
    videoTimeLabel_ = UILabel::create();
    videoTimeLabel_->setFont(MakeSystemFont(12));
    videoTimeLabel_->setTextColor(UIColor::whiteColor());
    coverImageView_->addSubview(videoTimeLabel_);
    titleLabel_ = UILabel::create();
    titleLabel_->setFont(MakeSystemFont(16));
    titleLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(kTitleColour));
    titleLabel_->setNumberOfLines(2);
    contentView()->addSubview(titleLabel_);
    return true;
}

void ZUVRewardVideoRecordCell::setRecordModel(const std::shared_ptr<ZUVRewardRecordModel>& record) {
    ZUVRewardRecordBaseCell::setRecordModel(record);
    // The conditional makes a temporary pointer; binding it to a const reference keeps it alive to
    // the end of the method.
    const auto& video = record ? record->video : nullptr;
    UIImageView_ImageLoading::setImageWithURL(coverImageView_, video ? ZUVSnatchPictureURL(video->imgUrl) : std::nullopt,
                                              nullptr);
    // Without a video the label shows the text for a duration of 0.
    videoTimeLabel_->setText(ZUVCommonDefine::stringForTimeShow(video ? video->timelen : 0));
    titleLabel_->setText(record ? titleOf(*record) : std::string());
}

void ZUVRewardVideoRecordCell::layoutSubviews() {
    ZUVRewardRecordBaseCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    // In a content view 124 high the cover starts at (124 - 84) / 2 = 20, and the title shares
    // that top.
    const double coverTop = (size.height - kCoverHeight) / 2;
    const double coverWidth = pictureWidth();
    coverImageView_->setFrame(CGRectMake(kMargin, coverTop, coverWidth, kCoverHeight));
    // Given in the cover's own coordinates: 84 - 36 = 48 from its top. The width is fixed, and the
    // cover's clipping cuts what goes past its edge.
    shadeImageView_->setFrame(CGRectMake(0, kCoverHeight - kShadeHeight, kShadeWidth, kShadeHeight));
    const double timeHeight = videoTimeLabel_->font()->lineHeight();
    videoTimeLabel_->setFrame(CGRectMake(kTimeInset, kCoverHeight - kTimeBottom - timeHeight,
                                         std::max(0.0, coverWidth - 2 * kTimeInset), timeHeight));
    const double left = textLeft();
    const double width = std::max(0.0, size.width - left - kMargin);
    // The height of 1000 lets the text measure freely; the result is then held to two lines.
    const double titleHeight = std::min(titleLabel_->sizeThatFits(CGSizeMake(width, 1000)).height,
                                        titleLabel_->font()->lineHeight() * 2);
    titleLabel_->setFrame(CGRectMake(left, coverTop, width, titleHeight));
    // A short title pulls the reward line up. With the cover at 20 and a title 20 high, the reward
    // starts at 20 + 20 + 18.5 = 58.5.
    layoutRewardAndTime(coverTop + titleHeight + kRewardGap);
}
