/*
 * Draws one category in two looks, ticked and unticked. initWithFrame() builds the views once,
 * with a clipped round frame holding the icon and a label under it, and setInfo() then fills them
 * from a record each time the cell is used. The cell does not watch the record, so a changed tick
 * shows only after setInfo() is called again.
 */
#include "App/Interest/ZUVCustomInterestCell.h"

#include "App/Interest/ZUVCustomVtTypes.h"
#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "ImageLoaderTypes.h"
#include "UIColor.h"

namespace {

constexpr double kInterestIconSide = 30;  // design width of the icon in the frame
constexpr double kInterestNameFontSize = 14;
constexpr uint32_t kInterestTickedColour = 0xE6453C;
constexpr uint32_t kInterestFrameColour = 0xE6E6E6;
constexpr uint32_t kInterestNameColour = 0x666666;
constexpr double kInterestTickedBorder = 1.0;
constexpr double kInterestFrameBorder = 0.5;

}  // namespace

bool ZUVCustomInterestCell::initWithFrame(CGRect frame) {
    if (!ZUVBaseCollectionCell::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    // The frame and the icon go through the same width conversion, which keeps their proportions;
    // the height of the name does not. With an unchanged width of 60, the radius is 30 and the 30
    // wide icon starts at (60 - 30) / 2 = 15.
    double diameter = ZUVCommonDefine::changeWidth(kIconDiameter);
    baseImageView = UIView::create(CGRectMake(0, 0, diameter, diameter));
    baseImageView->layer()->setCornerRadius(diameter / 2);
    baseImageView->setClipsToBounds(true);
    contentView()->addSubview(baseImageView);
    double icon = ZUVCommonDefine::changeWidth(kInterestIconSide);
    imageView = UIImageView::create(CGRectMake((diameter - icon) / 2, (diameter - icon) / 2, icon, icon));
    imageView->setContentMode(UIViewContentModeScaleAspectFill);
    imageView->setClipsToBounds(true);
    baseImageView->addSubview(imageView);
    labelItem = UILabel::create(CGRectMake(0, diameter, diameter, kNameHeight));
    labelItem->setFont(MakeSystemFont(kInterestNameFontSize));
    labelItem->setTextAlignment(NSTextAlignmentCenter);
    labelItem->setAdjustsFontSizeToFitWidth(true);
    contentView()->addSubview(labelItem);
    return true;
}

// Border, colours, text and icon are all set for either state, so a reused cell keeps nothing of
// its previous category. Info of another type returns early and leaves the earlier look and record
// in place.
void ZUVCustomInterestCell::setInfo(const std::shared_ptr<NSObject>& info) {
    auto category = std::dynamic_pointer_cast<ZUVCustomVtTypes>(info);
    if (!category) return;
    info_ = category;
    bool ticked = category->selected;
    const auto& frameLayer = baseImageView->layer();
    frameLayer->setBorderWidth(ticked ? kInterestTickedBorder : kInterestFrameBorder);
    frameLayer->setBorderColor(UIColor_Extend::colorWithRGBHex(ticked ? kInterestTickedColour : kInterestFrameColour));
    labelItem->setText(category->name);
    labelItem->setTextColor(UIColor_Extend::colorWithRGBHex(ticked ? kInterestTickedColour : kInterestNameColour));
    UIImageView_RetryLoad::loadImageWithURL_Retry(imageView, NSURL_Encode::URLWithEncodeString(category->imgUrl),
                                                  nullptr, ImageLoaderOptionRefreshCached);
}
