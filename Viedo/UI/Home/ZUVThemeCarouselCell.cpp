/*
 * Builds a self-sizing table row from a wrapping description label and a band below it. The
 * constraints run unbroken from the content's top through the label and band to its bottom, so the
 * text's height determines the row's. setItem measures the text with the same font, line spacing
 * and width the label uses, then picks the alignment from that height.
 */
#include "UI/Home/ZUVThemeCarouselCell.h"

#include <algorithm>
#include <limits>

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "NSAttributedString.h"
#include "NSParagraphStyle.h"
#include "NSString+Drawing.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UIScreen.h"

namespace {

constexpr double kThemeDescInset = 25;
constexpr double kThemeDescTop = 17;
constexpr double kThemeBandHeight = 15;
constexpr double kThemeLineSpacing = 2;

// Must agree with the label's left and right constraints: a 375 pt wide screen gives 375 - 2 * 25
// = 325 pt for the text.
double themeDescWidth() { return UIScreen::mainScreen()->bounds().size.width - 2 * kThemeDescInset; }

}  // namespace

bool ZUVThemeCarouselCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    selectionStyle = UITableViewCellSelectionStyleNone;
    auto content = contentView();

    labelThemeDesc_ = UILabel::create();
    labelThemeDesc_->setFont(MakeSystemFont(15));
    labelThemeDesc_->setTextColor(UIColor_Extend::colorWithRGBHex(0x4D4D4D));
    // Zero removes the line limit, so long descriptions wrap instead of being cut off.
    labelThemeDesc_->setNumberOfLines(0);
    labelThemeDesc_->setPreferredMaxLayoutWidth(themeDescWidth());
    content->addSubview(labelThemeDesc_);
    labelThemeDesc_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(kThemeDescInset);
        make.right.equalTo(content).offset(-kThemeDescInset);
        make.top.equalTo(content).offset(kThemeDescTop);
    });

    bottomView_ = UIView::create();
    bottomView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xF5F5F5));
    bottomView_->layer()->setBorderWidth(0.5);
    bottomView_->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(0xE6E6E6));
    content->addSubview(bottomView_);
    auto label = labelThemeDesc_;
    bottomView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(label->mas_bottom()).offset(kThemeDescTop);
        make.left.equalTo(content);
        make.right.equalTo(content);
        make.height.equalTo(kThemeBandHeight);
        // Closes the vertical chain: an 18 pt text gives a row of 17 + 18 + 17 + 15 = 67 pt. The
        // low priority lets this constraint yield, without a conflict, when the table imposes
        // another height.
        make.bottom.equalTo(content).priority(300);
    });
    return true;
}

void ZUVThemeCarouselCell::setItem(const NSObjectPtr& item) {
    auto topic = std::dynamic_pointer_cast<ZUVHomeTopicModel>(item);
    // A null or foreign item leaves the previous topic and its text in place.
    if (!topic) return;
    item_ = topic;
    const std::string& text = topic->des;
    auto font = MakeSystemFont(15);
    auto style = NSParagraphStyle::create();
    style->lineSpacing = kThemeLineSpacing;
    NSAttributes attributes{{NSFontAttributeName, Value(font)}, {NSParagraphStyleAttributeName, Value(style)}};
    // Height is unbounded here, so the result reflects every wrapped line.
    auto heightOf = [&](const std::string& sample) {
        return NSString_Drawing::boundingRectWithSize(sample,
                                                      CGSizeMake(themeDescWidth(), std::numeric_limits<double>::max()),
                                                      NSStringDrawingUsesLineFragmentOrigin, attributes)
            .size.height;
    };
    // One line is centred. Where the font's one line is taller than the
    // usual 20 pt, one line of it still counts as one line.
    const double oneLine = std::max(kOneLineHeight, heightOf("一"));
    style->alignment = heightOf(text) <= oneLine ? NSTextAlignmentCenter : NSTextAlignmentLeft;
    labelThemeDesc_->setAttributedText(NSAttributedString::create(text, attributes));
    labelThemeDesc_->setTextAlignment(style->alignment);
    layoutIfNeeded();
}
