/*
 * Places a play count and its icon over a cover and later refits the count to its text. The icon
 * is tied to the label's left edge, so when the label widens leftwards from its fixed right edge,
 * the icon moves with it without being touched.
 */
#include "Common/Cells/ZUVPlayCountBadge.h"

#include <string>

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "UIColor.h"
#include "UIImage.h"

ZUVPlayCountBadge ZUVPlayCountBadge::addTo(const UIViewPtr& parent, const UIViewPtr& cover) {
    ZUVPlayCountBadge badge;
    badge.count = UILabel::create();
    badge.count->setFont(MakeSystemFont(kFontSize));
    badge.count->setTextColor(UIColor::whiteColor());
    parent->addSubview(badge.count);
    badge.count->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(cover).offset(-5);
        make.bottom.equalTo(cover);
        make.height.equalTo(20);
        // Starts empty; setPlayCount updates this width constraint, so it has to exist before the
        // first count is shown.
        make.width.equalTo(0);
    });

    badge.icon = UIImageView::create();
    badge.icon->setImage(UIImage::imageNamed("play_number"));
    parent->addSubview(badge.icon);
    auto count = badge.count;
    badge.icon->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(count->mas_left()).offset(-3);
        make.centerY.equalTo(count);
        make.size.equalTo(CGSizeMake(7, 8));
    });
    return badge;
}

void ZUVPlayCountBadge::setPlayCount(UILabel& count, int64_t playCount) {
    const std::string text = ZUVCommonDefine::stringForPlayCountSimple(playCount);
    count.setText(text);
    // Measured with the same font the label was given, plus a point of slack so that rounding does
    // not truncate the text: 23.4 points of text get a width of 24.4.
    const double width = NSString_Extension::sizeWithFont(text, MakeSystemFont(kFontSize)).width + 1;
    count.mas_updateConstraints([&](ConstraintMaker& make) { make.width.equalTo(width); });
}
