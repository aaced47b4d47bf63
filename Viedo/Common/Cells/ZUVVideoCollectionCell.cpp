/*
 * Builds, fills and sizes the card of a two-column video grid. A grid can ask heightCellForItem
 * for a size before a cell exists, and setItem later fills a cell; both go through configItem, so
 * both read the same text and heights from the record. setItem passes those heights to the
 * constraints, and layoutSubviews places the name row by the cover height. Taps come in through
 * lookupAction and leave through blockPersonDidClick with the item last set.
 */
#include "Common/Cells/ZUVVideoCollectionCell.h"

#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "NSMutableAttributedString.h"
#include "NSParagraphStyle.h"
#include "NSString+Trimming.h"
#include "TextAttributes.h"
#include "UIScreen.h"

namespace {
// Two columns and three gaps of 6 points across the screen.
constexpr double kGridMargins = 18;
// Used both to measure a caption and to draw it in twoLineDescriptionText; if the two sides
// differed, the computed heights would no longer fit the text.
constexpr double kDescriptionFontSize = 12;
constexpr double kDescriptionLineSpacing = 2;
}  // namespace

std::shared_ptr<ZUVVideoCollectionCell> ZUVVideoCollectionCell::create(CGRect frame) {
    return createObject<ZUVVideoCollectionCell>([&](ZUVVideoCollectionCell& cell) { return cell.initWithFrame(frame); });
}

bool ZUVVideoCollectionCell::initWithFrame(CGRect frame) {
    if (!ZUVBaseCollectionCell::initWithFrame(frame)) return false;
    buildViews();
    return true;
}

bool ZUVVideoCollectionCell::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVVideoCollectionCell> actions{
        {"clickViedoPerson", &ZUVVideoCollectionCell::personTapped}};
    return actions.find(this, name, handler) || ZUVBaseCollectionCell::lookupAction(name, handler);
}

double ZUVVideoCollectionCell::columnWidth() {
    // On a screen 375 points wide this is (375 - 18) / 2 = 178.5.
    return (UIScreen::mainScreen()->bounds().size.width - kGridMargins) / 2;
}

std::string ZUVVideoCollectionCell::displayText(const std::string& text) {
    return NSString_Trimming::stringByTrimmingWhitespaceAndNewlines(NSString_Extension::decoderEmoji(text));
}

double ZUVVideoCollectionCell::twoLineDescriptionHeight(const std::string& text) {
    auto font = MakeSystemFont(kDescriptionFontSize);
    // Measured once without a width and once within the column less 20 points; a taller second
    // result means the text wraps. However far it wraps, two lines are counted: with a line of 14
    // points, a wrapped height of 42 gives 2 * 14 + 2 + 0.5 = 30.5, and a text that fits gives
    // 14.5.
    double line = NSString_Extension::sizeWithFont(text, font).height;
    double wrapped = NSString_Extension::sizeWithFont(text, font, columnWidth() - 20).height;
    return (wrapped > line ? 2 * line + kDescriptionLineSpacing : line) + 0.5;
}

double ZUVVideoCollectionCell::twoLineDescriptionHeightAt(const std::string& text, double width) {
    auto font = MakeSystemFont(kDescriptionFontSize);
    const double line = font->lineHeight();
    const double wrapped = NSString_Extension::sizeWithFont(text, font, width).height;
    // The threshold lets a single line measure slightly taller than lineHeight() without counting
    // as two. With a line of 14 points the limit is 21: a measured 15 gives 14, a measured 28
    // gives 2 * 14 + 2 + 1 = 31.
    return wrapped > 1.5 * line ? 2 * line + kDescriptionLineSpacing + 1 : line;
}

NSAttributedStringPtr ZUVVideoCollectionCell::twoLineDescriptionText(const std::string& text) {
    auto paragraph = NSMutableParagraphStyle::create();
    paragraph->lineSpacing = kDescriptionLineSpacing;
    paragraph->lineBreakMode = NSLineBreakByTruncatingTail;
    return NSMutableAttributedString::create(text, {{NSFontAttributeName, Value(MakeSystemFont(kDescriptionFontSize))},
                                                    {NSParagraphStyleAttributeName, Value(paragraph)}});
}

double ZUVVideoCollectionCell::cardHeight(double pictureHeight, double descriptionHeight) {
    // A square cover of 178.5 points with the fixed caption of 14 gives 178.5 + 20 + 8 + 14 + 10 =
    // 230.5.
    return pictureHeight + kNicknameRowHeight + kDescriptionGap + descriptionHeight + kBottomMargin;
}

// shared_from_this() needs a shared_ptr that already owns the cell, so this must not run from a
// constructor.
void ZUVVideoCollectionCell::buildViews() {
    setBackgroundColor(UIColor::clearColor());
    // The row under the cover is placed by frames in layoutSubviews.
    card_ = ZUVVideoCardViews::addTo(contentView(), columnWidth(), shared_from_this(), kDescriptionGap);
    // Image views and labels ignore touches by default, so without these two calls the avatar and
    // nickname would not send their action.
    card_.grid.avatar->setUserInteractionEnabled(true);
    card_.title->setUserInteractionEnabled(true);
}

