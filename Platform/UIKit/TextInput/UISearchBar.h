#pragma once
// A search bar: one search field (a text field with a magnifier icon on its
// left) on a band of the bar tint. The bar stands in for its field as first
// responder and tells its delegate what the field hears: the begin of
// editing (asked first), each change the person makes, the end, and the
// keyboard's search key, which leaves the keyboard up (the delegate
// resigns when it wants). It shows no cancel button of its own.
#include <memory>
#include <optional>
#include <string>

#include "UIColor.h"
#include "UIFont.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UISearchBarDelegate.h"
#include "UITextField.h"
#include "UIView.h"

class UISearchBar : public UIView, public UITextFieldDelegate {
public:
    static std::shared_ptr<UISearchBar> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    std::string text() const { return searchField_->text(); }
    // Text set in code tells the delegate nothing.
    void setText(const std::string& text) { searchField_->setText(text); }
    std::optional<std::string> placeholder() const { return searchField_->placeholder(); }
    void setPlaceholder(const std::optional<std::string>& placeholder) { searchField_->setPlaceholder(placeholder); }

    // The band around the field; null shows the default light grey.
    UIColorPtr barTintColor() const { return barTintColor_; }
    void setBarTintColor(const UIColorPtr& color);
    // The magnifier on the field's left (the search icon).
    UIImagePtr searchIconImage() const { return searchIcon_->image(); }
    void setSearchIconImage(const UIImagePtr& image);
    UIFontPtr searchFieldFont() const { return searchField_->font(); }
    void setSearchFieldFont(const UIFontPtr& font) { searchField_->setFont(font); }
    // How the scope bar's titles would be drawn; kept for owners that set it
    // (the bar shows no scope bar).
    UIFontPtr scopeBarTitleFont;
    UIColorPtr scopeBarTitleColor;

    const std::shared_ptr<UITextField>& searchField() const { return searchField_; }

    std::shared_ptr<UISearchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<UISearchBarDelegate>& delegate) { delegate_ = delegate; }

    bool canBecomeFirstResponder() const override { return searchField_->canBecomeFirstResponder(); }
    bool becomeFirstResponder() override { return searchField_->becomeFirstResponder(); }
    bool resignFirstResponder() override { return searchField_->resignFirstResponder(); }
    bool isSearchFieldFirstResponder() const { return searchField_->isFirstResponder(); }

    void layoutSubviews() override;

    // The field's questions, answered with the delegate's.
    bool textFieldShouldBeginEditing(const std::shared_ptr<UITextField>& textField) override;
    void textFieldDidBeginEditing(const std::shared_ptr<UITextField>& textField) override;
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) override;
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<UISearchBar> sharedBar();
    void searchFieldChanged(const NSObjectPtr& sender);

    std::weak_ptr<UISearchBarDelegate> delegate_;
    std::shared_ptr<UITextField> searchField_;
    std::shared_ptr<UIImageView> searchIcon_;
    UIColorPtr barTintColor_;
};
