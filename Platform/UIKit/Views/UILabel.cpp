#include "UILabel.h"

#include <cmath>
#include <limits>

#include "NSMutableAttributedString.h"
#include "TextLayoutCache.h"
#include "TextLayoutEngine.h"
#include "UIGraphics.h"

std::shared_ptr<UILabel> UILabel::create(CGRect frame) {
    return createObject<UILabel>([&](UILabel& label) { return label.initWithFrame(frame); });
}

bool UILabel::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setUserInteractionEnabled(false);
    setOpaque(false);
    font_ = UIFont::systemFontOfSize(17);
    textColor_ = UIColor::blackColor();
    return true;
}

std::string UILabel::text() const {
    return attributedText_ ? attributedText_->string() : text_;
}

void UILabel::setText(const std::string& text) {
    auto shown = shownLayout_.lock();
    text_ = text;
    attributedText_ = nullptr;
    textDidChange(shown);
}

NSAttributedStringPtr UILabel::attributedText() const {
    return buildDisplayedText();  // a text of the caller's own
}

void UILabel::setAttributedText(const NSAttributedStringPtr& text) {
    auto shown = shownLayout_.lock();
    attributedText_ = text ? text->attributedSubstringFromRange({0, text->length()}) : nullptr;
    text_ = text ? text->string() : std::string();
    textDidChange(shown);
}

void UILabel::redisplayText(const std::shared_ptr<TextLayout>& shown) {
    // Drawn again in the same bounds, a text that lies as high in them
    // (the text is centred vertically) differs only where its glyphs do.
    const CGRect box = bounds();
    if (shown && !isHidden() && shownBounds_ == box) {
        auto layout = layoutIn(box.size, numberOfLines_);
        auto changed = layout->usedSize().height == shown->usedSize().height ? layout->changedAreaFrom(*shown)
                                                                              : std::nullopt;
        if (changed) {
            shownLayout_ = layout;
            const double offset = (box.size.height - layout->usedSize().height) / 2;
            setNeedsDisplayInRect(CGRectIsNull(*changed) ? CGRectNull
                                                         : CGRectOffset(*changed, box.origin.x, box.origin.y + offset));
            return;
        }
    }
    setNeedsDisplay();
}

void UILabel::applyToAttributedText(const std::string& name, const Value& value) {
    if (!attributedText_) return;
    auto changed = attributedText_->mutableCopy();
    changed->addAttribute(name, value, {0, changed->length()});
    attributedText_ = changed->copy();
}

void UILabel::setFont(const UIFontPtr& font) {
    font_ = font ? font : UIFont::systemFontOfSize(17);
    applyToAttributedText(NSFontAttributeName, font_);
    textDidChange();
}

void UILabel::setTextColor(const UIColorPtr& color) {
    UIColorPtr next = color ? color : UIColor::blackColor();
    // The colour the plain text already has (a page setting it on every
    // scroll step) changes nothing drawn.
    bool same = !attributedText_ && textColor_ && textColor_->isEqual(*next);
    textColor_ = std::move(next);
    if (same) return;
    applyToAttributedText(NSForegroundColorAttributeName, textColor_);
    lookDidChange();
}

void UILabel::setTextAlignment(NSTextAlignment alignment) {
    alignment_ = alignment;
    if (attributedText_) {
        // Keeps the rest of each paragraph style.
        auto changed = attributedText_->mutableCopy();
        attributedText_->enumerateAttribute(NSParagraphStyleAttributeName, {0, attributedText_->length()},
                                            [&](const Value& value, NSRange range) {
                                                auto style = value.objectAs<NSParagraphStyle>();
                                                auto copy = style ? style->copy() : NSParagraphStyle::create();
                                                copy->alignment = alignment;
                                                changed->addAttribute(NSParagraphStyleAttributeName, copy, range);
                                            });
        attributedText_ = changed->copy();
    }
    lookDidChange();
}

void UILabel::setNumberOfLines(int64_t lines) {
    numberOfLines_ = std::max<int64_t>(0, lines);
    textDidChange();
}

void UILabel::setLineBreakMode(NSLineBreakMode mode) {
    lineBreakMode_ = mode;
    textDidChange();
}

void UILabel::setAdjustsFontSizeToFitWidth(bool adjusts) {
    adjustsFontSizeToFitWidth_ = adjusts;
    lookDidChange();
}

void UILabel::setMinimumScaleFactor(double factor) {
    minimumScaleFactor_ = std::clamp(factor, 0.0, 1.0);
    lookDidChange();
}

void UILabel::setEnabled(bool enabled) {
    enabled_ = enabled;
    setNeedsDisplay();
}

void UILabel::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    lookDidChange();
}

void UILabel::setHighlightedTextColor(const UIColorPtr& color) {
    highlightedTextColor_ = color;
    lookDidChange();
}

void UILabel::setPreferredMaxLayoutWidth(double width) {
    preferredMaxLayoutWidth_ = width;
    invalidateIntrinsicContentSize();
}

void UILabel::forgetLayouts() {
    displayed_ = nullptr;
    layouts_.clear();
    shownLayout_.reset();
}

void UILabel::lookDidChange() {
    forgetLayouts();
    setNeedsDisplay();
}

