/*
 * Adds a caption to the pull header: the label is made on first use, added in prepare and placed
 * again at each layout, after the base class has done its part.
 */
#include "Common/Refresh/ZUVRefreshStateHeader.h"

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"

bool ZUVRefreshStateHeader::initWithFrame(CGRect frame) {
    if (!ZUVRefreshHeader::initWithFrame(frame)) return false;
    // Only the height is replaced; origin and width stay as the base initialiser left them.
    CGRect sized = this->frame();
    sized.size.height = kHeight;
    setFrame(sized);
    return true;
}

std::shared_ptr<UILabel> ZUVRefreshStateHeader::labelState() {
    if (!labelState_) {
        labelState_ = UILabel::create();
        labelState_->setFont(MakeSystemFont(11));
        labelState_->setTextColor(UIColor_Extend::colorWithRGBHex(0xE6453C));
        labelState_->setTextAlignment(NSTextAlignmentCenter);
        labelState_->setText("下拉换一批");
    }
    return labelState_;
}

void ZUVRefreshStateHeader::prepare() {
    ZUVRefreshHeader::prepare();
    addSubview(labelState());
}

void ZUVRefreshStateHeader::placeSubviews() {
    ZUVRefreshHeader::placeSubviews();
    CGSize size = bounds().size;
    // In a header 60 high the label covers 36 to 49, which leaves 11 below it.
    labelState()->setFrame(CGRectMake(0, size.height - 24, size.width, 13));
}
