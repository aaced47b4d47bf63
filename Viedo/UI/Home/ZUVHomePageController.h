#pragma once
// The home tab. Its navigation bar carries the category bar, filled with
// the server's categories. The pages come later: until then one button
// opens the player screen and one the recommend page's cells, a category
// chosen in the bar or the category panel only moves the bar's selection,
// and the tab bar's hooks only log.
#include <cstdint>
#include <memory>
#include <vector>

#include "Common/Base/ZUVBaseViewController.h"
#include "UI/Home/Sort/ZUVToolBarView.h"
#include "UI/Home/ZUVRecommendController.h"

class ZUVHomeSort;

class ZUVHomePageController : public ZUVBaseViewController {
public:
    static constexpr const char* kTitle = "首页";

    static std::shared_ptr<ZUVHomePageController> create() { return createObject<ZUVHomePageController>(); }

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;

    // The tab was tapped while selected.
    virtual void changeToolBarAgainSelect();
    // The recommend page, made on first use.
    std::shared_ptr<ZUVRecommendController> controllerRecommendCurrent();
    // Pushes the screen that plays the home page's picks.
    void openPlayerStandIn();
    // Pushes the list of the recommend page's cells.
    void openRecommendCells();

    const std::shared_ptr<ZUVToolBarView>& barSort() const { return barSort_; }
    // The bar items of the home page's categories, after "精选".
    void recommendControllerRequestVideoSorts(const std::vector<std::shared_ptr<ZUVHomeSort>>& sorts);
    // The category panel closed: its order becomes the bar's, and the
    // category tapped there (else the one selected before) is selected.
    void eventSortChanged(bool changed, const ZUVSortToolbar::Items& itemsEnd,
                          const std::shared_ptr<ZUVBarItem>& itemClick);
    // Shows the page of the bar item at `index`; there are no pages yet.
    void scrollViewToPage(int64_t index);

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVRecommendController> recommend_;
    std::shared_ptr<ZUVToolBarView> barSort_;

    void configNavbar();
    void loadVideoSorts();
    // Makes `items` the bar's and selects the first item with `vtid` (the
    // first item when none has it).
    void applyBarItems(const ZUVSortToolbar::Items& items, int64_t vtid);
};