void UILabel::textDidChange(const std::shared_ptr<TextLayout>& shown) {
    forgetLayouts();
    invalidateIntrinsicContentSize();
    redisplayText(shown);
    // On screen, the text it showed is of no more use to it (a count-down's
    // second). A label of a list row outside the window (made ready for
    // another row) leaves it kept, for when that row comes back.
    if (shown && shown != shownLayout_.lock() && window()) TextLayoutCache::letGo(shown);
}

NSAttributes UILabel::baseAttributes() const {
    auto style = NSParagraphStyle::create();
    style->alignment = alignment_;
    style->lineBreakMode = lineBreakMode_;
    UIColorPtr color = textColor_;
    if (highlighted_ && highlightedTextColor_) color = highlightedTextColor_;
    return {{NSFontAttributeName, font_}, {NSForegroundColorAttributeName, color}, {NSParagraphStyleAttributeName, style}};
}

const std::shared_ptr<NSAttributedString>& UILabel::displayedText() const {
    if (!displayed_) displayed_ = buildDisplayedText();
    return displayed_;
}

std::shared_ptr<NSAttributedString> UILabel::buildDisplayedText() const {
    auto text = NSMutableAttributedString::create(this->text(), baseAttributes());
    if (attributedText_) {
        attributedText_->enumerateAttributesInRange({0, attributedText_->length()},
                                                    [&](const NSAttributes& attributes, NSRange range) {
                                                        text->addAttributes(attributes, range);
                                                    });
    }
    if (highlighted_ && highlightedTextColor_) {
        text->addAttribute(NSForegroundColorAttributeName, highlightedTextColor_, {0, text->length()});
    }
    return text;
}

std::shared_ptr<TextLayout> UILabel::layoutWith(const TextLayoutOptions& options) const {
    // Layouts of another engine (tests switch engines) do not count.
    const void* engine = TextLayoutEngine::current().get();
    if (engine != layoutEngine_) {
        layouts_.clear();
        layoutEngine_ = engine;
    }
    for (auto kept = layouts_.begin(); kept != layouts_.end(); ++kept) {
        if (kept->options == options) {
            if (auto layout = kept->layout.lock()) return layout;
            layouts_.erase(kept);  // the shared cache let it go
            break;
        }
    }
    auto layout = layoutText(*displayedText(), options);
    // A label is asked at a few sizes (its own, fitting ones); keep the last.
    constexpr std::size_t kKeptLayouts = 4;
    if (layouts_.size() >= kKeptLayouts) layouts_.erase(layouts_.begin());
    layouts_.push_back({options, layout});
    return layout;
}

std::shared_ptr<TextLayout> UILabel::layoutIn(CGSize size, int64_t lines) const {
    TextLayoutOptions options;
    options.width = size.width;
    options.height = size.height;
    options.maximumNumberOfLines = lines;
    options.lineBreakMode = lineBreakMode_;
    if (adjustsFontSizeToFitWidth_) options.minimumScaleFactor = minimumScaleFactor_ > 0 ? minimumScaleFactor_ : 0.01;
    return layoutWith(options);
}

CGRect UILabel::textRectForBounds(CGRect bounds, int64_t lines) const {
    CGSize used = layoutIn(bounds.size, lines)->usedSize();
    return CGRectMake(bounds.origin.x, bounds.origin.y, std::min(used.width, bounds.size.width),
                      std::min(used.height, bounds.size.height));
}

std::shared_ptr<TextLayout> UILabel::textLayout() const {
    return layoutIn(bounds().size, numberOfLines_);
}

void UILabel::drawTextInRect(CGRect rect) {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    auto layout = layoutIn(rect.size, numberOfLines_);
    if (rect == bounds()) {
        shownLayout_ = layout;
        shownBounds_ = rect;
    }
    // The text sits in the vertical middle, also a line taller than the
    // label: it then loses as much at its top as at its foot, where the
    // glyphs leave room, instead of its whole overhang at the foot.
    double offset = (rect.size.height - layout->usedSize().height) / 2;
    layout->draw(*context, CGPointMake(rect.origin.x, rect.origin.y + offset));
}

void UILabel::drawRect(CGRect rect) {
    drawTextInRect(rect);
}

bool UILabel::layerContentIsCacheable(const CALayer&) const {
    if (!attributedText_) return true;
    bool painted = false;
    attributedText_->enumerateAttributesInRange({0, attributedText_->length()}, [&](const NSAttributes& attributes, NSRange) {
        painted = painted || TextAttributes::backgroundColor(attributes) ||
                  TextAttributes::number(attributes, NSUnderlineStyleAttributeName) != 0 ||
                  TextAttributes::number(attributes, NSStrikethroughStyleAttributeName) != 0;
    });
    return !painted;
}

CGSize UILabel::sizeThatFits(CGSize size) const {
    double width = numberOfLines_ == 1 || size.width <= 0 ? 0 : size.width;
    TextLayoutOptions options;
    options.width = width;
    options.maximumNumberOfLines = numberOfLines_;
    options.lineBreakMode = lineBreakMode_;
    CGSize used = layoutWith(options)->usedSize();
    return {std::ceil(used.width - 1e-9), std::ceil(used.height - 1e-9)};
}

CGSize UILabel::intrinsicContentSize() const {
    double width = numberOfLines_ != 1 && preferredMaxLayoutWidth_ > 0 ? preferredMaxLayoutWidth_ : 0;
    return sizeThatFits(CGSizeMake(width, 0));
}
