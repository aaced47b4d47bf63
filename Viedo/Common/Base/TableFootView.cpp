/*
 * Builds a footer of icon, title and second line chained top to bottom, then switches between
 * layouts by changing the icon's height, the texts and what is hidden. The chain lets one height
 * change move everything below the icon. Types leave alone what they do not set, so the look
 * depends on the types set before as well as the current one.
 */
#include "Common/Base/TableFootView.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "UIScreen.h"

std::shared_ptr<TableFootView> TableFootView::create(CGRect frame) {
    return createObject<TableFootView>([&](TableFootView& view) { return view.initWithFrame(frame); });
}

bool TableFootView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    auto self = sharedView();
    setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xFFFFFF));

    imageIcon = UIImageView::create();
    addSubview(imageIcon);
    // The width is tied to the height, so the icon stays square and showIcon has only the height
    // to update.
    imageIcon->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX.equalTo(self);
        make.top.equalTo(self).offset(ZUVCommonDefine::changeHeight(110));
        make.height.equalTo(0.1);
        make.width.equalTo(imageIcon->mas_height());
    });

    titleLabel = UILabel::create();
    titleLabel->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    titleLabel->setFont(MakeSystemFont(18));
    titleLabel->setTextAlignment(NSTextAlignmentCenter);
    addSubview(titleLabel);
    // Hung from the icon's bottom: with the icon at zero height the title starts 10 points below
    // the icon's top, and a 40-point icon pushes it down by 40.
    titleLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX.equalTo(self);
        make.top.equalTo(imageIcon->mas_bottom()).offset(10);
    });

    secondLine_ = UILabel::create();
    secondLine_->setTextColor(UIColor_Extend::colorWithRGBHex(0x666666));
    secondLine_->setFont(MakeSystemFont(12));
    secondLine_->setText("Pivra主太懒了");
    secondLine_->setHidden(true);
    addSubview(secondLine_);
    secondLine_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX.equalTo(self);
        make.top.equalTo(titleLabel->mas_bottom()).offset(5);
    });

    // Must come after the three subviews are made and constrained, since it updates the icon's
    // height and hides the second line.
    setFooterType(0);
    return true;
}

// Types 1 and 2 overwrite the label but not title_, so title() can differ from the text shown
// until this is called again.
void TableFootView::setTitle(const std::string& title) {
    title_ = title;
    titleLabel->setText(title);
}

void TableFootView::setFooterType(int64_t type) {
    footerType_ = type;
    switch (type) {
    case 0:
        showIcon(0, "");
        secondLine_->setHidden(true);
        break;
    case 1:
        showIcon(40, "no_video");
        titleLabel->setText("这家伙没有上传视频");
        secondLine_->setHidden(false);
        break;
    case 2:
        showIcon(40, "no_circle");
        titleLabel->setText("Pivra主没有加入任何圈子");
        secondLine_->setHidden(false);
        break;
    case 3: {
        // The 4-inch phone keeps the title close to the top.
        bool shortPhone = UIScreen::mainScreen()->bounds().size.height == 568;
        double top = ZUVCommonDefine::changeHeight(shortPhone ? 20 : 60);
        auto self = sharedView();
        // Remaking drops the tie to the icon's bottom, so from here on the icon's height no longer
        // moves the title. No other type restores the tie, the colour or the font.
        titleLabel->mas_remakeConstraints([&](ConstraintMaker& make) {
            make.centerX.equalTo(self);
            make.top.equalTo(self).offset(top);
        });
        titleLabel->setTextColor(UIColor_Extend::colorWithRGBHex(0x999999));
        titleLabel->setFont(MakeSystemFont(14));
        setBackgroundColor(UIColor::whiteColor());
        break;
    }
    default:
        break;
    }
}

void TableFootView::showIcon(double height, const std::string& imageName) {
    // Updates the height constraint made in initWithFrame instead of adding a second one that
    // would conflict with it.
    imageIcon->mas_updateConstraints([&](ConstraintMaker& make) { make.height.equalTo(height); });
    // An empty name keeps the previous image, which zero height leaves without any area.
    if (!imageName.empty()) imageIcon->setImage(UIImage::imageNamed(imageName));
}
