#pragma once
// The home tab's category bar: a ZUVSortToolbar with its open button,
// which drops the category panel (ZUVSortView) over the whole window and
// hands the panel's outcome back through the bar's sortEventCompletion
// when it closes. The panel lives on the window, not in the bar, from the
// start of its opening to the end of its closing.
#include <memory>

#include "UI/Home/Sort/ZUVSortToolbar.h"
#include "UI/Home/Sort/ZUVSortView.h"
#include "UI/Home/Sort/ZUVSortViewDelegate.h"
#include "UIView.h"

class ZUVToolBarView : public UIView, public ZUVSortViewDelegate {
public:
    static constexpr double kAnimationDuration = 0.3;
    // The button turns half a turn to open and comes back the way it went.
    static constexpr double kOpenTurn = 3.141592653589793;
    static constexpr double kClosedTurn = kOpenTurn / 1000;

    static std::shared_ptr<ZUVToolBarView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    const std::shared_ptr<ZUVSortToolbar>& bar() const { return bar_; }
    // The open panel; null while none is shown.
    const std::shared_ptr<ZUVSortView>& sortView() const { return sortView_; }

    void openSortView();
    void closeSortView() { closeSortViewWithItemClick(nullptr); }
    // Tells the owner the outcome (the item tapped in the panel, or null),
    // then lifts the panel away.
    void closeSortViewWithItemClick(const std::shared_ptr<ZUVBarItem>& item);
    void removeSortViews();

    void sortViewClickItem(const std::shared_ptr<ZUVBarItem>& item, const std::shared_ptr<ZUVSortView>& sortView) override;

private:
    std::shared_ptr<ZUVSortToolbar> bar_;
    std::shared_ptr<ZUVSortView> sortView_;

    void removeSortView(const std::shared_ptr<ZUVSortView>& panel);
};
