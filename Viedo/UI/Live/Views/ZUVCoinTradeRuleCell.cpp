/*
 * Shows the fixed exchange rules and tells how tall they are. Measuring and drawing share
 * ruleAttributes and ruleWidth, so the height from heightForItemCell, which needs no cell, matches
 * what layoutSubviews gives the label. A change to font, spacing or margin belongs in those
 * helpers, or the two would drift apart.
 */
#include "UI/Live/Views/ZUVCoinTradeRuleCell.h"

#include <algorithm>
#include <cmath>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "NSParagraphStyle.h"
#include "NSString+Drawing.h"
#include "UIColor.h"
#include "UIScreen.h"

namespace {

constexpr uint32_t kRuleColour = 0x666666;
constexpr double kRuleFontSize = 14;
constexpr double kRuleLineSpacing = 4;
constexpr double kTallestRules = 1000;

NSAttributes ruleAttributes() {
    auto style = NSParagraphStyle::create();
    style->lineSpacing = kRuleLineSpacing;
    style->lineBreakMode = NSLineBreakByTruncatingTail;
    return {{NSFontAttributeName, Value(MakeSystemFont(kRuleFontSize))},
            {NSParagraphStyleAttributeName, Value(style)},
            {NSForegroundColorAttributeName, Value(UIColor_Extend::colorWithRGBHex(kRuleColour))}};
}

// Taken from the screen, not the cell, so it is known before a cell exists: a screen 375 wide
// gives 345.
double ruleWidth() { return UIScreen::mainScreen()->bounds().size.width - 2 * ZUVCoinTradeRuleCell::kSide; }

}  // namespace

double ZUVCoinTradeRuleCell::heightForItemCell() {
    // The line fragment option makes the text measure as several wrapped lines instead of one.
    const CGRect box = NSString_Drawing::boundingRectWithSize(kRuleText, CGSizeMake(ruleWidth(), kTallestRules),
                                                              NSStringDrawingUsesLineFragmentOrigin, ruleAttributes());
    // Rounded up so that the last line is not cut by a fraction of a point: 100.2 becomes 101.
    return std::ceil(std::min(box.size.height, kTallestRules));
}

NSAttributedStringPtr ZUVCoinTradeRuleCell::ruleText() { return NSAttributedString::create(kRuleText, ruleAttributes()); }

bool ZUVCoinTradeRuleCell::initWithFrame(CGRect frame) {
    if (!UICollectionViewCell::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    tradeRuleLabel_ = UILabel::create();
    // Zero means no limit on the number of lines.
    tradeRuleLabel_->setNumberOfLines(0);
    tradeRuleLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(kRuleColour));
    contentView()->addSubview(tradeRuleLabel_);
    setTradeRule(std::string(kRuleText));
    return true;
}

void ZUVCoinTradeRuleCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    tradeRuleLabel_->setFrame(CGRectMake(kSide, 0, ruleWidth(), heightForItemCell()));
}

void ZUVCoinTradeRuleCell::setTradeRule(const std::optional<std::string>& rule) {
    tradeRule_ = rule;
    // With no rule the label is left as it was, not emptied.
    if (rule) tradeRuleLabel_->setAttributedText(ruleText());
}
