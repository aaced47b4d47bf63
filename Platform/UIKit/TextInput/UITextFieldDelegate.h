#pragma once
// What a text field asks and tells its delegate. Every method is optional;
// the defaults let everything happen. Ranges are UTF-16 offsets.
#include <memory>
#include <string>

#include "UTF16.h"

class UITextField;

class UITextFieldDelegate {
public:
    virtual ~UITextFieldDelegate() = default;

    virtual bool textFieldShouldBeginEditing(const std::shared_ptr<UITextField>& textField) {
        (void)textField;
        return true;
    }
    virtual void textFieldDidBeginEditing(const std::shared_ptr<UITextField>& textField) { (void)textField; }
    virtual bool textFieldShouldEndEditing(const std::shared_ptr<UITextField>& textField) {
        (void)textField;
        return true;
    }
    virtual void textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) { (void)textField; }
    // Asked before typing, deleting, pasting or cutting changes the text.
    // A delegate that answers false may set the text itself (a trimmed one).
    virtual bool shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                               const std::string& replacementString) {
        (void)textField;
        (void)range;
        (void)replacementString;
        return true;
    }
    virtual bool textFieldShouldClear(const std::shared_ptr<UITextField>& textField) {
        (void)textField;
        return true;
    }
    virtual bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) {
        (void)textField;
        return true;
    }
};
