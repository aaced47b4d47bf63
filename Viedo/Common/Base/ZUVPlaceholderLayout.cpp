/*
 * Creates the pieces of a placeholder from top to bottom, each function adding its view to the
 * host and constraining it before returning it. Callers pass the returned picture to addText and
 * the returned text to addButton, so the calls have to follow that order.
 */
#include "Common/Base/ZUVPlaceholderLayout.h"

#include <algorithm>

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"

namespace ZUVPlaceholderLayout {

namespace {
constexpr double kPictureSide = 85;
constexpr double kPictureMinimumTop = 40;
}  // namespace

std::shared_ptr<UIImageView> addPicture(const UIViewPtr& host, const std::string& imageName, double designTop) {
    auto picture = UIImageView::create();
    picture->setImage(UIImage::imageNamed(imageName));
    host->addSubview(picture);
    // The floor keeps the picture off the top edge on short screens: a scaled value of 30 becomes
    // 40, while 120 stays 120. At the floor the text begins at 40 + 85 + 10 = 135.
    double top = std::max(ZUVCommonDefine::changeHeight(designTop), kPictureMinimumTop);
    picture->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size.equalTo(CGSizeMake(kPictureSide, kPictureSide));
        make.centerX.equalTo(host);
        make.top.equalTo(host).offset(top);
    });
    return picture;
}

std::shared_ptr<UILabel> addText(const UIViewPtr& host, const UIViewPtr& picture) {
    auto text = UILabel::create();
    text->setFont(MakeSystemFont(16));
    text->setTextColor(UIColor_Extend::colorWithRGBHex(0x999999));
    text->setTextAlignment(NSTextAlignmentCenter);
    host->addSubview(text);
    text->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(host);
        make.top.equalTo(picture->mas_bottom()).offset(10);
    });
    return text;
}

std::shared_ptr<UIButton> addButton(const UIViewPtr& host, const UIViewPtr& text, const std::string& action) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle("点击重试", UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(MakeSystemFont(16));
    button->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE6453C));
    // Half of the 40-point height, which makes the ends fully round.
    button->layer()->setCornerRadius(20);
    button->setClipsToBounds(true);
    // The host must resolve this name in its lookupAction, as the placeholder views do with their
    // action tables.
    button->addTarget(host, action, UIControlEventTouchUpInside);
    host->addSubview(button);
    button->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size.equalTo(CGSizeMake(140, 40));
        make.centerX.equalTo(host);
        make.top.equalTo(text->mas_bottom()).offset(20);
    });
    return button;
}

}  // namespace ZUVPlaceholderLayout
