#pragma once
// A label: text or attributed text in a font and colour, aligned, on one or
// more lines, truncated or shrunk to fit, centred vertically in its bounds.
// The label's font, colour and alignment stand wherever attributed text
// names none; setting them later applies them to the whole text.
#include <memory>
#include <string>
#include <vector>

#include "NSAttributedString.h"
#include "TextLayout.h"
#include "UIFont.h"
#include "UIView.h"

class UILabel : public UIView {
public:
    static std::shared_ptr<UILabel> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    std::string text() const;
    void setText(const std::string& text);
    // The text with the label's own attributes under the text's own ones.
    NSAttributedStringPtr attributedText() const;
    void setAttributedText(const NSAttributedStringPtr& text);

    const UIFontPtr& font() const { return font_; }
    void setFont(const UIFontPtr& font);
    const UIColorPtr& textColor() const { return textColor_; }
    void setTextColor(const UIColorPtr& color);
    NSTextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(NSTextAlignment alignment);
    // 0: as many lines as the text needs.
    int64_t numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int64_t lines);
    NSLineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(NSLineBreakMode mode);
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double factor);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    const UIColorPtr& highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(const UIColorPtr& color);
    // The width multi-line text wraps at when the label sizes itself.
    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double width);

    // The box the text takes within `bounds` with at most `numberOfLines`.
    virtual CGRect textRectForBounds(CGRect bounds, int64_t numberOfLines) const;
    virtual void drawTextInRect(CGRect rect);
    void drawRect(CGRect rect) override;
    // A label's text is kept in its layer's backing store unless it has
    // backgrounds or lines under its characters (they overlap the glyphs).
    bool layerContentIsCacheable(const CALayer& layer) const override;
    CGSize sizeThatFits(CGSize size) const override;
    CGSize intrinsicContentSize() const override;
    // Text on several lines without a preferred width wraps at whatever
    // width layout gives the label.
    bool intrinsicHeightDependsOnWidth() const override { return numberOfLines_ != 1 && preferredMaxLayoutWidth_ <= 0; }

    // How the text lies in the bounds now: its lines, whether it was cut,
    // the shrink factor.
    std::shared_ptr<TextLayout> textLayout() const;

private:
    std::string text_;
    NSAttributedStringPtr attributedText_;  // set: the text came as attributed text
    UIFontPtr font_;
    UIColorPtr textColor_;
    NSTextAlignment alignment_ = NSTextAlignmentNatural;
    int64_t numberOfLines_ = 1;
    NSLineBreakMode lineBreakMode_ = NSLineBreakByTruncatingTail;
    bool adjustsFontSizeToFitWidth_ = false;
    double minimumScaleFactor_ = 0;
    bool enabled_ = true;
    bool highlighted_ = false;
    UIColorPtr highlightedTextColor_;
    double preferredMaxLayoutWidth_ = 0;

    // The text as drawn and its layouts, kept until the text or a setting
    // that shapes it changes: a label measures once per change. The layouts
    // belong to the shared layout cache (which bounds their memory and lets
    // them go at exit); the label only finds them again without a key. A
    // new text on screen lets the cache forget the one shown before, unless
    // others found it there.
    struct KeptLayout {
        TextLayoutOptions options;
        std::weak_ptr<TextLayout> layout;
    };
    mutable std::shared_ptr<NSAttributedString> displayed_;
    mutable std::vector<KeptLayout> layouts_;
    mutable const void* layoutEngine_ = nullptr;
    // The layout last drawn whole in these bounds (or the one that took its
    // place): a new text is drawn again only where it differs from it.
    std::weak_ptr<TextLayout> shownLayout_;
    CGRect shownBounds_ = CGRectNull;

    NSAttributes baseAttributes() const;
    std::shared_ptr<NSAttributedString> buildDisplayedText() const;
    const std::shared_ptr<NSAttributedString>& displayedText() const;
    std::shared_ptr<TextLayout> layoutWith(const TextLayoutOptions& options) const;
    std::shared_ptr<TextLayout> layoutIn(CGSize size, int64_t lines) const;
    void applyToAttributedText(const std::string& name, const Value& value);
    // The text changed; `shown`, the layout on screen before, if known.
    void textDidChange(const std::shared_ptr<TextLayout>& shown = nullptr);
    // A new text, where `shown` was on screen: asks for the drawing of only
    // the part that differs where that is known.
    void redisplayText(const std::shared_ptr<TextLayout>& shown);
    // The text or its look changed: what was kept goes.
    void forgetLayouts();
    void lookDidChange();
};
