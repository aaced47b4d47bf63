/*
 * Builds the row's views once at initialisation, then refills those same views each time a record
 * is set. Setting a record also redoes the layout: the description is measured, and the result
 * decides where the name and description sit. The font size and text width used for measuring are
 * the ones the labels use, so these must change together or the frames stop fitting the text.
 */
#include "UI/Follow/ZUVSuggestFollowPersonCell.h"

#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "NSString+Trimming.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "NSMutableAttributedString.h"
#include "NSParagraphStyle.h"
#include "TextAttributes.h"
#include "UIScreen.h"

namespace {

// The avatar ends at 10 + 60 = 70, which leaves a gap of 15 before the text.
constexpr double kSuggestTextLeft = 85;
// The text column leaves room for the avatar and the selection mark.
constexpr double kTextInset = 135;
constexpr double kDescriptionFontSize = 13;
// The loader's "refresh cached" option, as the row always asks.
constexpr uint64_t kSuggestAvatarLoadOptions = 16;

// On a 375-point screen this is 240, so text runs from 85 to 325 and the mark starts at 345. It
// uses the screen's width, not the cell's, and so presumes full-width rows.
double suggestTextWidth() { return UIScreen::mainScreen()->bounds().size.width - kTextInset; }

}  // namespace

bool ZUVSuggestFollowPersonCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    buildViews();
    // Puts a new row in its empty state, with no badge and an unselected mark. It writes to the
    // views, so buildViews must come first.
    setItem(nullptr);
    return true;
}

void ZUVSuggestFollowPersonCell::buildViews() {
    auto content = contentView();
    imageViewIcon_ = UIImageView::create(CGRectMake(10, 15, 60, 60));
    // Half of the 60-point side, which makes the avatar a circle; the clipping below cuts the
    // image to it.
    imageViewIcon_->layer()->setCornerRadius(30);
    imageViewIcon_->setClipsToBounds(true);
    content->addSubview(imageViewIcon_);

    // Lines up the badge's bottom right corner with the avatar's, at (70, 75). It is a sibling
    // added later, so it lies on top and escapes the avatar's clipping.
    imageViewVip_ = UIImageView::create(CGRectMake(10 + 60 - 18, 15 + 60 - 18, 18, 18));
    imageViewVip_->setImage(UIImage::imageNamed("user_vip"));
    content->addSubview(imageViewVip_);

    imageViewSelect_ = UIImageView::create();
    content->addSubview(imageViewSelect_);
    // The mark is already in the content view here, as constraints between two views need a common
    // ancestor.
    imageViewSelect_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(content).offset(-10);
        make.centerY.equalTo(content);
        make.size.equalTo(CGSizeMake(20, 20));
    });

    labelName_ = UILabel::create(CGRectMake(kSuggestTextLeft, 26, suggestTextWidth(), 17));
    labelName_->setTextColor(UIColor::blackColor());
    labelName_->setFont(MakeSystemFont(16));
    content->addSubview(labelName_);

    labelSuggestDesc_ = UILabel::create();
    labelSuggestDesc_->setTextColor(UIColor_Extend::colorWithRGBHex(0x999999));
    labelSuggestDesc_->setFont(MakeSystemFont(kDescriptionFontSize));
    labelSuggestDesc_->setNumberOfLines(2);
    content->addSubview(labelSuggestDesc_);
}

void ZUVSuggestFollowPersonCell::setItem(const NSObjectPtr& object) {
    auto item = std::dynamic_pointer_cast<ZUVPersonInfo>(object);
    // An object of another type leaves the row as it was, while null goes on and clears it.
    if (object && !item) return;
    item_ = item;
    UIImageView_RetryLoad::loadImageWithURL_Retry(
        imageViewIcon_, item ? NSURL_Encode::URLWithEncodeString(item->head) : std::nullopt,
        UIImage::imageNamed("placeholder_person"), kSuggestAvatarLoadOptions);
    imageViewVip_->setHidden(!(item && item->vipFlag));
    labelName_->setText(item ? NSNull_m::replaceNull(item->nick, "") : "");
    imageViewSelect_->setImage(UIImage::imageNamed(item && item->selectChoose ? "more_selected" : "more_unselected"));

    // Trimmed before measuring, so a trailing newline does not make a one-line description count
    // as two.
    const std::string text =
        NSString_Trimming::stringByTrimmingWhitespaceAndNewlines(item ? NSNull_m::replaceNull(item->des, "") : "");
    auto font = MakeSystemFont(kDescriptionFontSize);
    auto paragraph = NSMutableParagraphStyle::create();
    paragraph->lineSpacing = 1;
    paragraph->lineBreakMode = NSLineBreakByTruncatingTail;
    labelSuggestDesc_->setAttributedText(NSMutableAttributedString::create(
        text, {{NSFontAttributeName, Value(font)}, {NSParagraphStyleAttributeName, Value(paragraph)}}));

    const double oneLine = NSString_Extension::sizeWithFont(text, font).height;
    const double wrapped = NSString_Extension::sizeWithFont(text, font, suggestTextWidth()).height;
    CGRect name = labelName_->frame();
    // No extra height from wrapping means one line. With a line height of 16, the name spans 26 to
    // 43 and the description 53 to 69. Otherwise the name moves up to 19 to 36 and the description
    // takes 42 to 75, its height being two lines plus the 1 point of line spacing.
    if (oneLine >= wrapped) {
        name.origin.y = 26;
        labelSuggestDesc_->setFrame(CGRectMake(kSuggestTextLeft, name.origin.y + name.size.height + 10, suggestTextWidth(), oneLine));
    } else {
        name.origin.y = 19;
        labelSuggestDesc_->setFrame(
            CGRectMake(kSuggestTextLeft, name.origin.y + name.size.height + 6, suggestTextWidth(), 2 * oneLine + 1));
    }
    // The frame was changed in a local copy, so it takes effect only here.
    labelName_->setFrame(name);
}
