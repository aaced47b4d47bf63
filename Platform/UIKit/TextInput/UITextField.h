#pragma once
// A one-line text field. A tap makes it first responder (when its delegate
// agrees) and the keyboard comes up; typing goes through the delegate's
// shouldChangeCharactersInRange, then the text changes, the editing-changed
// event is sent and UITextFieldTextDidChangeNotification posted. Text set
// in code does none of that. The return key asks textFieldShouldReturn and
// sends editing-did-end-on-exit (resigning when somebody listens to it). A
// long press shows the edit menu; which edit actions it offers follows
// canPerformAction (subclasses refuse paste, select or select-all there).
// Secure entry shows a bullet per character and never copies.
#include <memory>
#include <optional>
#include <string>

#include "NSAttributedString.h"
#include "EditableText.h"
#include "UIButton.h"
#include "UIControl.h"
#include "UILabel.h"
#include "UITextFieldDelegate.h"
#include "UITextInputTraits.h"

inline constexpr const char* UITextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* UITextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";
inline constexpr const char* UITextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";

enum UITextBorderStyle : int64_t {
    UITextBorderStyleNone = 0,
    UITextBorderStyleLine = 1,
    UITextBorderStyleBezel = 2,
    UITextBorderStyleRoundedRect = 3,
};

enum UITextFieldViewMode : int64_t {
    UITextFieldViewModeNever = 0,
    UITextFieldViewModeWhileEditing = 1,
    UITextFieldViewModeUnlessEditing = 2,
    UITextFieldViewModeAlways = 3,
};

class UITextField : public UIControl, public EditableText {
public:
    static std::shared_ptr<UITextField> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    const std::string& text() const { return buffer_.text(); }
    void setText(const std::string& text);
    std::optional<std::string> placeholder() const;
    void setPlaceholder(const std::optional<std::string>& placeholder);
    NSAttributedStringPtr attributedPlaceholder() const { return attributedPlaceholder_; }
    void setAttributedPlaceholder(const NSAttributedStringPtr& placeholder);

    UIFontPtr font() const { return font_; }
    void setFont(const UIFontPtr& font);
    UIColorPtr textColor() const { return textColor_; }
    void setTextColor(const UIColorPtr& color);
    NSTextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(NSTextAlignment alignment);
    UITextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(UITextBorderStyle style);

    UITextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(UITextFieldViewMode mode);
    bool clearsOnBeginEditing = false;
    UIViewPtr leftView() const { return leftView_; }
    void setLeftView(const UIViewPtr& view);
    UITextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(UITextFieldViewMode mode);
    UIViewPtr rightView() const { return rightView_; }
    void setRightView(const UIViewPtr& view);
    UITextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(UITextFieldViewMode mode);

    UITextInputTraits traits;
    bool isSecureTextEntry() const { return traits.secureTextEntry; }
    void setSecureTextEntry(bool secure);
    UIKeyboardType keyboardType() const { return traits.keyboardType; }
    void setKeyboardType(UIKeyboardType type) { traits.keyboardType = type; }

    std::shared_ptr<UITextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<UITextFieldDelegate>& delegate) { delegate_ = delegate; }

    bool isEditing() const { return editing_; }
    NSRange selectedRange() const { return buffer_.selectedRange(); }
    void setSelectedRange(NSRange range) { buffer_.setSelectedRange(range); }

    // What a person sees: the text (bullets when secure), the placeholder
    // while the text is empty, the clear button per its mode.
    std::string displayedText() const;
    bool isShowingPlaceholder() const;
    const std::shared_ptr<UIButton>& clearButton() const { return clearButton_; }
    bool isShowingClearButton() const { return !clearButton_->isHidden(); }
    // The views the field keeps for its text, placeholder and clear button
    // (a description of the screen shows them as the field's own state).
    bool isOwnPart(const UIView& view) const {
        return &view == textLabel_.get() || &view == placeholderLabel_.get() || &view == clearButton_.get();
    }

    // The keyboard's return key ("\n") ends the line instead of typing.
    void insertText(const std::string& text) override;

    bool canPerformAction(const std::string& action, const NSObjectPtr& sender) override;

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void didLoseFirstResponder() override;

    virtual CGRect textRectForBounds(CGRect bounds) const;
    virtual CGRect editingRectForBounds(CGRect bounds) const { return textRectForBounds(bounds); }
    virtual CGRect placeholderRectForBounds(CGRect bounds) const { return textRectForBounds(bounds); }
    virtual CGRect clearButtonRectForBounds(CGRect bounds) const;
    virtual CGRect leftViewRectForBounds(CGRect bounds) const;
    virtual CGRect rightViewRectForBounds(CGRect bounds) const;

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override;
    CGSize intrinsicContentSize() const override;
    void endTrackingWithTouch(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>& event) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;
    std::shared_ptr<UITextField> sharedField() const;
    bool replaceByUser(NSRange range, const std::string& replacement, bool marked) override;
    bool maySelectionLeave() const override { return !traits.secureTextEntry; }

private:
    std::weak_ptr<UITextFieldDelegate> delegate_;
    std::optional<std::string> placeholder_;
    NSAttributedStringPtr attributedPlaceholder_;
    UIFontPtr font_;
    UIColorPtr textColor_;
    NSTextAlignment alignment_ = NSTextAlignmentNatural;
    UITextBorderStyle borderStyle_ = UITextBorderStyleNone;
    UITextFieldViewMode clearButtonMode_ = UITextFieldViewModeNever;
    UIViewPtr leftView_;
    UITextFieldViewMode leftViewMode_ = UITextFieldViewModeNever;
    UIViewPtr rightView_;
    UITextFieldViewMode rightViewMode_ = UITextFieldViewModeNever;
    std::shared_ptr<UILabel> textLabel_;
    std::shared_ptr<UILabel> placeholderLabel_;
    std::shared_ptr<UIButton> clearButton_;

    void finishEditing();
    void returnPressed();
    void clearTapped(const NSObjectPtr& sender);
    void showEditMenu(const NSObjectPtr& sender);
    void updateDisplay();
    bool modeShows(UITextFieldViewMode mode) const;
    double horizontalPadding() const;
};
