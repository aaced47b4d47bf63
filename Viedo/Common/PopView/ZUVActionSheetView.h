#pragma once
// The bottom action sheet: an optional title and a column of full-width
// text items that slides up from the bottom edge while the screen behind it
// shrinks a little towards the top and dims. Each item runs its own block
// and closes the sheet; a tap on the shade closes it too (unless switched
// off). Made per use; the key window keeps it while it is shown.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "UIButton.h"
#include "UIImage.h"
#include "UILabel.h"
#include "UITapGestureRecognizer.h"
#include "UIView.h"

class ZUVActionSheetView : public UIView {
public:
    static constexpr double kItemHeight = 49;
    static constexpr double kAnimationDuration = 0.25;

    // Not shown yet.
    static std::shared_ptr<ZUVActionSheetView> create(const std::optional<std::string>& title = std::nullopt);
    bool initWithTitle(const std::optional<std::string>& title);

    // An item with no image, no separator and 10 points above it.
    void addItem(const std::string& title, const UIColorPtr& color, std::function<void()> event);
    // Appends an item: `space` above it (none for the first item), an
    // optional image before the title, and with `line` a half-point
    // separator over its last half point.
    void addItem(const std::string& title, const UIColorPtr& color, const UIImagePtr& image, bool line, double space,
                 std::function<void()> event);

    // Over the key window (nothing happens without one).
    void show();
    // Slides away, puts the screen behind back, and leaves the window.
    void dismiss();
    // Whether a tap on the shade closes the sheet; on from the start.
    void setTapDismiss(bool tapDismiss);
    bool tapDismiss() const { return tapDismiss_; }
    // The action of every item: its block, then dismiss.
    void buttonClick(const NSObjectPtr& sender);

    const UIViewPtr& maskView() const { return maskView_; }
    const UIViewPtr& bottomView() const { return bottomView_; }
    // Only with a title; callers may restyle it.
    const std::shared_ptr<UILabel>& labelTitle() const { return labelTitle_; }
    double heightBottom() const { return heightBottom_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    UIViewPtr maskView_;
    UIViewPtr bottomView_;
    std::shared_ptr<UILabel> labelTitle_;
    std::shared_ptr<UITapGestureRecognizer> gestureTap_;
    double heightBottom_ = 0;
    bool hasConfigItem_ = false;
    bool tapDismiss_ = true;
    bool dismissing_ = false;
};
