#pragma once
// The edit menu as the user sees it: a dark rounded bar of entry titles,
// placed above its target rectangle when there is room, else below it, and
// kept inside the bounds it is placed in. A tap on an entry reports the
// entry's index.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UIButton.h"
#include "UIView.h"

class UIMenuView : public UIView {
public:
    static constexpr double kHeight = 36;
    static constexpr double kEntryPadding = 12;
    static constexpr double kFontSize = 14;
    // Between the bar and its target, and between the bar and the edges.
    static constexpr double kGap = 6;
    static constexpr double kMargin = 8;

    static std::shared_ptr<UIMenuView> create(const std::vector<std::string>& titles,
                                              std::function<void(size_t)> onEntryTapped);

    // `target` and `bounds` in the coordinates of the view the bar goes in.
    void placeForTarget(CGRect target, CGRect bounds);
    const std::vector<std::shared_ptr<UIButton>>& entryButtons() const { return buttons_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::vector<std::shared_ptr<UIButton>> buttons_;
    std::function<void(size_t)> onEntryTapped_;

    void addEntries(const std::vector<std::string>& titles);
    void entryTapped(const NSObjectPtr& sender);
};
