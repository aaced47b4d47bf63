/*
 * Draws a single line of text with two labels and a clear button laid over a text buffer, and runs
 * the editing session on top of it. Setters store a value and mostly funnel into updateDisplay,
 * which pushes the state into the subviews and asks for layout; the rect methods then place the
 * parts according to what is hidden. A session opens in becomeFirstResponder and closes in
 * finishEditing, and editing_ marks the time between. Changes by the person pass through
 * replaceByUser or clearTapped, which ask the delegate first and announce the change afterwards.
 */
#include "UITextField.h"

#include <algorithm>
#include <cmath>

#include "NSNotificationCenter.h"
#include "NSString+ComposedCharacters.h"
#include "SoftwareKeyboard.h"
#include "UILongPressGestureRecognizer.h"
#include "UIMenuController.h"

namespace {

constexpr double kClearButtonSize = 19;
constexpr double kClearButtonMargin = 6;
constexpr double kBorderPadding = 7;

}  // namespace

std::shared_ptr<UITextField> UITextField::create(CGRect frame) {
    return createObject<UITextField>([&](UITextField& field) { return field.initWithFrame(frame); });
}

std::shared_ptr<UITextField> UITextField::sharedField() const {
    // The cast is unchecked; it holds because the object behind sharedView() is this field.
    return std::static_pointer_cast<UITextField>(sharedView());
}

bool UITextField::initWithFrame(CGRect frame) {
    // A refusal by the base ends setup before any subview exists.
    if (!UIControl::initWithFrame(frame)) return false;
    font_ = UIFont::systemFontOfSize(17);
    textColor_ = UIColor::blackColor();
    placeholderLabel_ = UILabel::create();
    placeholderLabel_->setTextColor(UIColor::colorWithRGBValue(0xC7C7CD));
    addSubview(placeholderLabel_);
    textLabel_ = UILabel::create();
    addSubview(textLabel_);
    clearButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    // A multiplication sign: the app's CJK font has it, where a dingbat
    // cross would draw as a missing-glyph box.
    clearButton_->setTitle("×", UIControlStateNormal);
    clearButton_->setTitleColor(UIColor::colorWithRGBValue(0x8E8E93), UIControlStateNormal);
    clearButton_->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    // Actions are found by name, so this string and the one for the long press must match the keys
    // in lookupAction.
    clearButton_->addTarget(sharedField(), "clearTapped:", UIControlEventTouchUpInside);
    addSubview(clearButton_);
    addGestureRecognizer(UILongPressGestureRecognizer::create(sharedField(), "showEditMenu:"));
    // Must come after the labels and the button are made: updateDisplay uses all three without a
    // null check.
    updateDisplay();
    return true;
}

bool UITextField::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<UITextField> actions{
        {"clearTapped:", &UITextField::clearTapped},
        {"showEditMenu:", &UITextField::showEditMenu},
    };
    // The first match wins: the field's own actions, then the shared edit actions, then whatever
    // UIControl knows.
    return actions.find(this, name, handler) || lookupEditAction(name, handler) || UIControl::lookupAction(name, handler);
}

// Properties.

void UITextField::setText(const std::string& text) {
    // Writes the buffer directly; going through replaceByUser would ask the delegate and announce
    // the change.
    buffer_.setText(text);
    updateDisplay();
}

std::optional<std::string> UITextField::placeholder() const {
    if (attributedPlaceholder_) return attributedPlaceholder_->string();
    return placeholder_;
}

void UITextField::setPlaceholder(const std::optional<std::string>& placeholder) {
    placeholder_ = placeholder;
    // The attributed version takes precedence in placeholder() and updateDisplay, so an old one
    // left here would hide the new plain text.
    attributedPlaceholder_ = nullptr;
    updateDisplay();
}

void UITextField::setAttributedPlaceholder(const NSAttributedStringPtr& placeholder) {
    attributedPlaceholder_ = placeholder;
    // Keeps the plain copy in step; a null attributed string clears both, which leaves no
    // placeholder at all.
    placeholder_ = placeholder ? std::optional(placeholder->string()) : std::nullopt;
    updateDisplay();
}

void UITextField::setFont(const UIFontPtr& font) {
    // Null falls back to the 17 point system font, so font_ stays usable for sizeThatFits, which
    // dereferences it.
    font_ = font ? font : UIFont::systemFontOfSize(17);
    updateDisplay();
}

void UITextField::setTextColor(const UIColorPtr& color) {
    textColor_ = color;
    updateDisplay();
}

void UITextField::setTextAlignment(NSTextAlignment alignment) {
    alignment_ = alignment;
    updateDisplay();
}

