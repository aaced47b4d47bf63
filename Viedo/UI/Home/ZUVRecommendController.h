#pragma once
// The recommend page of the home tab. The feed comes later; for now the
// page keeps the mark a push message leaves on it, and two buttons open the
// player screen with the home page's picks and the list of its cells.
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVRecommendController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVRecommendController> create() { return createObject<ZUVRecommendController>(); }

    void viewDidLoad() override;
    // Pushes the screen that plays the home page's picks.
    void openPlayerStandIn();
    // Pushes the list of the recommend page's cells.
    void openRecommendCells();
    // The home tab was tapped again on this page: it would refresh.
    void changeToolBarAgainSelect();

    // The app was opened on a push message's page over this one: no
    // autoplay until the page shows again, and the data centre learns the
    // page is not on show.
    void hasGotoPushController();
    bool isGotoPushController() const { return gotoPushController_; }
    // Recomputes the data centre's isShowControllerRecommend: whether the
    // carousel is on show with the recommend category selected. The page
    // has no carousel yet, so it never is.
    void changeStatusForPageScroll();
    // Stops the page's inline player; the page plays nothing yet.
    void stop() {}

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    bool gotoPushController_ = false;
};
