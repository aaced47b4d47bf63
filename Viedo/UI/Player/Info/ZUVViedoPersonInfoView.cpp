/*
 * Lays out the uploader strip: avatar and VIP mark on the left, name over publish time in the
 * middle, play count and favour toggle towards the right. buildViews makes the fixed parts in
 * dependency order, since their constraints refer to views that must already exist. The follow,
 * followed and private views are created on first use through their getters. showButtonFollow
 * picks which of them takes the right end and moves the toggle beside it; the name and play count
 * are anchored to the toggle, so they make room with it.
 */
#include "UI/Player/Info/ZUVViedoPersonInfoView.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UI/Player/Info/ZUVCollectionVideoView.h"
#include "UIImage.h"

namespace {

constexpr double kPersonInfoAvatarSide = 30;
constexpr double kPersonInfoEndMargin = 10;
constexpr CGSize kPersonInfoItemSize{50, 25};
constexpr double kPersonInfoPrivateSide = 25;

}  // namespace

std::shared_ptr<ZUVViedoPersonInfoView> ZUVViedoPersonInfoView::create(CGRect frame) {
    return createObject<ZUVViedoPersonInfoView>([&](ZUVViedoPersonInfoView& view) { return view.initWithFrame(frame); });
}

bool ZUVViedoPersonInfoView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    buildViews();
    return true;
}

void ZUVViedoPersonInfoView::buildViews() {
    auto self = std::static_pointer_cast<UIView>(shared_from_this());
    auto grey = UIColor_Extend::colorWithRGBHex(0x999999);

    imageViewIcon_ = UIImageView::create();
    // Half the 30-point side makes the avatar a circle.
    imageViewIcon_->layer()->setCornerRadius(kPersonInfoAvatarSide / 2);
    imageViewIcon_->setClipsToBounds(true);
    addSubview(imageViewIcon_);
    imageViewIcon_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(self).offset(10);
        make.top.equalTo(self);
        make.size.equalTo(CGSizeMake(kPersonInfoAvatarSide, kPersonInfoAvatarSide));
    });

    imageViewVip_ = UIImageView::create();
    imageViewVip_->setImage(UIImage::imageNamed("user_vip"));
    imageViewVip_->setHidden(true);
    addSubview(imageViewVip_);
    imageViewVip_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.right | make.bottom).equalTo(imageViewIcon_);
        make.size.equalTo(CGSizeMake(13, 13));
    });

    viewCollection_ = ZUVCollectionVideoView::create();
    addSubview(viewCollection_);
    // Placed before the name and the count, whose constraints refer to its left edge. Until
    // showButtonFollow says otherwise it sits at the right end.
    placeCollection(self->mas_right(), -kPersonInfoEndMargin);

    labelName_ = UILabel::create();
    labelName_->setFont(MakeSystemFont(12));
    labelName_->setTextColor(UIColor_Extend::colorWithRGBHex(0x000000));
    addSubview(labelName_);
    labelName_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(imageViewIcon_->mas_right()).offset(8);
        // The 37 keeps room for the level badge that follows the name: a gap of 3, the badge's 31
        // and 3 more before the toggle. Less-than-or-equal lets a short name keep its own width,
        // so the badge stays close to it.
        make.right.lessThanOrEqualTo(viewCollection_->mas_left()).offset(-37);
        // A 13-pt line centred 8.5 pt below the top, drawn in a taller label:
        // the CJK font's 12-pt line does not fit 13 pt.
        make.centerY.equalTo(self->mas_top()).offset(8.5);
        make.height.equalTo(18);
    });

    imageViewUserVIP_ = UIImageView::create();
    imageViewUserVIP_->setContentMode(UIViewContentModeScaleAspectFit);
    addSubview(imageViewUserVIP_);
    imageViewUserVIP_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(labelName_->mas_right()).offset(3);
        make.size.equalTo(CGSizeMake(31, 40));
        make.centerY.equalTo(labelName_);
    });

    labelNumberPlay_ = UILabel::create();
    labelNumberPlay_->setFont(MakeSystemFont(11));
    labelNumberPlay_->setTextColor(grey);
    // The count keeps its text's width and the time takes what is left:
    // with equal hugging either label could stretch, and which one did
    // would change as reused rows are laid out again.
    labelNumberPlay_->setContentHuggingPriority(UILayoutPriorityDefaultLow + 1, UILayoutConstraintAxisHorizontal);
    addSubview(labelNumberPlay_);
    // At 500, below the required 1000, this edge can give way when the row is too narrow for the
    // required constraints. The vertical position has to wait until labelTime_ exists.
    labelNumberPlay_->mas_makeConstraints(
        [&](ConstraintMaker& make) { make.right.equalTo(viewCollection_->mas_left()).priority(500); });

    labelTime_ = UILabel::create();
    labelTime_->setFont(MakeSystemFont(11));
    labelTime_->setTextColor(grey);
    addSubview(labelTime_);
    labelTime_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(labelName_);
        make.right.equalTo(labelNumberPlay_->mas_left()).offset(-10);
        // A 12-pt line ending at the bottom, drawn in a taller label on the
        // same centre line: the CJK font's 11-pt line does not fit 12 pt.
        make.centerY.equalTo(self->mas_bottom()).offset(-6);
        make.height.equalTo(16);
    });
    // Make adds to the earlier constraint and does not replace it. This comes last because the two
    // labels depend on each other: the time ends at the count's left edge, and the count takes the
    // time's centre line.
    labelNumberPlay_->mas_makeConstraints([&](ConstraintMaker& make) { make.centerY.equalTo(labelTime_); });
}

