/*
 * Builds and drives the corner badge of a live card from views with fixed frames. addTo creates
 * the views on the given content view, puts them in the not-followed, on-air state and returns a
 * struct of shared pointers to them. The setters only change those views, so copies of the struct
 * drive the same badge. The follow part has two overlapping forms, and setFollowed keeps exactly
 * one of them unhidden.
 */
#include "UI/Live/Views/ZUVLiveFollowBadge.h"

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UI/Live/Model/ZUVLiveInfo.h"
#include "UIImage.h"

namespace {
constexpr double kWidth = 73;
constexpr double kHeight = 20;
constexpr double kLiveWidth = 35;
constexpr double kIconWidth = 12;
}  // namespace

ZUVLiveFollowBadge ZUVLiveFollowBadge::addTo(const UIViewPtr& contentView) {
    ZUVLiveFollowBadge badge;
    badge.background = UIView::create(CGRectMake(5, 5, kWidth, kHeight));
    badge.background->setBackgroundColor(UIColor::colorWithWhite(1, 0.9));
    badge.background->layer()->setCornerRadius(2.5);
    badge.background->setClipsToBounds(true);
    contentView->addSubview(badge.background);

    badge.labelLive = UILabel::create(CGRectMake(0, 0, kLiveWidth, kHeight));
    badge.labelLive->setFont(MakeSystemFont(12));
    badge.labelLive->setTextColor(UIColor::whiteColor());
    badge.labelLive->setTextAlignment(NSTextAlignmentCenter);
    badge.background->addSubview(badge.labelLive);

    badge.imageViewFollow = UIImageView::create(CGRectMake(kLiveWidth, 0, kIconWidth, kHeight));
    badge.imageViewFollow->setImage(UIImage::imageNamed("live_follow"));
    badge.imageViewFollow->setContentMode(UIViewContentModeRight);
    badge.background->addSubview(badge.imageViewFollow);

    // The label starts at 35 + 12 + 2 = 49 and runs to 84, but the 73-point background clips it,
    // which leaves 24 points for the text.
    badge.labelFollow = UILabel::create(CGRectMake(kLiveWidth + kIconWidth + 2, 0, 35, kHeight));
    badge.labelFollow->setFont(MakeSystemFont(10));
    badge.labelFollow->setTextColor(UIColor_Extend::colorWithRGBHex(kLiveColour));
    badge.labelFollow->setText(kFollowText);
    badge.background->addSubview(badge.labelFollow);

    badge.labelHasFollow = UILabel::create(CGRectMake(kLiveWidth, 0, kWidth - kLiveWidth, kHeight));
    badge.labelHasFollow->setFont(MakeSystemFont(10));
    badge.labelHasFollow->setTextColor(UIColor_Extend::colorWithRGBHex(0x666666));
    badge.labelHasFollow->setTextAlignment(NSTextAlignmentCenter);
    badge.labelHasFollow->setText(kFollowedText);
    badge.background->addSubview(badge.labelHasFollow);

    badge.buttonFollow = UIButton::buttonWithType(UIButtonTypeCustom);
    // The button sits on the content view because the smaller background would limit its taps. It
    // covers x 40 to 78 and y 0 to 30, while the follow half covers the same x but only y 5 to 25.
    badge.buttonFollow->setFrame(CGRectMake(40, 0, 38, 30));
    contentView->addSubview(badge.buttonFollow);

    badge.setFollowed(false);
    badge.setStatus(ZUVLiveStatusOnAir);
    return badge;
}

void ZUVLiveFollowBadge::setFollowed(bool followed) const {
    imageViewFollow->setHidden(followed);
    labelFollow->setHidden(followed);
    labelHasFollow->setHidden(!followed);
}

void ZUVLiveFollowBadge::setStatus(int64_t status) const {
    const bool onAir = status == ZUVLiveStatusOnAir;
    labelLive->setBackgroundColor(UIColor_Extend::colorWithRGBHex(onAir ? kLiveColour : kReplayColour));
    labelLive->setText(onAir ? kLiveText : kReplayText);
}

// The button is a sibling of the background, so hiding the background alone would leave an unseen
// area that still takes taps.
void ZUVLiveFollowBadge::setHidden(bool hidden) const {
    background->setHidden(hidden);
    buttonFollow->setHidden(hidden);
}