void UITextField::setBorderStyle(UITextBorderStyle style) {
    borderStyle_ = style;
    // Line and bezel come out alike, a thin square frame; only the rounded style gets a corner
    // radius.
    bool framed = style != UITextBorderStyleNone;
    layer()->setBorderWidth(framed ? 0.5 : 0);
    layer()->setBorderColor(framed ? UIColor::colorWithRGBValue(0xCCCCCC) : nullptr);
    layer()->setCornerRadius(style == UITextBorderStyleRoundedRect ? 5 : 0);
    // The style changes horizontalPadding between 0 and 7, which moves the text, but no content or
    // visibility, so layout alone is enough.
    setNeedsLayout();
}

void UITextField::setClearButtonMode(UITextFieldViewMode mode) {
    clearButtonMode_ = mode;
    updateDisplay();
}

void UITextField::setLeftView(const UIViewPtr& view) {
    // The old view leaves before the new one is added, so at most one left view is attached. A new
    // view stays hidden while leftViewMode_ has its initial value, never.
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = view;
    if (view) addSubview(view);
    updateDisplay();
}

void UITextField::setLeftViewMode(UITextFieldViewMode mode) {
    leftViewMode_ = mode;
    updateDisplay();
}

void UITextField::setRightView(const UIViewPtr& view) {
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = view;
    if (view) addSubview(view);
    updateDisplay();
}

void UITextField::setRightViewMode(UITextFieldViewMode mode) {
    rightViewMode_ = mode;
    updateDisplay();
}

void UITextField::setSecureTextEntry(bool secure) {
    // traits is public, and writing the flag there directly leaves the label as it was until the
    // next updateDisplay; this setter refreshes it at once.
    traits.secureTextEntry = secure;
    updateDisplay();
}

// What shows.

std::string UITextField::displayedText() const {
    if (!traits.secureTextEntry) return buffer_.text();
    std::string bullets;
    // Counts composed characters, not bytes, so a character stored in several UTF-8 bytes does not
    // give away its length in bullets.
    std::size_t count = NSString_ComposedCharacters::composedCharacterCount(buffer_.text());
    for (std::size_t i = 0; i < count; ++i) bullets += "\u2022";
    return bullets;
}

bool UITextField::isShowingPlaceholder() const {
    return !placeholderLabel_->isHidden();
}

// The answer depends on editing_, so updateDisplay has to run each time that flag flips;
// becomeFirstResponder and finishEditing both see to it.
bool UITextField::modeShows(UITextFieldViewMode mode) const {
    switch (mode) {
    case UITextFieldViewModeNever: return false;
    case UITextFieldViewModeWhileEditing: return editing_;
    case UITextFieldViewModeUnlessEditing: return !editing_;
    case UITextFieldViewModeAlways: return true;
    }
    // Reached only by a value outside the four modes, which then counts as never.
    return false;
}

void UITextField::updateDisplay() {
    textLabel_->setFont(font_);
    textLabel_->setTextColor(textColor_);
    textLabel_->setTextAlignment(alignment_);
    textLabel_->setText(displayedText());
    if (attributedPlaceholder_) {
        placeholderLabel_->setFont(font_);
        placeholderLabel_->setAttributedText(attributedPlaceholder_);
    } else {
        placeholderLabel_->setFont(font_);
        placeholderLabel_->setText(placeholder_.value_or(""));
    }
    placeholderLabel_->setTextAlignment(alignment_);
    // Only a missing placeholder hides the label while the text is empty; a placeholder that is
    // set but empty still counts as showing.
    placeholderLabel_->setHidden(!buffer_.text().empty() || !placeholder());
    clearButton_->setHidden(buffer_.text().empty() || !modeShows(clearButtonMode_));
    if (leftView_) leftView_->setHidden(!modeShows(leftViewMode_));
    if (rightView_) rightView_->setHidden(!modeShows(rightViewMode_));
    // Hiding or showing a side view or the clear button changes the room left for the text, so the
    // frames must be worked out again.
    setNeedsLayout();
}

double UITextField::horizontalPadding() const {
    return borderStyle_ == UITextBorderStyleNone ? 0 : kBorderPadding;
}

CGRect UITextField::leftViewRectForBounds(CGRect bounds) const {
    if (!leftView_) return CGRectZero;
    CGSize size = leftView_->frame().size;
    // Keeps the view's own size and centres it vertically on a whole point: a view 20 high in a
    // field 30 high gets y = 5.
    return CGRectMake(0, std::round((bounds.size.height - size.height) / 2), size.width, size.height);
}

