#include "EditableText.h"

#include "UIPasteboard.h"

bool EditableText::lookupEditAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<EditableText> actions{
        {"cut:", &EditableText::cut},       {"copy:", &EditableText::copy},           {"paste:", &EditableText::paste},
        {"select:", &EditableText::select}, {"selectAll:", &EditableText::selectAll},
    };
    return actions.find(this, name, handler);
}

void EditableText::insertText(const std::string& text) {
    if (editing_) replaceByUser(buffer_.rangeForTyping(), text, false);
}

void EditableText::deleteBackward() {
    if (!editing_) return;
    if (auto range = buffer_.rangeForBackspace()) replaceByUser(*range, "", false);
}

// The composition replaces the marked text (or the selection when it
// starts), so each step reaches the delegate as a change of its own.
void EditableText::setMarkedText(const std::string& markedText, NSRange) {
    if (editing_) replaceByUser(buffer_.rangeForTyping(), markedText, true);
}

void EditableText::copy(const NSObjectPtr&) {
    if (!maySelectionLeave() || buffer_.selectedRange().length == 0) return;
    UIPasteboard::generalPasteboard()->setString(buffer_.selectedText());
}

void EditableText::cut(const NSObjectPtr&) {
    if (!editing_ || !maySelectionLeave() || buffer_.selectedRange().length == 0) return;
    std::string selected = buffer_.selectedText();
    if (replaceByUser(buffer_.selectedRange(), "", false)) UIPasteboard::generalPasteboard()->setString(selected);
}

void EditableText::paste(const NSObjectPtr&) {
    auto text = UIPasteboard::generalPasteboard()->string();
    if (editing_ && text) replaceByUser(buffer_.rangeForTyping(), *text, false);
}

void EditableText::select(const NSObjectPtr&) {
    buffer_.selectWord();
}

void EditableText::selectAll(const NSObjectPtr&) {
    buffer_.selectAll();
}
