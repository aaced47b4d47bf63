#pragma once
// A label whose text holds links: ranges of characters drawn with the link
// attributes (the active ones while a finger is on them) that report a tap
// to the delegate. The label takes every touch in its bounds; a touch that
// starts off any link goes on up the responder chain, so the cell under
// the label still gets its tap.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NSAttributedString.h"
#include "UILabel.h"
#include "UTF16.h"

class LinkLabel;

// One link: its UTF-16 range, where it leads (may be empty: a link that only
// reports the tap) and its own looks.
struct TextLink {
    NSRange range;
    std::string url;
    NSAttributes attributes;
    NSAttributes activeAttributes;
};

class LinkLabelDelegate {
public:
    virtual ~LinkLabelDelegate() = default;
    // A tap began and ended on the characters of `link`.
    virtual void didSelectLink(const std::shared_ptr<LinkLabel>& label, const TextLink& link) = 0;
};

class LinkLabel : public UILabel {
public:
    static std::shared_ptr<LinkLabel> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // New text drops the links of the old one (these hide UILabel's
    // setters: set a link label's text through a LinkLabel).
    void setText(const std::string& text);
    void setAttributedText(const NSAttributedStringPtr& text);

    // Looks of links added from now on. By default links are blue and
    // underlined, and red while pressed.
    const NSAttributes& linkAttributes() const { return linkAttributes_; }
    void setLinkAttributes(NSAttributes attributes) { linkAttributes_ = std::move(attributes); }
    const NSAttributes& activeLinkAttributes() const { return activeLinkAttributes_; }
    void setActiveLinkAttributes(NSAttributes attributes) { activeLinkAttributes_ = std::move(attributes); }

    // A link over `range` of the current text (clamped to it) with the
    // current link looks.
    TextLink addLinkToURL(const std::string& url, NSRange range);
    void addLink(TextLink link);
    const std::vector<TextLink>& links() const { return links_; }

    // The link whose characters lie under `point` (the label's coordinates),
    // as the text is laid out and drawn now.
    std::optional<TextLink> linkAtPoint(CGPoint point) const;
    // The link a finger is on now.
    const std::optional<TextLink>& activeLink() const { return activeLink_; }

    std::weak_ptr<LinkLabelDelegate> delegate;

    // The size attributed text takes within `size` (0 in a dimension: no
    // limit) on at most `numberOfLines` lines (0: any number), in whole points.
    static CGSize sizeThatFitsAttributedString(const NSAttributedString& text, CGSize size, int64_t numberOfLines);

    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

private:
    // The text as the caller set it, before link looks were laid over it.
    NSAttributedStringPtr sourceText_;
    std::vector<TextLink> links_;
    std::optional<TextLink> activeLink_;
    NSAttributes linkAttributes_;
    NSAttributes activeLinkAttributes_;

    // Lays the link looks over the caller's text and shows the result.
    void applyLinkAttributes();
    void setActiveLink(std::optional<TextLink> link);
    std::optional<TextLink> linkUnderTouch(const UITouchSet& touches) const;
};