double ZUVVideoCollectionCell::coverHeight() const {
    return item_ ? item_->heightRealForImage : columnWidth();
}

void ZUVVideoCollectionCell::layoutSubviews() {
    ZUVBaseCollectionCell::layoutSubviews();
    card_.layoutRow(coverHeight(), bounds().size.width, kNicknameRowHeight);
}

void ZUVVideoCollectionCell::setItem(const NSObjectPtr& object) {
    auto item = std::dynamic_pointer_cast<ZUVViedoInfo>(object);
    if (!item) return;
    item_ = item;

    // Avatars change under the same address: the loader asks the server
    // again when its cache rules say so.
    UIImageView_RetryLoad::loadImageWithURL_Retry(card_.grid.avatar, NSURL_Encode::URLWithEncodeString(item->userHead),
                                                  UIImage::imageNamed("placeholder_person"),
                                                  ImageLoaderOptionRefreshCached);
    card_.vip->setHidden(!item->vipFlag);
    // Shown for a video still to be paid and for one already bought.
    card_.pivraBi->setHidden(item->price == 0);
    card_.numberPlay->setText(ZUVCommonDefine::stringForPlayCountSimple(item->playCount));
    card_.title->setText(item->userNick);

    // Must come before anything below reads textShowDesc or the heights, which may still be unset
    // on the record. If a size request already filled them, they stay as they are.
    configItem(item, isCalculationHeight, showDescOP);
    double cover = item->heightRealForImage;
    // The cover is decoded for the place it fills, known before layout.
    UIImageView_RetryLoad::loadImageWithURL_RetryShownAt(
        card_.grid.picture, NSURL_Encode::URLWithEncodeString(item->imgUrl), CGSizeMake(columnWidth(), cover),
        UIImage::imageNamed("placeholder_viedo"));
    card_.grid.picture->mas_updateConstraints([&](ConstraintMaker& make) { make.height.equalTo(cover); });

    std::string text = NSNull_m::replaceNull(item->textShowDesc, "");
    if (isCalculationHeight) {
        // No line limit here: the height constraint below is what cuts the caption.
        card_.desc->setNumberOfLines(0);
        card_.desc->setAttributedText(twoLineDescriptionText(text));
        double height = item->heightRealForDesc;
        card_.desc->mas_updateConstraints([&](ConstraintMaker& make) { make.height.equalTo(height); });
    } else {
        card_.desc->setNumberOfLines(1);
        card_.desc->setText(text);
    }
    // The name row is placed by frames that depend on the new cover height, so it needs a layout
    // pass to move.
    setNeedsLayout();
}

void ZUVVideoCollectionCell::configItem(const std::shared_ptr<ZUVViedoInfo>& item, bool isCalculationHeight,
                                        bool showDescOP) {
    if (!item) return;
    double column = columnWidth();
    if (NSNull_m::isNull(item->textShowDesc)) {
        item->textShowDesc = displayText(
            NSNull_m::replaceNull(showDescOP ? item->showDescriptionOP() : item->showDescription(), ""));
    }
    if (item->heightRealForDesc <= kUncachedPartHeight) {
        if (isCalculationHeight) {
            item->heightRealForDesc = twoLineDescriptionHeight(item->textShowDesc);
        } else {
            item->heightRealForDesc = kFixedDescriptionHeight;
        }
    }
    if (item->heightRealForImage <= kUncachedPartHeight) {
        item->heightRealForImage = isCalculationHeight ? item->calculationHeightWithWidth(column) : column;
    }
}

double ZUVVideoCollectionCell::heightCellForItem(const std::shared_ptr<ZUVViedoInfo>& item, bool isCalculationHeight,
                                                 bool showDescOP) {
    if (!item) return 0;
    // Runs even when the cell height is already kept, so the text and part heights are filled in
    // either way. A kept cell height is not compared with its parts: code that resets a part must
    // reset heightRealForCell too, or the old total is returned.
    configItem(item, isCalculationHeight, showDescOP);
    if (item->heightRealForCell > kUncachedCellHeight) return item->heightRealForCell;
    item->heightRealForCell = cardHeight(item->heightRealForImage, item->heightRealForDesc);
    return item->heightRealForCell;
}

void ZUVVideoCollectionCell::prepareForReuse() {
    ZUVBaseCollectionCell::prepareForReuse();
    updateCheckImage();
}

void ZUVVideoCollectionCell::setSelected(bool selected) {
    ZUVBaseCollectionCell::setSelected(selected);
    // The base call goes first because updateCheckImage reads isSelected().
    updateCheckImage();
}

void ZUVVideoCollectionCell::updateCheckImage() {
    card_.select->setImage(UIImage::imageNamed(isSelected() ? "select_image" : "unSelect_image"));
}

void ZUVVideoCollectionCell::personTapped(const NSObjectPtr&) { clickViedoPerson(); }

void ZUVVideoCollectionCell::clickViedoPerson() {
    // The item is null if the tap comes before the first setItem, so the block has to allow for
    // that.
    if (blockPersonDidClick) blockPersonDidClick(item_);
}
