#pragma once
// A view that takes typing and writes down what the keyboard told it, for
// tests of the paths that carry keys and text to the first responder.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UIKeyInput.h"
#include "UTF16.h"
#include "UIView.h"

class TypingRecorderView : public UIView, public UIKeyInput {
public:
    static std::shared_ptr<TypingRecorderView> create(CGRect frame) {
        return createObject<TypingRecorderView>([&](TypingRecorderView& v) { return v.initWithFrame(frame); });
    }
    bool canBecomeFirstResponder() const override { return true; }

    bool hasText() const override { return !calls.empty(); }
    void insertText(const std::string& text) override {
        calls.push_back("insert " + text);
        marked.reset();
    }
    void deleteBackward() override { calls.push_back("delete"); }
    void setMarkedText(const std::string& text, NSRange selected) override {
        calls.push_back("mark " + text + " " + std::to_string(selected.location) + "+" +
                        std::to_string(selected.length));
        marked = text.empty() ? std::nullopt : std::optional<NSRange>(NSMakeRange(0, UTF16::length(text)));
    }
    void unmarkText() override { calls.push_back("unmark"); }
    std::optional<NSRange> markedTextRange() const override { return marked; }

    std::vector<std::string> calls;
    std::optional<NSRange> marked;
};
