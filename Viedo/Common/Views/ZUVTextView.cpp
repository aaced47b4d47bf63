/*
 * Draws a placeholder in a text view that is empty. Typing arrives through the text-change
 * notification and code through setText; both end in drawPlaceholder, which settles one flag and
 * requests a redraw. drawRect then relies on that flag alone.
 */
#include "Common/Views/ZUVTextView.h"

#include "NSNotificationCenter.h"
#include "NSString+Drawing.h"

UIColorPtr ZUVTextView::defaultPlaceholderTextColor() {
    return UIColor::colorWithWhite(static_cast<double>(0.702f), 1);
}

std::shared_ptr<ZUVTextView> ZUVTextView::create(CGRect frame) {
    return createObject<ZUVTextView>([&](ZUVTextView& view) { return view.initWithFrame(frame); });
}

bool ZUVTextView::initWithFrame(CGRect frame) {
    if (!UITextView::initWithFrame(frame)) return false;
    configureBase();
    return true;
}

// Undoes the registration made in configureBase.
ZUVTextView::~ZUVTextView() { NSNotificationCenter::defaultCenter()->removeObserver(static_cast<NSObject*>(this)); }

bool ZUVTextView::lookupAction(const std::string& name, ActionHandler* handler) {
    // The observer is registered under the string "textChanged:", which this table maps to the
    // method; other names go on to UITextView.
    static const ActionTable<ZUVTextView> actions{{"textChanged:", &ZUVTextView::textChanged}};
    return actions.find(this, name, handler) || UITextView::lookupAction(name, handler);
}

void ZUVTextView::configureBase() {
    auto self = sharedView();
    // The view is both the observer and the sender filter, so edits in other text views do not
    // reach it.
    NSNotificationCenter::defaultCenter()->addObserver(self, "textChanged:", UITextViewTextDidChangeNotification, self);
    placeholderTextColor_ = defaultPlaceholderTextColor();
    shouldDrawPlaceholder_ = false;
}

void ZUVTextView::setText(const std::string& text) {
    // The base stores the text first because drawPlaceholder reads it back through text().
    UITextView::setText(text);
    drawPlaceholder();
}

void ZUVTextView::setPlaceholder(const std::optional<std::string>& placeholder) {
    if (placeholder == placeholder_) return;
    placeholder_ = placeholder;
    drawPlaceholder();
}

void ZUVTextView::textChanged(const NSObjectPtr&) { drawPlaceholder(); }

void ZUVTextView::drawPlaceholder() {
    shouldDrawPlaceholder_ = placeholder_ && placeholderTextColor_ && text().empty();
    setNeedsDisplay();
}

void ZUVTextView::drawRect(CGRect) {
    if (!shouldDrawPlaceholder_) return;
    CGRect frame = this->frame();
    // A frame of 200 by 100 gives an area of 184 by 84 at (8, 8); the frame's origin plays no
    // part.
    CGRect area = CGRectMake(kPlaceholderInset, kPlaceholderInset, frame.size.width - 2 * kPlaceholderInset,
                             frame.size.height - 2 * kPlaceholderInset);
    // The flag is true only while placeholder_ holds a value, since setPlaceholder works it out
    // again on each change; the dereference depends on that.
    NSString_Drawing::drawInRect(*placeholder_, area,
                                 {{NSFontAttributeName, font()}, {NSForegroundColorAttributeName, placeholderTextColor_}});
}
