/*
 * Shows wrapped text in one label inside a scroll view and lets a person edit it. Text and
 * selection live in the buffer; updateDisplay copies the text to the label, and layoutText
 * measures it and sets the content size. A session runs from becomeFirstResponder to finishEditing
 * with editing_ set between them. Edits by the person go through replaceByUser, which asks the
 * delegate, lays out, scrolls to the caret and only then reports the change.
 */
#include "UITextView.h"

#include <algorithm>
#include <cmath>

#include "NSNotificationCenter.h"
#include "SoftwareKeyboard.h"
#include "UILongPressGestureRecognizer.h"
#include "UIMenuController.h"

std::shared_ptr<UITextView> UITextView::create(CGRect frame) {
    return createObject<UITextView>([&](UITextView& view) { return view.initWithFrame(frame); });
}

std::shared_ptr<UITextView> UITextView::sharedTextView() const {
    return std::static_pointer_cast<UITextView>(sharedView());
}

bool UITextView::initWithFrame(CGRect frame) {
    if (!UIScrollView::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::whiteColor());
    font_ = UIFont::systemFontOfSize(12);
    textColor_ = UIColor::blackColor();
    textContainerInset_ = UIEdgeInsetsMake(8, 0, 8, 0);
    textLabel_ = UILabel::create();
    // Zero lifts the line limit, so the label wraps to as many lines as the width demands.
    textLabel_->setNumberOfLines(0);
    textLabel_->setLineBreakMode(NSLineBreakByWordWrapping);
    addSubview(textLabel_);
    addGestureRecognizer(UILongPressGestureRecognizer::create(sharedTextView(), "showEditMenu:"));
    // Needs textLabel_ in place, as it writes to the label without a null check.
    updateDisplay();
    return true;
}

bool UITextView::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<UITextView> actions{{"showEditMenu:", &UITextView::showEditMenu}};
    // Own actions first, then the shared edit actions, then the scroll view's.
    return actions.find(this, name, handler) || lookupEditAction(name, handler) || UIScrollView::lookupAction(name, handler);
}

void UITextView::setDelegate(const std::weak_ptr<UITextViewDelegate>& delegate) {
    textDelegate_ = delegate;
    // The same object also serves as the scroll view's delegate, so it is registered in both
    // places; setting just one would lose either the text or the scroll callbacks.
    UIScrollView::setDelegate(std::weak_ptr<UIScrollViewDelegate>(delegate));
}

void UITextView::setText(const std::string& text) {
    buffer_.setText(text);
    updateDisplay();
}

void UITextView::setAttributedText(const NSAttributedStringPtr& text) {
    // The buffer keeps only the characters, and null becomes empty text; the styling lives in the
    // label alone.
    buffer_.setText(text ? text->string() : "");
    textLabel_->setAttributedText(text);
    // Calls layoutText and not updateDisplay, which would overwrite the styled label with the
    // buffer's plain text.
    layoutText();
}

void UITextView::setFont(const UIFontPtr& font) {
    font_ = font ? font : UIFont::systemFontOfSize(12);
    updateDisplay();
}

void UITextView::setTextColor(const UIColorPtr& color) {
    textColor_ = color;
    updateDisplay();
}

void UITextView::setTextAlignment(NSTextAlignment alignment) {
    textLabel_->setTextAlignment(alignment);
}

void UITextView::setTextContainerInset(UIEdgeInsets inset) {
    textContainerInset_ = inset;
    layoutText();
}

void UITextView::setEditable(bool editable) {
    editable_ = editable;
    // Resigning asks textViewShouldEndEditing, so a delegate can keep the session open;
    // canPerformAction still sees the view as not editable.
    if (!editable && editing_) resignFirstResponder();
}

void UITextView::setSelectedRange(NSRange range) {
    buffer_.setSelectedRange(range);
    // Told on each call, even when the range is the same as before. Edits and the start of a
    // session move the selection in the buffer directly and do not pass here.
    if (auto delegate = this->delegate()) delegate->textViewDidChangeSelection(sharedTextView());
}

void UITextView::updateDisplay() {
    textLabel_->setFont(font_);
    textLabel_->setTextColor(textColor_);
    textLabel_->setText(buffer_.text());
    layoutText();
}

double UITextView::textWidthForWidth(double width) const {
    // Insets and the line padding come off both sides; a view narrower than their sum yields 0,
    // not a negative width.
    return std::max(0.0, width - textContainerInset_.left - textContainerInset_.right - 2 * kLineFragmentPadding);
}

// Done at once rather than at the next layout pass, so that a delegate
// hearing of a change reads the new content size.
void UITextView::layoutText() {
    CGRect bounds = this->bounds();
    double width = textWidthForWidth(bounds.size.width);
    // Rounded up so that a fractional height does not cut off the last line; the 1e6 leaves the
    // height practically unlimited.
    double height = std::ceil(textLabel_->sizeThatFits({width, 1e6}).height);
    textLabel_->setFrame(CGRectMake(textContainerInset_.left + kLineFragmentPadding, textContainerInset_.top, width, height));
    // The content is exactly as wide as the view, so the text gives it nothing to scroll sideways.
    setContentSize({bounds.size.width, height + textContainerInset_.top + textContainerInset_.bottom});
    // A view grown to fit text it had scrolled through shows the text from
    // its first line, not blank room under the last.
    const double lowest = std::max(-contentInset().top, contentSize().height - bounds.size.height + contentInset().bottom);
    // Only pulls back an offset that lies too far down. With no insets, content 300 high in a view
    // 200 high allows 100, so 150 becomes 100; content 50 high allows 0.
    if (contentOffset().y > lowest) setContentOffset({contentOffset().x, lowest});
}