CGRect UITextField::rightViewRectForBounds(CGRect bounds) const {
    if (!rightView_) return CGRectZero;
    CGSize size = rightView_->frame().size;
    return CGRectMake(bounds.size.width - size.width, std::round((bounds.size.height - size.height) / 2), size.width,
                      size.height);
}

CGRect UITextField::clearButtonRectForBounds(CGRect bounds) const {
    double right = bounds.size.width - kClearButtonMargin;
    // A visible right view pushes the button inward by its width. In a field 200 by 30 the button
    // starts at 200 - 6 - 19 = 175, or at 145 beside a right view 30 wide; y is 5.5 rounded to 6.
    if (rightView_ && !rightView_->isHidden()) right -= rightView_->frame().size.width;
    return CGRectMake(right - kClearButtonSize, std::round((bounds.size.height - kClearButtonSize) / 2), kClearButtonSize,
                      kClearButtonSize);
}

CGRect UITextField::textRectForBounds(CGRect bounds) const {
    double left = horizontalPadding();
    double right = bounds.size.width - horizontalPadding();
    // Padding and side view do not add up; the larger wins. With a border, a left view 30 wide
    // starts the text at 30, while one 5 wide leaves it at the padding of 7.
    if (leftView_ && !leftView_->isHidden()) left = std::max(left, CGRectGetMaxX(leftViewRectForBounds(bounds)));
    if (rightView_ && !rightView_->isHidden()) right = std::min(right, rightViewRectForBounds(bounds).origin.x);
    if (!clearButton_->isHidden()) right = std::min(right, clearButtonRectForBounds(bounds).origin.x);
    // In a field too narrow for its parts right falls below left, and the width stops at 0 instead
    // of going negative. With a border, a visible clear button and a width of 200, the text runs
    // from 7 to 175, so it is 168 wide.
    return CGRectMake(left, 0, std::max(0.0, right - left), bounds.size.height);
}

void UITextField::layoutSubviews() {
    UIControl::layoutSubviews();
    CGRect bounds = this->bounds();
    if (leftView_) leftView_->setFrame(leftViewRectForBounds(bounds));
    if (rightView_) rightView_->setFrame(rightViewRectForBounds(bounds));
    clearButton_->setFrame(clearButtonRectForBounds(bounds));
    // Subclasses may override either rect; the swap happens because both ends of a session call
    // updateDisplay, which requests layout.
    textLabel_->setFrame(editing_ ? editingRectForBounds(bounds) : textRectForBounds(bounds));
    placeholderLabel_->setFrame(placeholderRectForBounds(bounds));
}

CGSize UITextField::sizeThatFits(CGSize) const {
    // Measures the text label in practically unlimited room and ignores the offered size.
    // Placeholder, side views and clear button add nothing. With a border, text 80 wide and a line
    // height of 20.3 give 80 + 14 = 94 by 21 + 12 = 33.
    CGSize text = textLabel_->sizeThatFits({1e6, 1e6});
    return {text.width + 2 * horizontalPadding(), std::ceil(font_->lineHeight()) + (borderStyle_ == UITextBorderStyleNone ? 0 : 12)};
}

CGSize UITextField::intrinsicContentSize() const {
    return sizeThatFits(CGSizeZero);
}

// Editing.

bool UITextField::becomeFirstResponder() {
    // Asking again during a session succeeds without repeating the delegate calls, the event or
    // the notification.
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder() || !window()) return false;
    auto self = sharedField();
    auto delegate = this->delegate();
    if (delegate && !delegate->textFieldShouldBeginEditing(self)) return false;
    // editing_ is set only after both the delegate and the base have agreed, so a refusal leaves
    // the field untouched.
    if (!UIControl::becomeFirstResponder()) return false;
    editing_ = true;
    // Clearing here goes straight to the buffer, so no editing-changed event follows. It precedes
    // the next line so that the caret lands at the end of what remains.
    if (clearsOnBeginEditing) buffer_.setText("");
    buffer_.setSelectedRange({buffer_.length(), 0});
    updateDisplay();
    if (delegate) delegate->textFieldDidBeginEditing(self);
    sendActionsForControlEvents(UIControlEventEditingDidBegin);
    NSNotificationCenter::defaultCenter()->postNotificationName(UITextFieldTextDidBeginEditingNotification, self);
    // The type is read after the delegate and listeners have run, so one they set while editing
    // begins still reaches the keyboard.
    SoftwareKeyboard::shared()->inputBeganEditing(traits.keyboardType);
    return true;
}

bool UITextField::resignFirstResponder() {
    // Outside a session there is nothing to end, so the delegate is not asked.
    if (!editing_) return UIControl::resignFirstResponder();
    auto self = sharedField();
    if (auto delegate = this->delegate(); delegate && !delegate->textFieldShouldEndEditing(self)) return false;
    if (!UIControl::resignFirstResponder()) return false;
    finishEditing();
    return true;
}

