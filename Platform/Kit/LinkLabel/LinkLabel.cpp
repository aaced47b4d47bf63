/*
 * Shows tappable ranges inside a label's text and turns touches on them into delegate calls. The
 * caller's text is kept apart from the styled copy on show, and adding a link or changing the
 * pressed one rebuilds that copy. touchesBegan finds the link through the text layout and makes it
 * active; the later touch methods act only while one is active and otherwise hand the touch to
 * UILabel.
 */
#include "LinkLabel.h"

#include <algorithm>
#include <cmath>

#include "NSMutableAttributedString.h"
#include "TextLayoutEngine.h"
#include "TextTypes.h"
#include "UIColor.h"
#include "UITouch.h"

namespace {
// The range counts as well as the address, so two links to the same url in different places stay
// distinct; looks are not compared.
bool sameLink(const TextLink& a, const TextLink& b) {
    return a.range == b.range && a.url == b.url;
}
}  // namespace

std::shared_ptr<LinkLabel> LinkLabel::create(CGRect frame) {
    return createObject<LinkLabel>([&](LinkLabel& label) { return label.initWithFrame(frame); });
}

bool LinkLabel::initWithFrame(CGRect frame) {
    if (!UILabel::initWithFrame(frame)) return false;
    // Taps on links arrive here; the rest are passed up the chain.
    setUserInteractionEnabled(true);
    linkAttributes_ = {{NSForegroundColorAttributeName, UIColor::systemBlueColor()},
                       {NSUnderlineStyleAttributeName, Value(static_cast<int64_t>(NSUnderlineStyleSingle))}};
    activeLinkAttributes_ = {{NSForegroundColorAttributeName, UIColor::redColor()}};
    return true;
}

void LinkLabel::setText(const std::string& text) {
    links_.clear();
    activeLink_.reset();
    // No source marks plain text: applyLinkAttributes then starts from the label's own string.
    sourceText_ = nullptr;
    UILabel::setText(text);
}

void LinkLabel::setAttributedText(const NSAttributedStringPtr& text) {
    links_.clear();
    activeLink_.reset();
    sourceText_ = text;
    UILabel::setAttributedText(text);
}

TextLink LinkLabel::addLinkToURL(const std::string& url, NSRange range) {
    TextLink link{range, url, linkAttributes_, activeLinkAttributes_};
    addLink(link);
    return links_.back();
}

void LinkLabel::addLink(TextLink link) {
    std::size_t length = UTF16::length(text());
    // The start is clamped first, because the unsigned subtraction below would wrap if it lay past
    // the end. In a text of 10 units, {8, 5} becomes {8, 2} and {12, 3} becomes the empty {10, 0}.
    link.range.location = std::min(link.range.location, length);
    link.range.length = std::min(link.range.length, length - link.range.location);
    links_.push_back(std::move(link));
    applyLinkAttributes();
}

void LinkLabel::applyLinkAttributes() {
    // Starting from the unstyled text is what removes the pressed look once no link is active. The
    // result goes through UILabel's setter, since this class's own would drop the links.
    auto styled = sourceText_ ? sourceText_->mutableCopy() : NSMutableAttributedString::create(UILabel::text());
    for (const auto& link : links_) styled->addAttributes(link.attributes, link.range);
    if (activeLink_) styled->addAttributes(activeLink_->activeAttributes, activeLink_->range);
    UILabel::setAttributedText(styled);
}

void LinkLabel::setActiveLink(std::optional<TextLink> link) {
    activeLink_ = std::move(link);
    applyLinkAttributes();
}

std::optional<TextLink> LinkLabel::linkAtPoint(CGPoint point) const {
    if (links_.empty()) return std::nullopt;
    auto layout = textLayout();
    // Where drawTextInRect puts the text: shorter text sits in the middle.
    CGRect bounds = this->bounds();
    // With bounds 40 high from origin 0 and text 20 high, top is 10, so a touch at y 15 is looked
    // up at y 5 of the layout.
    double top = std::max(0.0, (bounds.size.height - layout->usedSize().height) / 2);
    std::size_t index = layout->characterIndexAtPoint(
        CGPointMake(point.x - bounds.origin.x, point.y - bounds.origin.y - top));
    if (index == NSNotFound) return std::nullopt;
    for (const auto& link : links_) {
        // The end is exclusive, so an empty link never matches; where links overlap, the one added
        // first wins.
        if (index >= link.range.location && index < NSMaxRange(link.range)) return link;
    }
    return std::nullopt;
}

std::optional<TextLink> LinkLabel::linkUnderTouch(const UITouchSet& touches) const {
    if (touches.empty()) return std::nullopt;
    return linkAtPoint(touches.front()->locationInView(sharedView()));
}

void LinkLabel::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    auto link = linkUnderTouch(touches);
    if (!link) {
        UILabel::touchesBegan(touches, event);
        return;
    }
    setActiveLink(std::move(link));
}

void LinkLabel::touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    if (!activeLink_) {
        UILabel::touchesMoved(touches, event);
        return;
    }
    // Sliding off the link lets go of it.
    auto link = linkUnderTouch(touches);
    if (!link || !sameLink(*link, *activeLink_)) setActiveLink(std::nullopt);
}

void LinkLabel::touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    if (!activeLink_) {
        UILabel::touchesEnded(touches, event);
        return;
    }
    // Copied first, because clearing the active link empties the optional it is read from.
    TextLink tapped = *activeLink_;
    setActiveLink(std::nullopt);
    auto link = linkUnderTouch(touches);
    if (!link || !sameLink(*link, tapped)) return;
    if (auto target = delegate.lock()) {
        target->didSelectLink(std::static_pointer_cast<LinkLabel>(sharedView()), tapped);
    }
}

void LinkLabel::touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    if (!activeLink_) {
        UILabel::touchesCancelled(touches, event);
        return;
    }
    setActiveLink(std::nullopt);
}

CGSize LinkLabel::sizeThatFitsAttributedString(const NSAttributedString& text, CGSize size, int64_t numberOfLines) {
    TextLayoutOptions options;
    options.width = size.width;
    options.height = size.height;
    options.maximumNumberOfLines = numberOfLines;
    CGSize used = layoutText(text, options)->usedSize();
    // The small allowance keeps rounding noise, such as 20.0000000001, from becoming 21.
    return {std::ceil(used.width - 1e-9), std::ceil(used.height - 1e-9)};
}
