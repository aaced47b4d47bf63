/*
 * Draws a short text on a filled ellipse with an outline, and hangs it on a corner or a chosen
 * point of its superview. The setters ignore an unchanged value; otherwise they store it, update
 * size or place where their code calls for it, and ask for a redraw. resizeToText() derives the
 * size from the text, placeInSuperview() sets the centre, and drawRect() paints from the stored
 * fields. An empty text is the hidden state.
 */
#include "Common/Badge/MBadgeView.h"

#include <algorithm>

#include "CGContext.h"
#include "NSString+Drawing.h"
#include "UIGraphics.h"
#include "UIScreen.h"

std::shared_ptr<MBadgeView> MBadgeView::create(CGRect frame) {
    return createObject<MBadgeView>([&](MBadgeView& badge) { return badge.initWithFrame(frame); });
}

bool MBadgeView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    font_ = UIFont::systemFontOfSize(12);
    badgeColor_ = UIColor::redColor();
    textColor_ = UIColor::whiteColor();
    outlineColor_ = UIColor::whiteColor();
    setBackgroundColor(UIColor::clearColor());
    // The area outside the ellipse is never painted, so the view must not claim to be opaque.
    setOpaque(false);
    setTag(kTag);
    return true;
}

void MBadgeView::setBadgeDesc(const std::string& text) {
    if (text == badgeDesc_) return;
    badgeDesc_ = text;
    if (badgeDesc_.empty()) {
        setFrame(CGRectZero);
    } else {
        // Sizing comes before placing, because the automatic position reads the badge's new size.
        resizeToText();
        if (followsChanges()) placeInSuperview();
    }
    setNeedsDisplay();
}

void MBadgeView::setPosition(uint64_t position) {
    if (position == position_) return;
    position_ = position;
    // Placed whatever the new position is, unlike in the other setters, which leave a badge on a
    // fixed corner alone.
    placeInSuperview();
    setNeedsDisplay();
}

void MBadgeView::setFont(const UIFontPtr& font) {
    if (font == font_) return;
    font_ = font;
    resizeToText();
    if (followsChanges()) placeInSuperview();
    setNeedsDisplay();
}

void MBadgeView::setBadgeColor(const UIColorPtr& color) {
    if (color == badgeColor_) return;
    badgeColor_ = color;
    setNeedsDisplay();
}

void MBadgeView::setTextColor(const UIColorPtr& color) {
    if (color == textColor_) return;
    textColor_ = color;
    setNeedsDisplay();
}

void MBadgeView::setOutlineColor(const UIColorPtr& color) {
    if (color == outlineColor_) return;
    outlineColor_ = color;
    setNeedsDisplay();
}

void MBadgeView::setOutlineWidth(double width) {
    if (width == outlineWidth_) return;
    outlineWidth_ = width;
    if (followsChanges()) placeInSuperview();
    setNeedsDisplay();
}

void MBadgeView::setMinDiameter(double diameter) {
    if (diameter == minDiameter_) return;
    minDiameter_ = diameter;
    if (followsChanges()) placeInSuperview();
    setNeedsDisplay();
}

// True for the positions that are worked out again after a change. A fixed corner does not need it
// when the size changes, since its centre does not depend on the size.
bool MBadgeView::followsChanges() const {
    return position_ == MBadgePositionAutomatic || position_ == MBadgePositionCustom;
}

CGSize MBadgeView::textSize() const {
    return NSString_Drawing::sizeWithAttributes(badgeDesc_, {{NSFontAttributeName, Value(font_)}});
}

void MBadgeView::resizeToText() {
    // An empty badge stays hidden at zero size whatever else changes.
    if (badgeDesc_.empty()) return;
    CGSize text = textSize();
    // Room for the outline on both sides plus 5 points. With an outline of 2 the margin is 9, so a
    // text of 7 by 14 asks for 16 by 23.
    double margin = 2 * outlineWidth_ + 5;
    float height = static_cast<float>(std::max(text.height + margin, minDiameter_));
    // Never narrower than high, so a short text gets a circle: the 16 by 23 above becomes 23 by
    // 23, while a text 30 wide gives 39 by 23.
    float width = static_cast<float>(std::max(text.width + margin, static_cast<double>(height)));
    // Setting the bounds and not the frame lets the badge grow or shrink around its centre.
    setBounds(CGRectMake(0, 0, width, height));
}

void MBadgeView::placeInSuperview() {
    auto host = superview();
    // Without a superview there is nothing to place against, and the centre stays as it is.
    if (!host) return;
    CGRect hostFrame = host->frame();
    uint64_t corner = position_;
    if (position_ == MBadgePositionAutomatic) {
        // A probe half a badge right of the host's right edge and above its
        // top, in the host's own coordinates: past the screen's right edge
        // the badge takes a left corner, above its bottom edge a bottom one.
        CGSize size = bounds().size;
        CGPoint probe = host->convertPointFromView(
            CGPointMake(hostFrame.origin.x + hostFrame.size.width + size.width / 2, -size.height / 2), nullptr);
        CGRect screen = UIScreen::mainScreen()->bounds();
        bool left = probe.x > screen.size.width;
        bool bottom = probe.y < screen.size.height;
        corner = left ? (bottom ? MBadgePositionBottomLeft : MBadgePositionTopLeft)
                      : (bottom ? MBadgePositionBottomRight : MBadgePositionTopRight);
    }
    double width = hostFrame.size.width;
    double height = hostFrame.size.height;
    // The centre sits on the corner itself, so the badge reaches past the host: on a host of 40 by
    // 40, a 20 by 20 badge at the top right spans x 30 to 50 and y -10 to 10. A host that clips
    // its subviews would cut it.
    switch (corner) {
    case MBadgePositionCustom: setCenter(centerBadge_); break;
    case MBadgePositionTopLeft: setCenter(CGPointMake(0, 0)); break;
    case MBadgePositionTopRight: setCenter(CGPointMake(width, 0)); break;
    case MBadgePositionBottomLeft: setCenter(CGPointMake(0, height)); break;
    case MBadgePositionBottomRight: setCenter(CGPointMake(width, height)); break;
    default: break;  // an unknown position leaves the badge where it is
    }
}

void MBadgeView::drawRect(CGRect rect) {
    (void)rect;
    if (badgeDesc_.empty()) return;
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    CGRect area = bounds();
    context->setFillColor(outlineColor_);
    // The outline is a full ellipse that the badge colour then covers but for a ring, so it must
    // be painted first. With bounds of 24 and an outline of 2, the ellipses are 22 and 18 across,
    // leaving a ring of 2.
    context->fillEllipseInRect(CGRectInset(area, 1, 1));
    context->setFillColor(badgeColor_);
    context->fillEllipseInRect(CGRectInset(area, outlineWidth_ + 1, outlineWidth_ + 1));

    auto paragraph = NSParagraphStyle::create();
    paragraph->alignment = NSTextAlignmentCenter;
    paragraph->lineBreakMode = NSLineBreakByClipping;
    NSAttributes attributes{{NSFontAttributeName, Value(font_)},
                            {NSForegroundColorAttributeName, Value(textColor_)},
                            {NSParagraphStyleAttributeName, Value(paragraph)}};
    double textHeight = textSize().height;
    NSString_Drawing::drawInRect(
        badgeDesc_, CGRectMake(area.origin.x, area.size.height / 2 - textHeight / 2, area.size.width, textHeight),
        attributes);
}
