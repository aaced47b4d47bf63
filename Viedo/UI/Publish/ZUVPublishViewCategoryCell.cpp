/*
 * Builds the row's one button in the base cell's content view and keeps a weak pointer to it, so
 * triggleBtn() gives null once the button is gone.
 */
#include "UI/Publish/ZUVPublishViewCategoryCell.h"

#include "UIColor.h"

namespace {

constexpr double kCategoryRowInset = 15;
constexpr double kCategoryRowButtonWidth = 200;

}  // namespace

void ZUVPublishViewCategoryCell::buildUI() {
    setBackgroundColor(UIColor::whiteColor());
    auto button = buildBtn("capture_category", "capture_category", kNoCategoryTitle);
    button->setUserInteractionEnabled(false);
    button->setFrame(CGRectMake(kCategoryRowInset, kCategoryRowInset, kCategoryRowButtonWidth, kToggleHeight));
    contentView()->addSubview(button);
    triggleBtn_ = button;
}
