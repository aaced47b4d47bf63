/*
 * Builds a tile as one bordered label that fills the cell, and works out the tile width from the
 * screen; the text is left to whoever shows the tile, through the public labelDesc.
 */
#include "UI/Home/Recommend/ZUVRecommendMoreTypeCell.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIScreen.h"

std::shared_ptr<ZUVRecommendMoreTypeCell> ZUVRecommendMoreTypeCell::create(CGRect frame) {
    return createObject<ZUVRecommendMoreTypeCell>(
        [&](ZUVRecommendMoreTypeCell& cell) { return cell.initWithFrame(frame); });
}

bool ZUVRecommendMoreTypeCell::initWithFrame(CGRect frame) {
    if (!ZUVBaseCollectionCell::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::clearColor());
    labelDesc = UILabel::create();
    labelDesc->setFont(MakeSystemFont(14));
    labelDesc->setTextAlignment(NSTextAlignmentCenter);
    labelDesc->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    labelDesc->layer()->setCornerRadius(2.5);
    labelDesc->layer()->setBorderWidth(0.5);
    labelDesc->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(0xD9D9D9));
    // The corner radius alone does not clip the label's content, so clipping is switched on too.
    labelDesc->setClipsToBounds(true);
    contentView()->addSubview(labelDesc);
    labelDesc->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(contentView()); });
    return true;
}

// A 375-point screen gives (375 - 30) / 4 = 86.25, so four tiles take 345 points and leave 30 for
// margins and gaps.
double ZUVRecommendMoreTypeCell::widthCell() { return (UIScreen::mainScreen()->bounds().size.width - 30) / 4; }
