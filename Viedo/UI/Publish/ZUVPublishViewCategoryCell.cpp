#include "UI/Publish/ZUVPublishViewCategoryCell.h"

#include "UIColor.h"

namespace {

constexpr double kInset = 15;
constexpr double kButtonWidth = 200;

}  // namespace

void ZUVPublishViewCategoryCell::buildUI() {
    setBackgroundColor(UIColor::whiteColor());
    auto button = buildBtn("capture_category", "capture_category", kNoCategoryTitle);
    button->setUserInteractionEnabled(false);
    button->setFrame(CGRectMake(kInset, kInset, kButtonWidth, kToggleHeight));
    contentView()->addSubview(button);
    triggleBtn_ = button;
}
