/*
 * Draws a favour toggle and switches it between two looks by moving constraints and alphas,
 * without adding or removing views. The subviews are built once during init, in an order where
 * each is anchored to one already added. A state change goes through setVideoCollectionEnabled,
 * which stores the flag, re-lays the outline and then fades the icons and caption. A tap travels
 * from the gesture recognizer by action name to clickView and out through the host's block,
 * leaving the state as it was.
 */
#include "UI/Player/Info/ZUVCollectionVideoView.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIImage.h"
#include "UITapGestureRecognizer.h"

std::shared_ptr<ZUVCollectionVideoView> ZUVCollectionVideoView::create(CGRect frame) {
    return createObject<ZUVCollectionVideoView>([&](ZUVCollectionVideoView& view) { return view.initWithFrame(frame); });
}

bool ZUVCollectionVideoView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    buildViews();
    return true;
}

bool ZUVCollectionVideoView::lookupAction(const std::string& name, ActionHandler* handler) {
    // The key must match the name given to the tap recognizer in buildViews; other names fall
    // through to the base class.
    static const ActionTable<ZUVCollectionVideoView> actions{{"clickView", &ZUVCollectionVideoView::clickView}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

void ZUVCollectionVideoView::buildViews() {
    auto self = std::static_pointer_cast<UIView>(shared_from_this());
    setBackgroundColor(UIColor::clearColor());
    setClipsToBounds(true);

    viewCorner_ = UIView::create();
    viewCorner_->setBackgroundColor(UIColor::clearColor());
    viewCorner_->layer()->setBorderWidth(1);
    viewCorner_->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(0xCCCCCC));
    // Half of 25 is 12.5, so the wide outline gets round ends and the 25 by 25 favoured one is a
    // full circle.
    viewCorner_->layer()->setCornerRadius(kOutlineHeight / 2);
    viewCorner_->setClipsToBounds(true);
    addSubview(viewCorner_);
    placeOutline(false);

    imageViewIconNormal_ = UIImageView::create();
    imageViewIconNormal_->setImage(UIImage::imageNamed("videocollection_nor"));
    addSubview(imageViewIconNormal_);
    imageViewIconNormal_->mas_makeConstraints([&](ConstraintMaker& make) {
        // An inset of 6.5 centres the 12-point icon in the 25-point circle: 6.5 + 12 + 6.5 = 25.
        make.left.equalTo(viewCorner_->mas_left()).offset(6.5);
        make.size.equalTo(CGSizeMake(12, 12));
        make.centerY.equalTo(self);
    });

    imageViewIconSelected_ = UIImageView::create();
    imageViewIconSelected_->setImage(UIImage::imageNamed("videocollection_sel"));
    imageViewIconSelected_->setAlpha(0);
    addSubview(imageViewIconSelected_);
    imageViewIconSelected_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(imageViewIconNormal_->mas_left());
        make.size.equalTo(imageViewIconNormal_);
        make.centerY.equalTo(self);
    });

    labelDesc_ = UILabel::create();
    labelDesc_->setText(kText);
    labelDesc_->setFont(MakeSystemFont(11));
    labelDesc_->setTextColor(UIColor_Extend::colorWithRGBHex(0x666666));
    addSubview(labelDesc_);
    labelDesc_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(imageViewIconNormal_->mas_right()).offset(2);
        (make.top | make.right | make.bottom).equalTo(self);
    });

    addGestureRecognizer(UITapGestureRecognizer::create(shared_from_this(), "clickView"));
}

// Favoured: a circle at the right end; the icons, tied to its left edge,
// move with it.
void ZUVCollectionVideoView::placeOutline(bool favoured) {
    auto self = std::static_pointer_cast<UIView>(shared_from_this());
    // Remake drops the earlier set first; otherwise the left edge of the wide form would stay and
    // clash with the fixed width of the circle.
    viewCorner_->mas_remakeConstraints([&](ConstraintMaker& make) {
        if (favoured) {
            make.right.equalTo(self);
            make.size.equalTo(CGSizeMake(kOutlineHeight, kOutlineHeight));
        } else {
            (make.left | make.right).equalTo(self);
            make.height.equalTo(kOutlineHeight);
        }
        make.centerY.equalTo(self);
    });
}

void ZUVCollectionVideoView::applyAlphas(bool favoured) {
    imageViewIconNormal_->setAlpha(favoured ? 0 : 1);
    imageViewIconSelected_->setAlpha(favoured ? 1 : 0);
    labelDesc_->setAlpha(favoured ? 0 : 1);
}

void ZUVCollectionVideoView::setVideoCollectionEnabled(bool favoured, bool animated) {
    favoured_ = favoured;
    placeOutline(favoured);
    if (!animated) {
        applyAlphas(favoured);
        return;
    }
    auto self = std::static_pointer_cast<ZUVCollectionVideoView>(shared_from_this());
    // The constraints have already changed above, so layoutIfNeeded inside the block is what makes
    // the outline and icons slide along with the fade.
    UIView::animateWithDuration(kAnimationDuration, [self, favoured] {
        self->applyAlphas(favoured);
        self->layoutIfNeeded();
    });
}

void ZUVCollectionVideoView::clickView() {
    if (blockClick_) blockClick_(std::static_pointer_cast<ZUVCollectionVideoView>(shared_from_this()));
}
