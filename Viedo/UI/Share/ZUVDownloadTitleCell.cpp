#include "UI/Share/ZUVDownloadTitleCell.h"

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIButton.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIScreen.h"

namespace {

constexpr double kCloseSide = 20;
constexpr double kCloseInset = 10;
constexpr double kCloseArea = 35;

}  // namespace

bool ZUVDownloadTitleCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    selectionStyle = UITableViewCellSelectionStyleNone;
    setSeparatorInset(UIEdgeInsetsZero);
    const auto& content = contentView();
    content->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE9E9E9));
    const double width = UIScreen::mainScreen()->bounds().size.width;

    // A button without an action: it takes a tap on the text, so only a tap
    // on the close mark at the right reaches the row (and dismisses the tip).
    auto tip = UIButton::buttonWithType(UIButtonTypeCustom);
    tip->setFrame(CGRectMake(0, 0, width - kCloseArea, kHeight));
    tip->setTitle(std::string(kTipText), UIControlStateNormal);
    tip->setTitleColor(UIColor_Extend::colorWithRGBHex(0x666666), UIControlStateNormal);
    tip->titleLabel()->setFont(MakeSystemFont(14));
    content->addSubview(tip);
    tipButton_ = tip;

    auto close = UIImageView::create(
        CGRectMake(width - kCloseInset - kCloseSide, (kHeight - kCloseSide) / 2, kCloseSide, kCloseSide));
    close->setContentMode(UIViewContentModeScaleAspectFill);
    close->setImage(UIImage::imageNamed("uploadshow_close"));
    content->addSubview(close);
    closeMark_ = close;
    return true;
}
