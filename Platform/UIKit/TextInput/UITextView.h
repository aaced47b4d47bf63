#pragma once
// A multi-line text view on a scroll view. A tap makes it first responder
// when it is editable; typing (marked composition included) goes through
// the delegate's shouldChangeTextInRange, then the text changes, the
// delegate hears textViewDidChange and UITextViewTextDidChangeNotification
// is posted with the view as its sender. Text set in code does neither.
// The text wraps inside the text container inset (8 points above and below)
// and 5 points of line padding; the content grows with it.
#include <memory>
#include <optional>
#include <string>

#include "NSAttributedString.h"
#include "EditableText.h"
#include "UILabel.h"
#include "UIScrollView.h"
#include "UITextInputTraits.h"
#include "UITextViewDelegate.h"

inline constexpr const char* UITextViewTextDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
inline constexpr const char* UITextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";
inline constexpr const char* UITextViewTextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";

class UITextView : public UIScrollView, public EditableText {
public:
    static constexpr double kLineFragmentPadding = 5;

    static std::shared_ptr<UITextView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    const std::string& text() const { return buffer_.text(); }
    virtual void setText(const std::string& text);
    NSAttributedStringPtr attributedText() const { return textLabel_->attributedText(); }
    void setAttributedText(const NSAttributedStringPtr& text);
    UIFontPtr font() const { return font_; }
    void setFont(const UIFontPtr& font);
    UIColorPtr textColor() const { return textColor_; }
    void setTextColor(const UIColorPtr& color);
    NSTextAlignment textAlignment() const { return textLabel_->textAlignment(); }
    void setTextAlignment(NSTextAlignment alignment);
    UIEdgeInsets textContainerInset() const { return textContainerInset_; }
    void setTextContainerInset(UIEdgeInsets inset);

    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }
    UITextInputTraits traits;

    std::shared_ptr<UITextViewDelegate> delegate() const { return textDelegate_.lock(); }
    void setDelegate(const std::weak_ptr<UITextViewDelegate>& delegate);

    bool isEditing() const { return editing_; }
    // The view that shows the text (a description of the screen shows the
    // text on the text view's own line).
    bool isOwnPart(const UIView& view) const { return &view == textLabel_.get(); }
    NSRange selectedRange() const { return buffer_.selectedRange(); }
    void setSelectedRange(NSRange range);

    bool canPerformAction(const std::string& action, const NSObjectPtr& sender) override;

    bool canBecomeFirstResponder() const override { return editable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void didLoseFirstResponder() override;

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override;
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;
    std::shared_ptr<UITextView> sharedTextView() const;
    bool replaceByUser(NSRange range, const std::string& replacement, bool marked) override;

private:
    std::weak_ptr<UITextViewDelegate> textDelegate_;
    UIFontPtr font_;
    UIColorPtr textColor_;
    UIEdgeInsets textContainerInset_;
    bool editable_ = true;
    bool selectable_ = true;
    std::shared_ptr<UILabel> textLabel_;

    void finishEditing();
    void showEditMenu(const NSObjectPtr& sender);
    void updateDisplay();
    double textWidthForWidth(double width) const;
    void layoutText();
    void scrollCaretIntoView();
};
