#pragma once
// The part of a web view that shows the page and takes a finger and the
// keyboard for it: the engine's newest picture is its layer's contents; a
// touch that lifts where it came down is a tap, one that moves beyond a
// small slop scrolls the page with the finger; while the page has a text
// input focused, this view is the first responder and typing goes to the
// page.
#include <memory>
#include <optional>

#include "CGImage.h"
#include "UIKeyInput.h"
#include "UIView.h"

class WebEngine;

class WebContentView : public UIView, public UIKeyInput {
public:
    // How far a finger moves before a touch scrolls instead of tapping.
    static constexpr double kScrollSlop = 8;

    static std::shared_ptr<WebContentView> create(CGRect frame = CGRectZero) {
        return createObject<WebContentView>([frame](WebContentView& view) { return view.initWithFrame(frame); });
    }

    void setEngine(WebEngine* engine) { engine_ = engine; }

    // The one place a page's picture reaches the screen: the layer's bitmap.
    void showFrame(const CGImagePtr& frame, double scale);

    // The page focused (or left) a text input.
    void setEditing(bool editing);
    bool isEditing() const { return editing_; }

    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

    bool canBecomeFirstResponder() const override { return editing_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void didLoseFirstResponder() override;

    // UIKeyInput: the page's input keeps the text, so composition is shown
    // only once the characters are chosen.
    bool hasText() const override { return true; }
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void setMarkedText(const std::string&, NSRange) override {}
    void unmarkText() override {}
    std::optional<NSRange> markedTextRange() const override { return std::nullopt; }

private:
    WebEngine* engine_ = nullptr;  // owned by the web view, which owns this view
    bool editing_ = false;
    bool keyboardShown_ = false;
    std::shared_ptr<UITouch> touch_;
    CGPoint touchStart_;
    CGPoint lastPoint_;
    bool scrolling_ = false;

    void endKeyboard();
};
