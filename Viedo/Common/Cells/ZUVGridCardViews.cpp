/*
 * Builds the shared base of a grid card and returns the views its owner goes on to fill. The card
 * fills the content view and clips everything inside it; the picture, and the avatar placed from
 * the picture's bottom edge, are its children. When the picture's height changes, the avatar
 * therefore moves along.
 */
#include "Common/Cells/ZUVGridCardViews.h"

#include "ConstraintMaker.h"
#include "UIColor.h"
#include "UIImage.h"

ZUVGridCardViews ZUVGridCardViews::addTo(const UIViewPtr& contentView, double pictureHeight) {
    ZUVGridCardViews views;
    views.card = UIView::create();
    views.card->setBackgroundColor(UIColor::whiteColor());
    views.card->layer()->setCornerRadius(2.5);
    views.card->setClipsToBounds(true);
    contentView->addSubview(views.card);
    views.card->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(contentView); });

    views.picture = UIImageView::create();
    views.picture->setContentMode(UIViewContentModeScaleAspectFill);
    views.picture->setClipsToBounds(true);
    views.card->addSubview(views.picture);
    views.picture->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.top | make.right).equalTo(views.card);
        make.height.equalTo(pictureHeight);
    });

    auto shade = UIImageView::create();
    shade->setImage(UIImage::imageNamed("home_follow_mask"));
    // The shade sits inside the picture, which keeps it on the lower edge at whatever height; it
    // is not returned, as the view tree holds it.
    views.picture->addSubview(shade);
    shade->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.bottom | make.right).equalTo(views.picture);
        make.height.equalTo(35);
    });

    views.avatar = UIImageView::create();
    views.avatar->layer()->setCornerRadius(kAvatarSide / 2);
    views.avatar->setClipsToBounds(true);
    // Added to the card and not to the picture, which would clip it. Under a picture 100 points
    // high it spans 90 to 120, so 20 of its 30 points hang below.
    views.card->addSubview(views.avatar);
    views.avatar->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(views.card).offset(5);
        make.top.equalTo(views.picture->mas_bottom()).offset(-10);
        make.size.equalTo(CGSizeMake(kAvatarSide, kAvatarSide));
    });
    return views;
}
