#pragma once
// A text field that never pastes nor selects (password fields): its edit
// menu offers no paste, select or select-all, and those actions sent to it
// do nothing. Copy and cut follow the text field's own rules.
#include <memory>
#include <string>

#include "UITextField.h"

class ZUVTextFiled : public UITextField {
public:
    static std::shared_ptr<ZUVTextFiled> create(CGRect frame = CGRectZero);

    bool canPerformAction(const std::string& action, const NSObjectPtr& sender) override;
};
