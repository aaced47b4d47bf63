#pragma once
// What every row of the lottery's issue lists starts with: the prize
// picture (kept whole) and the issue's title in up to two lines.
#include <memory>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIImageView.h"
#include "UILabel.h"

inline std::shared_ptr<UIImageView> ZUVSnatchPrizePicture(const UIViewPtr& parent) {
    auto picture = UIImageView::create();
    picture->setContentMode(UIViewContentModeScaleAspectFit);
    parent->addSubview(picture);
    return picture;
}

inline std::shared_ptr<UILabel> ZUVSnatchIssueTitle(const UIViewPtr& parent) {
    auto title = UILabel::create();
    title->setFont(MakeSystemFont(16));
    title->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    title->setNumberOfLines(2);
    parent->addSubview(title);
    return title;
}