void UITextField::didLoseFirstResponder() {
    // Covers losing the responder role by a route other than resignFirstResponder; the delegate is
    // not asked for permission here. The check keeps a session already finished from being
    // announced twice.
    if (editing_) finishEditing();
}

void UITextField::finishEditing() {
    // Holding a strong reference keeps the field alive even if a callback below drops the last
    // outside one.
    auto self = sharedField();
    // Cleared before updateDisplay so the view modes see the field as no longer editing, and
    // before the callbacks so isEditing() answers false in them.
    editing_ = false;
    buffer_.unmark();
    updateDisplay();
    if (auto delegate = this->delegate()) delegate->textFieldDidEndEditing(self);
    sendActionsForControlEvents(UIControlEventEditingDidEnd);
    NSNotificationCenter::defaultCenter()->postNotificationName(UITextFieldTextDidEndEditingNotification, self);
    SoftwareKeyboard::shared()->inputEndedEditing();
}

bool UITextField::replaceByUser(NSRange range, const std::string& replacement, bool marked) {
    auto self = sharedField();
    // The delegate sees the range in the text as it was before the change. On refusal nothing is
    // replaced or announced, and the caller gets false.
    if (auto delegate = this->delegate(); delegate && !delegate->shouldChangeCharactersInRange(self, range, replacement)) {
        return false;
    }
    buffer_.replace(range, replacement, marked);
    updateDisplay();
    sendActionsForControlEvents(UIControlEventEditingChanged);
    NSNotificationCenter::defaultCenter()->postNotificationName(UITextFieldTextDidChangeNotification, self);
    return true;
}

void UITextField::insertText(const std::string& text) {
    // Only a lone newline during a session counts as the return key; longer text containing one is
    // handed on as ordinary input.
    if (editing_ && text == "\n") returnPressed();
    else EditableText::insertText(text);
}

void UITextField::returnPressed() {
    auto self = sharedField();
    if (auto delegate = this->delegate(); delegate && !delegate->textFieldShouldReturn(self)) return;
    // Read before the event goes out, since a handler may add or remove listeners while it runs.
    bool listened = (allControlEvents() & UIControlEventEditingDidEndOnExit) != 0;
    sendActionsForControlEvents(UIControlEventEditingDidEndOnExit);
    if (listened) resignFirstResponder();
}

void UITextField::clearTapped(const NSObjectPtr&) {
    auto self = sharedField();
    if (auto delegate = this->delegate(); delegate && !delegate->textFieldShouldClear(self)) return;
    // A tap outside a session starts one first, and if that is refused the text stays.
    if (!editing_ && !becomeFirstResponder()) return;
    buffer_.setText("");
    updateDisplay();
    // Clearing bypasses replaceByUser, so shouldChangeCharactersInRange is not asked; the event
    // and notification are therefore sent here.
    sendActionsForControlEvents(UIControlEventEditingChanged);
    NSNotificationCenter::defaultCenter()->postNotificationName(UITextFieldTextDidChangeNotification, self);
}

void UITextField::endTrackingWithTouch(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>& event) {
    UIControl::endTrackingWithTouch(touch, event);
    // Either test is enough: the tracked inside state, or the touch's final place in the field's
    // own coordinates.
    if (isTouchInside() || pointInside(touch->locationInView(sharedView()), event)) becomeFirstResponder();
}

// The edit menu and its actions.

void UITextField::showEditMenu(const NSObjectPtr& sender) {
    auto press = std::dynamic_pointer_cast<UIGestureRecognizer>(sender);
    // A long press reports several states; acting on the first alone opens the menu once per
    // press. A sender that is no gesture recognizer casts to null and is ignored.
    if (!press || press->state() != UIGestureRecognizerStateBegan) return;
    // Editing must be on before the menu appears, because canPerformAction passes editing_ on when
    // it decides what to offer.
    if (!becomeFirstResponder()) return;
    auto menu = UIMenuController::sharedMenuController();
    menu->setTargetRectInView(bounds(), sharedView());
    menu->setMenuVisibleAnimated(true, true);
}

bool UITextField::canPerformAction(const std::string& action, const NSObjectPtr& sender) {
    // An empty answer means the buffer has no say on this action, and UIControl decides; a false
    // answer is final.
    if (auto answer = buffer_.canPerformEditAction(action, traits.secureTextEntry, isEnabled() && editing_)) return *answer;
    return UIControl::canPerformAction(action, sender);
}
