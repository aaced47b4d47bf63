/*
 * Builds, lays out and fills one row of the category chooser. The three views are created once in
 * buildUI and owned by the content view; the cell keeps weak pointers, so each later use locks and
 * checks them. layoutSubviews places them from the current bounds, and setCategoryEntity puts an
 * entry's data into them.
 */
#include "UI/Publish/ZUVPublishViewSelectCategoryCell.h"

#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIColor.h"
#include "UIFont.h"
#include "UIImage.h"

namespace {

constexpr double kChooserRowIconSide = 25;
constexpr double kChooserRowIconLeft = 15;
constexpr double kChooserRowTitleLeft = 50;
constexpr CGSize kChooserRowTitleSize{200, 30};
constexpr double kChooserRowMarkSide = 20;
constexpr double kChooserRowMarkRight = 15;

bool categoryIconIsWebAddress(const std::string& text) { return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0; }

}  // namespace

// "food.png" passes; "a/food.png", "..\food" and even "food..png" are refused, as is an empty
// text.
bool ZUVPublishViewSelectCategoryCell::isPlainImageName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

// The inherited buildUI is not called, so nothing it would add appears here. The mark starts
// hidden until an entity says otherwise.
void ZUVPublishViewSelectCategoryCell::buildUI() {
    setBackgroundColor(UIColor::whiteColor());
    const auto& content = contentView();
    auto icon = UIImageView::create();
    content->addSubview(icon);
    icon_ = icon;
    auto title = UILabel::create();
    title->setFont(UIFont::systemFontOfSize(14));
    title->setTextColor(UIColor_Extend::colorWithRGBHex(0x808080));
    content->addSubview(title);
    title_ = title;
    auto mark = UIImageView::create();
    mark->setImage(UIImage::imageNamed("multiSelecteOff"));
    mark->setHidden(true);
    content->addSubview(mark);
    selectedImageView_ = mark;
}

// Everything is centred on the row's middle: at height 60 the icon's top is 17.5, the title's 15
// and the mark's 20. The mark hangs from the right edge, at x 285 in a row 320 wide.
void ZUVPublishViewSelectCategoryCell::layoutSubviews() {
    ZUVPublishViewCategoryCell::layoutSubviews();
    const CGRect area = contentView()->bounds();
    const double middle = area.size.height / 2;
    if (auto view = icon_.lock()) view->setFrame(CGRectMake(kChooserRowIconLeft, middle - kChooserRowIconSide / 2, kChooserRowIconSide, kChooserRowIconSide));
    if (auto label = title_.lock())
        label->setFrame(CGRectMake(kChooserRowTitleLeft, middle - kChooserRowTitleSize.height / 2, kChooserRowTitleSize.width, kChooserRowTitleSize.height));
    if (auto mark = selectedImageView_.lock())
        mark->setFrame(CGRectMake(area.size.width - kChooserRowMarkRight - kChooserRowMarkSide, middle - kChooserRowMarkSide / 2, kChooserRowMarkSide, kChooserRowMarkSide));
}

// A null entity clears the row: no image, empty text, hidden mark. The selected flag is read here
// once, so a later change to it needs another call to show.
void ZUVPublishViewSelectCategoryCell::setCategoryEntity(const std::shared_ptr<ZUVCategoryEntity>& entity) {
    categoryEntity_ = entity;
    auto view = icon_.lock();
    if (view) {
        const std::string source = entity ? entity->imageUrl : std::string();
        if (categoryIconIsWebAddress(source)) {
            UIImageView_RetryLoad::loadImageWithURL_Retry(view, NSURL::URLWithString(source), nullptr);
        } else {
            // The loader is called first and the image set after it, so the bundle image, or none
            // for a refused name, is what the view holds on return.
            UIImageView_RetryLoad::loadImageWithURL_Retry(view, std::nullopt, nullptr);
            view->setImage(isPlainImageName(source) ? UIImage::imageNamed(source) : nullptr);
        }
    }
    if (auto label = title_.lock()) label->setText(entity ? entity->categoryName : std::string());
    if (auto mark = selectedImageView_.lock()) mark->setHidden(!(entity && entity->selected));
}
