#pragma once
// A multi-line text view that shows a grey placeholder while it is empty
// (feedback and address forms). The placeholder follows what the person
// types through the view's own text-change notification, and text set in
// code through setText.
#include <memory>
#include <optional>
#include <string>

#include "UITextView.h"

class ZUVTextView : public UITextView {
public:
    // Where the placeholder is drawn: this far inside the view's frame.
    static constexpr double kPlaceholderInset = 8;
    // The placeholder's grey: white level 0.702 (a single-precision value,
    // widened) at full alpha.
    static UIColorPtr defaultPlaceholderTextColor();

    static std::shared_ptr<ZUVTextView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;
    ~ZUVTextView() override;

    const std::optional<std::string>& placeholder() const { return placeholder_; }
    // A text equal to the one held changes nothing; another one is kept
    // and the placeholder state worked out again.
    void setPlaceholder(const std::optional<std::string>& placeholder);
    const UIColorPtr& placeholderTextColor() const { return placeholderTextColor_; }
    // Takes effect with the next change of text or placeholder; null never
    // draws the placeholder.
    void setPlaceholderTextColor(const UIColorPtr& color) { placeholderTextColor_ = color; }

    void setText(const std::string& text) override;
    // Whether the placeholder shows now.
    bool isShowingPlaceholder() const { return shouldDrawPlaceholder_; }

    // The observer of the view's own UITextViewTextDidChangeNotification.
    void textChanged(const NSObjectPtr& notification);
    // Works out whether the placeholder shows and asks for a redraw.
    void drawPlaceholder();
    void drawRect(CGRect rect) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::optional<std::string> placeholder_;
    UIColorPtr placeholderTextColor_;
    bool shouldDrawPlaceholder_ = false;

    void configureBase();
};
