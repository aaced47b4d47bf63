#pragma once
// What the keyboard talks to: the first responder that takes typing (a text
// field, a text view). Ranges are UTF-16 offsets, as everywhere in text.
// Marked text is an input method's composition in progress: shown in the
// text, replaced by the next marked text or by the characters chosen.
#include <optional>
#include <string>

#include "UTF16.h"

class UIKeyInput {
public:
    virtual ~UIKeyInput() = default;

    virtual bool hasText() const = 0;
    // What a key or a chosen candidate types ("\n": the return key).
    virtual void insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;

    virtual void setMarkedText(const std::string& markedText, NSRange selectedRange) = 0;
    virtual void unmarkText() = 0;
    virtual std::optional<NSRange> markedTextRange() const = 0;
};