void ZUVViedoPersonInfoView::placeCollection(const ViewAttribute& right, double offset) {
    // Remake, because the right edge switches between the strip and a neighbouring view as
    // showButtonFollow changes the layout; an old right edge left in place would conflict with the
    // new one.
    viewCollection_->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(right).offset(offset);
        make.size.equalTo(kPersonInfoItemSize);
        make.centerY.equalTo(imageViewIcon_);
    });
}

const std::shared_ptr<UIButton>& ZUVViedoPersonInfoView::buttonFollow() {
    if (!buttonFollow_) {
        auto red = UIColor_Extend::colorWithRGBHex(0xE6453C);
        buttonFollow_ = UIButton::buttonWithType(UIButtonTypeCustom);
        buttonFollow_->setTitle(kFollowTitle, UIControlStateNormal);
        buttonFollow_->setTitleColor(red, UIControlStateNormal);
        buttonFollow_->setImage(UIImage::imageNamed("playcon_followadd"), UIControlStateNormal);
        buttonFollow_->titleLabel()->setFont(MakeSystemFont(11));
        buttonFollow_->setImageEdgeInsets(UIEdgeInsetsMake(0, 0, 0, 5));
        buttonFollow_->setBackgroundColor(UIColor::clearColor());
        buttonFollow_->layer()->setCornerRadius(12.5);
        buttonFollow_->layer()->setBorderWidth(1);
        buttonFollow_->layer()->setBorderColor(red);
        buttonFollow_->setClipsToBounds(true);
        // Hidden from the start, so that merely reaching for the button through this getter does
        // not show it.
        buttonFollow_->setHidden(true);
        addSubview(buttonFollow_);
    }
    return buttonFollow_;
}

const std::shared_ptr<UIButton>& ZUVViedoPersonInfoView::buttonCareCancle() {
    if (!buttonCareCancle_) {
        buttonCareCancle_ = UIButton::buttonWithType(UIButtonTypeCustom);
        buttonCareCancle_->setTitle(kFollowedTitle, UIControlStateNormal);
        buttonCareCancle_->setTitleColor(UIColor_Extend::colorWithRGBHex(0xC8C8C8), UIControlStateNormal);
        buttonCareCancle_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xF0F0F0));
        buttonCareCancle_->titleLabel()->setFont(MakeSystemFont(11));
        buttonCareCancle_->layer()->setCornerRadius(12);
        addSubview(buttonCareCancle_);
    }
    return buttonCareCancle_;
}

const std::shared_ptr<UIImageView>& ZUVViedoPersonInfoView::imageViewPrivate() {
    // Built on first use. Code that just wants to hide the icon tests the member directly, as
    // showButtonFollow does, because calling this getter would create it.
    if (!imageViewPrivate_) {
        imageViewPrivate_ = UIImageView::create();
        imageViewPrivate_->setImage(UIImage::imageNamed("video_private"));
        imageViewPrivate_->setContentMode(UIViewContentModeCenter);
        imageViewPrivate_->layer()->setBorderWidth(1);
        imageViewPrivate_->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(0xCCCCCC));
        imageViewPrivate_->layer()->setCornerRadius(12.5);
        imageViewPrivate_->setClipsToBounds(true);
        addSubview(imageViewPrivate_);
    }
    return imageViewPrivate_;
}

void ZUVViedoPersonInfoView::showButtonFollow(bool follow, bool followed, bool privateVideo) {
    auto self = std::static_pointer_cast<UIView>(shared_from_this());
    // These getters create both buttons when needed, so the steps below can anchor to them even
    // while they are hidden.
    buttonFollow()->setHidden(!follow);
    buttonCareCancle()->setHidden(!followed);

    // Either button wins over the private icon, which needs both flags to be false.
    if (follow || followed) {
        if (imageViewPrivate_) imageViewPrivate_->setHidden(true);
        // Both buttons take the same spot, so with both flags true they would overlap.
        for (const auto& item : {buttonFollow(), buttonCareCancle()}) {
            item->mas_remakeConstraints([&](ConstraintMaker& make) {
                make.right.equalTo(self).offset(-kPersonInfoEndMargin);
                make.size.equalTo(kPersonInfoItemSize);
                make.centerY.equalTo(imageViewIcon_);
            });
        }
        // A hidden view still takes part in layout, so buttonFollow can serve as the anchor when
        // the other button is the one showing. In a 375-point strip the button spans 315 to 365
        // and the toggle ends at 310.
        placeCollection(buttonFollow()->mas_left(), -5);
    } else if (privateVideo) {
        auto icon = imageViewPrivate();
        icon->setHidden(false);
        icon->mas_remakeConstraints([&](ConstraintMaker& make) {
            make.right.equalTo(self).offset(-kPersonInfoEndMargin);
            make.size.equalTo(CGSizeMake(kPersonInfoPrivateSide, kPersonInfoPrivateSide));
            make.centerY.equalTo(imageViewIcon_);
        });
        // The icon is narrower than the buttons: in a 375-point strip it spans 340 to 365, so the
        // toggle ends at 335.
        placeCollection(icon->mas_left(), -5);
    } else {
        if (imageViewPrivate_) imageViewPrivate_->setHidden(true);
        placeCollection(self->mas_right(), -kPersonInfoEndMargin);
    }
}
