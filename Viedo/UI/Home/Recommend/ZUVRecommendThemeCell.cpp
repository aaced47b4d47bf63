/*
 * Builds a cell of two stacked parts, a caption row and a paged strip, whose heights are computed
 * statically so that a layout can ask for them before any cell exists. heightTheme drives both the
 * strip's constraint and heightCell, which keeps the inside of the cell and its outer size in
 * step. The page control is created before the strip, because the strip is handed it.
 */
#include "UI/Home/Recommend/ZUVRecommendThemeCell.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIScreen.h"

std::shared_ptr<ZUVRecommendThemeCell> ZUVRecommendThemeCell::create(CGRect frame) {
    return createObject<ZUVRecommendThemeCell>([&](ZUVRecommendThemeCell& cell) { return cell.initWithFrame(frame); });
}

// On a screen 375 points wide this is (375 - 6) * 0.5 = 184.5, times 0.5555556, or about 102.5.
// The 6 matches the two 3 point insets of the strip in initWithFrame, so change them together.
double ZUVRecommendThemeCell::heightTheme() {
    auto screen = static_cast<float>(UIScreen::mainScreen()->bounds().size.width);
    return static_cast<double>(((screen - 6.0f) * 0.5f) * 0.5555556f);
}

double ZUVRecommendThemeCell::heightCell() { return heightTheme() + kCaptionHeight; }

bool ZUVRecommendThemeCell::initWithFrame(CGRect frame) {
    if (!ZUVBaseCollectionCell::initWithFrame(frame)) return false;
    const UIViewPtr& content = contentView();
    setBackgroundColor(UIColor::clearColor());

    labelTitle = UILabel::create();
    labelTitle->setText("专题");
    labelTitle->setFont(MakeSystemFont(12));
    labelTitle->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    labelTitle->setBackgroundColor(UIColor::clearColor());
    content->addSubview(labelTitle);
    labelTitle->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(content);
        make.left.equalTo(content).offset(6);
        make.height.equalTo(kCaptionHeight);
    });

    pageControl = ZUVPageControl::create();
    pageControl->setSizePage(5);
    pageControl->setEdge(3);
    pageControl->setColorNormal(UIColor_Extend::colorWithRGBHex(0xBDBDBD));
    pageControl->setColorSelect(UIColor_Extend::colorWithRGBHex(0xE6453C));
    content->addSubview(pageControl);
    // The label has no width of its own set and takes that of its text; the dots' control fills
    // what is left up to the right inset.
    pageControl->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(content).offset(-6);
        make.height.equalTo(kCaptionHeight);
        make.centerY.equalTo(labelTitle);
        make.left.equalTo(labelTitle->mas_right());
    });

    viewTheme = ZUVHorizontalView::create();
    viewTheme->setPageControl(pageControl);
    content->addSubview(viewTheme);
    // Read once, when the cell is built; a later change of screen width does not alter this
    // constraint. The strip has no bottom constraint, so the cell must be given heightCell for it
    // to fit exactly.
    double strip = heightTheme();
    viewTheme->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(3);
        make.right.equalTo(content).offset(-3);
        make.height.equalTo(strip);
        make.top.equalTo(labelTitle->mas_bottom());
    });
    return true;
}
