/*
 * A white table cell that shows one round picture in its middle, created once in initWithStyle and
 * centred again on each layout pass.
 */
#include "UI/Reward/TableTopFewCell.h"

#include "UIColor.h"

bool TableTopFewCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    setBackgroundColor(UIColor::whiteColor());
    selectionStyle = UITableViewCellSelectionStyleNone;
    iconImageView_ = UIImageView::create();
    // Half the side turns the square frame into a circle; clipping is needed as well, or the
    // picture's corners would show.
    iconImageView_->layer()->setCornerRadius(kIconSide / 2);
    iconImageView_->setClipsToBounds(true);
    iconImageView_->setContentMode(UIViewContentModeScaleAspectFill);
    iconImageView_->setUserInteractionEnabled(true);
    contentView()->addSubview(iconImageView_);
    return true;
}

void TableTopFewCell::layoutSubviews() {
    ZUVBaseCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    // A content view smaller than the icon gives a negative origin, so the icon overhangs evenly
    // on both sides.
    iconImageView_->setFrame(
        CGRectMake((size.width - kIconSide) / 2, (size.height - kIconSide) / 2, kIconSide, kIconSide));
}
