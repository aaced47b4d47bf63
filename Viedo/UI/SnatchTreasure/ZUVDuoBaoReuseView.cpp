/*
 * Builds a heading strip from three subviews and places them by hand from the current bounds.
 * create() runs initWithFrame(), which has to make the subviews before layoutSubviews() can set
 * their frames.
 */
#include "UI/SnatchTreasure/ZUVDuoBaoReuseView.h"

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"

namespace {

constexpr double kMarkerLeft = 10;
constexpr double kMarkerWidth = 2;
constexpr double kMarkerHeight = 17;
constexpr double kTitleGap = 4;
constexpr double kTitleFont = 17;

}  // namespace

std::shared_ptr<ZUVDuoBaoReuseView> ZUVDuoBaoReuseView::create(CGRect frame) {
    return createObject<ZUVDuoBaoReuseView>([&](ZUVDuoBaoReuseView& view) { return view.initWithFrame(frame); });
}

bool ZUVDuoBaoReuseView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::whiteColor());
    viewTitleSep = UIView::create();
    viewTitleSep->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE6453C));
    addSubview(viewTitleSep);
    labelTitle = UILabel::create();
    labelTitle->setFont(MakeSystemFont(kTitleFont));
    labelTitle->setTextColor(UIColor_Extend::colorWithRGBHex(0x000000));
    addSubview(labelTitle);
    topLine = UIView::create();
    topLine->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE8E8E8));
    addSubview(topLine);
    return true;
}

void ZUVDuoBaoReuseView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    // Marker and title share the bottom edge and height: in a strip 35 high both start at 35 - 17
    // = 18.
    viewTitleSep->setFrame(CGRectMake(kMarkerLeft, size.height - kMarkerHeight, kMarkerWidth, kMarkerHeight));
    const double titleLeft = kMarkerLeft + kMarkerWidth + kTitleGap;
    // The title starts at 10 + 2 + 4 = 16 and keeps 10 free on the right, so a width of 375 leaves
    // 349. Below 26 the width is held at 0 instead of turning negative.
    labelTitle->setFrame(CGRectMake(titleLeft, size.height - kMarkerHeight, std::max(0.0, size.width - titleLeft - kMarkerLeft),
                                    kMarkerHeight));
    topLine->setFrame(CGRectMake(0, 0, size.width, 0.5));
}
