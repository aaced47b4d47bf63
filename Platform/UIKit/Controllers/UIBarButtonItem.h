#pragma once
// A button of a navigation bar: a title or an image (or a view of the
// caller's) that sends its action to its target when tapped. The target is
// weak; without one the action travels up the responder chain.
#include <memory>
#include <string>

#include "UIBarItem.h"
#include "UIColor.h"
#include "UIView.h"

enum UIBarButtonItemStyle : int64_t {
    UIBarButtonItemStylePlain = 0,
    UIBarButtonItemStyleBordered = 1,
    UIBarButtonItemStyleDone = 2,
};

class UIBarButtonItem : public UIBarItem {
public:
    static std::shared_ptr<UIBarButtonItem> createWithTitle(const std::string& title, UIBarButtonItemStyle style,
                                                            const NSObjectPtr& target, const std::string& action);
    static std::shared_ptr<UIBarButtonItem> createWithImage(const UIImagePtr& image, UIBarButtonItemStyle style,
                                                            const NSObjectPtr& target, const std::string& action);
    static std::shared_ptr<UIBarButtonItem> createWithCustomView(const UIViewPtr& view);
    // Empty room of `width` points between the items beside it; a negative
    // width draws the next item that much nearer the bar's edge.
    static std::shared_ptr<UIBarButtonItem> createFixedSpace(double width);
    // The look of items that have none of their own (title text attributes).
    static std::shared_ptr<UIBarButtonItem> appearance();

    UIBarButtonItemStyle style() const { return style_; }
    void setStyle(UIBarButtonItemStyle style) { style_ = style; }
    NSObjectPtr target() const { return target_.lock(); }
    void setTarget(const NSObjectPtr& target) { target_ = target; }
    const std::string& action() const { return action_; }
    void setAction(const std::string& action) { action_ = action; }
    // Shown in place of a button; the item sends no action of its own then.
    const UIViewPtr& customView() const { return customView_; }
    void setCustomView(const UIViewPtr& view);
    // Null: the bar's tint.
    const UIColorPtr& tintColor() const { return tintColor_; }
    void setTintColor(const UIColorPtr& color);

    bool isFixedSpace() const { return fixedSpace_; }
    // The room a fixed space takes.
    double width() const { return width_; }
    void setWidth(double width);

    // What a tap does: the action to the target, with this item as the
    // sender; without a target, up the responder chain from the first
    // responder, else from `shownIn` (the button showing the item). Answers
    // whether somebody took it; a disabled item sends nothing.
    bool sendAction(const UIViewPtr& shownIn = nullptr);

private:
    static std::shared_ptr<UIBarButtonItem> createWithAction(UIBarButtonItemStyle style, const NSObjectPtr& target,
                                                             const std::string& action);

    UIBarButtonItemStyle style_ = UIBarButtonItemStylePlain;
    std::weak_ptr<NSObject> target_;
    std::string action_;
    UIViewPtr customView_;
    UIColorPtr tintColor_;
    bool fixedSpace_ = false;
    double width_ = 0;
};

using UIBarButtonItemPtr = std::shared_ptr<UIBarButtonItem>;
