/*
 * Turns one reward into four views standing in a row, with the widths of the two texts limited so
 * the row fits the cell. initWithFrame builds the views once, setRewardInfo fills them and works
 * out the two width limits, and layoutSubviews places them from left to right with those limits.
 * The limits are the state the last two share, so a cell needs its width before it is filled.
 */
#include "UI/Reward/ZUVRewardTopSingleCell.h"

#include <algorithm>
#include <optional>
#include <string>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "NSURL.h"
#include "UI/Reward/Model/ZUVRewardInfo.h"
#include "UI/Reward/Model/ZUVRewardPersonInfo.h"
#include "UIColor.h"
#include "UIImageView+ImageLoading.h"

namespace {

// Pictures come from the web only.
std::optional<NSURL> webPictureURL(const std::string& text) {
    // Text that does not parse and an address of another scheme, such as a file one, both end as
    // no URL, so callers have one case to handle.
    auto url = NSURL::URLWithString(text);
    if (!url || !(url->isHTTP() || url->isHTTPS())) return std::nullopt;
    return url;
}

std::shared_ptr<UIImageView> roundPicture(UIViewContentMode mode) {
    auto view = UIImageView::create();
    // Half of the 30 point side gives 15, a full circle for the square avatar. The gift picture is
    // 68 by 31, so the same radius rounds its ends instead.
    view->layer()->setCornerRadius(ZUVRewardTopSingleCell::kIconSide / 2);
    view->setClipsToBounds(true);
    view->setContentMode(mode);
    return view;
}

}  // namespace

bool ZUVRewardTopSingleCell::initWithFrame(CGRect frame) {
    if (!ZUVBaseCollectionCell::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::whiteColor());
    contentView()->setBackgroundColor(UIColor::whiteColor());
    userIcon_ = roundPicture(UIViewContentModeScaleAspectFill);
    userNameLabel_ = UILabel::create();
    userNameLabel_->setFont(MakeSystemFont(kFontSize));
    userNameLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(0x6393C8));
    giftDesLabel_ = UILabel::create();
    giftDesLabel_->setFont(MakeSystemFont(kFontSize));
    giftDesLabel_->setTextColor(UIColor::blackColor());
    giftPicView_ = roundPicture(UIViewContentModeScaleAspectFit);
    for (const UIViewPtr& view : {UIViewPtr(userIcon_), UIViewPtr(userNameLabel_), UIViewPtr(giftDesLabel_),
                                  UIViewPtr(giftPicView_)})
        contentView()->addSubview(view);
    return true;
}

// A null info, or one without a person, empties both texts and passes no picture URL, so a reused
// cell keeps nothing of the reward it showed before.
void ZUVRewardTopSingleCell::setRewardInfo(const std::shared_ptr<ZUVRewardInfo>& info) {
    rewardInfo_ = info;
    const auto person = info ? info->rewardPersonInfo : nullptr;
    const std::string nick = person ? person->nick : std::string();
    // The avatar with its gap, and the gift picture, always keep their room.
    const double width = bounds().size.width;
    // 10 + 30 + 5 + 68 = 113 points are taken before any text. In a cell 255 wide that leaves 142:
    // a nickname measuring 100 gets 100 and the gift text 42, while one measuring 200 is held to
    // 142 and the gift text gets 0. The max with 0 keeps a cell narrower than 113 from giving
    // negative widths.
    const double fixed = kLeftInset + kIconSide + kNameGap + gifrImage_width;
    const double nickWidth = NSString_Extension::sizeWithFont(nick, MakeSystemFont(kFontSize)).width;
    nameMaxWidth_ = std::max(0.0, std::min(width - fixed, nickWidth));
    giftDesMaxWidth_ = std::max(0.0, width - fixed - nameMaxWidth_);

    userNameLabel_->setText(nick);
    giftDesLabel_->setText(person ? person->giftDes : std::string());
    UIImageView_ImageLoading::setImageWithURL(userIcon_, person ? webPictureURL(person->head) : std::nullopt);
    UIImageView_ImageLoading::setImageWithURL(giftPicView_, person ? webPictureURL(person->giftImg) : std::nullopt);
    // The limits may have changed with the texts, and the frames follow them only in
    // layoutSubviews.
    setNeedsLayout();
}

void ZUVRewardTopSingleCell::layoutSubviews() {
    ZUVBaseCollectionCell::layoutSubviews();
    const double height = contentView()->bounds().size.height;
    userIcon_->setFrame(CGRectMake(kLeftInset, (height - kIconSide) / 2, kIconSide, kIconSide));
    // Each x from here on is the right edge of the view before it, so the frames have to be set in
    // this order. With an empty nickname the gift text starts at 45, right after the avatar's gap.
    const double nameX = CGRectGetMaxX(userIcon_->frame()) + kNameGap;
    const CGSize name = userNameLabel_->sizeThatFits(CGSizeMake(nameMaxWidth_, height));
    // The fitted size can come out wider than the limit, so it is capped again; otherwise the gift
    // text and picture would be pushed to the right.
    userNameLabel_->setFrame(CGRectMake(nameX, (height - name.height) / 2, std::min(name.width, nameMaxWidth_), name.height));
    const CGSize gift = giftDesLabel_->sizeThatFits(CGSizeMake(giftDesMaxWidth_, height));
    giftDesLabel_->setFrame(CGRectMake(CGRectGetMaxX(userNameLabel_->frame()), (height - gift.height) / 2,
                                       std::min(gift.width, giftDesMaxWidth_), gift.height));
    giftPicView_->setFrame(CGRectMake(CGRectGetMaxX(giftDesLabel_->frame()), (height - kGiftPictureHeight) / 2,
                                      gifrImage_width, kGiftPictureHeight));
}
