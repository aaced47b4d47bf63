/*
 * Adds a video card's own views to the common grid card: marks over the picture, a row with
 * nickname, play icon and play count, and a description. Most views are placed once by
 * constraints, but the row's three views get none and have no useful frame until layoutRow runs.
 * The owner keeps the returned struct, fills in texts and images, and calls layoutRow with the
 * card's width.
 */
#include "Common/Cells/ZUVVideoCardViews.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIImage.h"
#include "UITapGestureRecognizer.h"

namespace {
constexpr double kVideoCardDescriptionFontSize = 12;
// The avatar starts 5 points in and is 30 wide, so it ends at 35; the nickname begins 5 points
// after that.
constexpr double kVideoCardNicknameX = 40;
}  // namespace

ZUVVideoCardViews ZUVVideoCardViews::addTo(const UIViewPtr& contentView, double pictureHeight, const NSObjectPtr& cell,
                                           double descriptionGap) {
    ZUVVideoCardViews views;
    views.grid = ZUVGridCardViews::addTo(contentView, pictureHeight);
    const UIViewPtr container = views.grid.card;
    const auto avatar = views.grid.avatar;
    auto grey = UIColor_Extend::colorWithRGBHex(0x999999);
    // The tap is sent to the cell by action name, so the cell passed in has to answer to exactly
    // this name; the nickname below sends the same one.
    avatar->addGestureRecognizer(UITapGestureRecognizer::create(cell, "clickViedoPerson"));

    views.pivraBi = UIImageView::create();
    views.pivraBi->setImage(UIImage::imageNamed("icon_pivrabi"));
    views.pivraBi->setContentMode(UIViewContentModeScaleAspectFill);
    // This mark, the one on the avatar and the selection mark start hidden; the owner shows them
    // as the item requires.
    views.pivraBi->setHidden(true);
    container->addSubview(views.pivraBi);
    views.pivraBi->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(container).offset(2.5);
        make.top.equalTo(container).offset(2.5);
        make.size.equalTo(CGSizeMake(20, 20));
    });

    views.vip = UIImageView::create();
    views.vip->setImage(UIImage::imageNamed("user_vip"));
    views.vip->setHidden(true);
    container->addSubview(views.vip);
    views.vip->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(avatar->mas_right());
        make.bottom.equalTo(avatar->mas_bottom());
        make.size.equalTo(CGSizeMake(12, 12));
    });

    views.numberPlay = UILabel::create();
    views.numberPlay->setFont(MakeSystemFont(11));
    views.numberPlay->setTextColor(grey);
    container->addSubview(views.numberPlay);

    views.play = UIImageView::create();
    views.play->setImage(UIImage::imageNamed("icon_playnumber"));
    views.play->setContentMode(UIViewContentModeCenter);
    container->addSubview(views.play);

    views.title = UILabel::create();
    views.title->setFont(MakeSystemFont(11));
    views.title->setTextColor(grey);
    views.title->addGestureRecognizer(UITapGestureRecognizer::create(cell, "clickViedoPerson"));
    container->addSubview(views.title);

    views.desc = UILabel::create();
    views.desc->setFont(MakeSystemFont(kVideoCardDescriptionFontSize));
    views.desc->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    views.desc->setLineBreakMode(NSLineBreakByTruncatingTail);
    container->addSubview(views.desc);
    views.desc->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(container).offset(10);
        make.right.equalTo(container).offset(-10);
        // The gap under the avatar is the caller's choice. No height or bottom is set, so the
        // label takes its height from its text.
        make.top.equalTo(avatar->mas_bottom()).offset(descriptionGap);
    });

    views.select = UIImageView::create();
    views.select->setImage(UIImage::imageNamed("unSelect_image"));
    views.select->setHidden(true);
    // Overlaps the mark at the same corner, which spans 2.5 to 22.5 against 10 to 30 here; being
    // added later, it draws on top when both are shown.
    container->addSubview(views.select);
    views.select->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(container).offset(10);
        make.top.equalTo(container).offset(10);
        make.size.equalTo(CGSizeMake(20, 20));
    });
    return views;
}

// Lays the row out from right to left, each view starting from the one before, so the nickname
// gets what the count leaves over. With a width of 170 and a count 20 points wide, the count
// starts at 145, the icon at 135, and the nickname has 135 - 3 - 40 = 92 points. Call it again
// after the count's text or the card's width changes, as nothing here follows by itself.
void ZUVVideoCardViews::layoutRow(double top, double width, double rowHeight) const {
    // The 1000 is merely a bound wide enough for the count to report its natural width.
    const double countWidth = numberPlay->sizeThatFits(CGSizeMake(1000, rowHeight)).width;
    numberPlay->setFrame(CGRectMake(width - 5 - countWidth, top, countWidth, rowHeight));
    const double iconX = numberPlay->frame().origin.x - 3 - 7;
    play->setFrame(CGRectMake(iconX, top, 7, rowHeight));
    title->setFrame(CGRectMake(kVideoCardNicknameX, top, iconX - 3 - kVideoCardNicknameX, rowHeight));
}
