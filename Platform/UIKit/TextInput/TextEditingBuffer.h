#pragma once
// The text being edited in a field or a text view: the text, the selection
// and the marked (composing) range, all located by UTF-16 offsets. It
// works out which range a keystroke, a backspace or an edit action
// replaces, and whether an edit action makes sense now; the view asks its
// delegate before it lets a replacement happen.
#include <optional>
#include <string>

#include "UTF16.h"

class TextEditingBuffer {
public:
    const std::string& text() const { return text_; }
    // Text set from outside: the caret goes to the end, nothing is marked.
    void setText(const std::string& text);
    std::size_t length() const { return UTF16::length(text_); }

    NSRange selectedRange() const { return selection_; }
    void setSelectedRange(NSRange range);
    std::optional<NSRange> markedRange() const { return marked_; }
    void unmark() { marked_.reset(); }
    std::string selectedText() const { return UTF16::substring(text_, selection_); }

    // What typing replaces: the marked text, else the selection.
    NSRange rangeForTyping() const;
    // What a backspace removes: the marked text, else the selection, else
    // the whole character before the caret (none at the start).
    std::optional<NSRange> rangeForBackspace() const;
    // Replaces `range`; the caret follows the new text, which is marked
    // when `marked` (and not empty).
    void replace(NSRange range, const std::string& replacement, bool marked);

    // The word around the caret (letters and digits), or the character
    // after it.
    void selectWord();
    void selectAll() { selection_ = {0, length()}; }

    // Whether a standard edit action ("cut:", "copy:", "paste:", "select:",
    // "selectAll:") makes sense now; nullopt for other actions.
    std::optional<bool> canPerformEditAction(const std::string& action, bool secure, bool editable) const;

private:
    std::string text_;
    NSRange selection_;
    std::optional<NSRange> marked_;

    NSRange clamped(NSRange range) const;
};