// Typing at the end of a text taller than the view scrolls it up, so the
// caret stays in sight.
void UITextView::scrollCaretIntoView() {
    // A caret before the end of the text leaves the scroll position alone.
    if (NSMaxRange(buffer_.selectedRange()) < buffer_.length()) return;
    double visibleHeight = bounds().size.height - contentInset().top - contentInset().bottom;
    double bottomOffset = contentSize().height - visibleHeight - contentInset().top;
    // Moves down only, never back up. With content 300, bounds 200 and a bottom inset of 50, 150
    // points are visible and the offset becomes 150. Text shorter than the view gives a negative
    // value here and does not move it.
    if (bottomOffset > contentOffset().y) setContentOffset({contentOffset().x, bottomOffset});
}

void UITextView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    // A new width wraps the text differently, so height and content size are worked out again on
    // each layout pass.
    layoutText();
}

CGSize UITextView::sizeThatFits(CGSize size) const {
    // Measures as layoutText does, but for the offered width, which is returned unchanged; the
    // offered height is ignored.
    double height = std::ceil(textLabel_->sizeThatFits({textWidthForWidth(size.width), 1e6}).height);
    return {size.width, height + textContainerInset_.top + textContainerInset_.bottom};
}

// Editing.

bool UITextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder() || !window()) return false;
    auto self = sharedTextView();
    auto delegate = this->delegate();
    if (delegate && !delegate->textViewShouldBeginEditing(self)) return false;
    if (!UIScrollView::becomeFirstResponder()) return false;
    // Set only once the delegate and the base have both agreed; the caret then goes to the end of
    // the text.
    editing_ = true;
    buffer_.setSelectedRange({buffer_.length(), 0});
    if (delegate) delegate->textViewDidBeginEditing(self);
    NSNotificationCenter::defaultCenter()->postNotificationName(UITextViewTextDidBeginEditingNotification, self);
    // Comes after the callbacks, so a keyboard type they set is the one used.
    SoftwareKeyboard::shared()->inputBeganEditing(traits.keyboardType);
    return true;
}

bool UITextView::resignFirstResponder() {
    // Without a session the delegate has nothing to decide, and the base handles the call.
    if (!editing_) return UIScrollView::resignFirstResponder();
    auto self = sharedTextView();
    if (auto delegate = this->delegate(); delegate && !delegate->textViewShouldEndEditing(self)) return false;
    if (!UIScrollView::resignFirstResponder()) return false;
    finishEditing();
    return true;
}

void UITextView::didLoseFirstResponder() {
    // Ends the session when the responder role goes away by another route, without asking the
    // delegate; the check skips a session already finished.
    if (editing_) finishEditing();
}

void UITextView::finishEditing() {
    auto self = sharedTextView();
    // Cleared before the delegate and observers hear of the end, so they find the view no longer
    // editing.
    editing_ = false;
    buffer_.unmark();
    if (auto delegate = this->delegate()) delegate->textViewDidEndEditing(self);
    NSNotificationCenter::defaultCenter()->postNotificationName(UITextViewTextDidEndEditingNotification, self);
    SoftwareKeyboard::shared()->inputEndedEditing();
}

bool UITextView::replaceByUser(NSRange range, const std::string& replacement, bool marked) {
    auto self = sharedTextView();
    auto delegate = this->delegate();
    if (delegate && !delegate->shouldChangeTextInRange(self, range, replacement)) return false;
    buffer_.replace(range, replacement, marked);
    updateDisplay();
    // Must follow updateDisplay, which sets the content size this reads, and precede the delegate
    // call, so the delegate sees the final scroll position.
    scrollCaretIntoView();
    if (delegate) delegate->textViewDidChange(self);
    NSNotificationCenter::defaultCenter()->postNotificationName(UITextViewTextDidChangeNotification, self);
    return true;
}

void UITextView::touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    if (editable_ && !editing_) {
        becomeFirstResponder();
        // The touch that tries to start editing stops here, even when the delegate refuses; the
        // scroll view's handling gets touches during a session or in a read-only view.
        return;
    }
    UIScrollView::touchesEnded(touches, event);
}

// The edit menu and its actions.

void UITextView::showEditMenu(const NSObjectPtr& sender) {
    auto press = std::dynamic_pointer_cast<UIGestureRecognizer>(sender);
    if (!press || press->state() != UIGestureRecognizerStateBegan || !selectable_) return;
    // A read-only but selectable view shows the menu without starting a session; an editable one
    // must start editing first.
    if (editable_ && !becomeFirstResponder()) return;
    auto menu = UIMenuController::sharedMenuController();
    menu->setTargetRectInView(bounds(), sharedView());
    menu->setMenuVisibleAnimated(true, true);
}

bool UITextView::canPerformAction(const std::string& action, const NSObjectPtr& sender) {
    // The false says the text is never secure. An empty answer passes the question on to the
    // scroll view.
    if (auto answer = buffer_.canPerformEditAction(action, false, editable_ && editing_)) return *answer;
    return UIScrollView::canPerformAction(action, sender);
}
