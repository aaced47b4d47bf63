#pragma once
// What a text field and a text view share as the keyboard's partner: the
// text being edited, typing, backspace and composition while editing, and
// the bodies of the standard edit actions over the general pasteboard.
// Each view decides in replaceByUser whether a change happens (it asks its
// delegate) and who hears of it.
#include <optional>
#include <string>

#include "NSObject.h"
#include "TextEditingBuffer.h"
#include "UIKeyInput.h"

class EditableText : public UIKeyInput {
public:
    bool hasText() const override { return !buffer_.text().empty(); }
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void setMarkedText(const std::string& markedText, NSRange selectedRange) override;
    void unmarkText() override { buffer_.unmark(); }
    std::optional<NSRange> markedTextRange() const override { return buffer_.markedRange(); }

    // The standard edit actions (the edit menu sends them).
    void cut(const NSObjectPtr& sender);
    void copy(const NSObjectPtr& sender);
    void paste(const NSObjectPtr& sender);
    void select(const NSObjectPtr& sender);
    void selectAll(const NSObjectPtr& sender);

protected:
    TextEditingBuffer buffer_;
    bool editing_ = false;

    // Asks, then changes the text and tells everybody; false when refused.
    virtual bool replaceByUser(NSRange range, const std::string& replacement, bool marked) = 0;
    // Whether the selection may leave for the pasteboard (never from a
    // secure field).
    virtual bool maySelectionLeave() const { return true; }
    // The edit actions by name, for the view's own action table.
    bool lookupEditAction(const std::string& name, ActionHandler* handler);
};
