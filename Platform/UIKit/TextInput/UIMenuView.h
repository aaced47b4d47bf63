#pragma once
// The edit menu as the user sees it: a dark rounded bar of entry titles
// (white, with thin separators) and a small arrow whose tip points at the
// target rectangle. The bar sits above the target, arrow down, when there
// is room; else below it, arrow up. It stays inside the bounds it is
// placed in, while the arrow keeps to the target's middle as far as the
// bar's rounded corners allow. A tap on an entry reports the entry's index.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UIButton.h"
#include "UIView.h"

class UIMenuView : public UIView {
public:
    static constexpr double kBarHeight = 36;
    static constexpr double kArrowHeight = 8;
    static constexpr double kArrowWidth = 16;
    static constexpr double kCornerRadius = 6;
    static constexpr double kEntryPadding = 12;
    static constexpr double kFontSize = 14;
    // Between the arrow's tip and the target, and between the menu and the
    // edges of its bounds.
    static constexpr double kGap = 2;
    static constexpr double kMargin = 8;

    static std::shared_ptr<UIMenuView> create(const std::vector<std::string>& titles,
                                              std::function<void(size_t)> onEntryTapped);

    // `target` and `bounds` in the coordinates of the view the menu goes in.
    void placeForTarget(CGRect target, CGRect bounds);
    const std::vector<std::shared_ptr<UIButton>>& entryButtons() const { return buttons_; }

    void drawRect(CGRect rect) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    // Holds the entries and separators and clips them to the bar.
    UIViewPtr bar_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
    std::function<void(size_t)> onEntryTapped_;
    // Below its target, the arrow on top pointing up.
    bool arrowUp_ = false;
    // The tip's distance from the menu's left edge.
    double arrowX_ = 0;

    void addEntries(const std::vector<std::string>& titles);
    void entryTapped(const NSObjectPtr& sender);
};
