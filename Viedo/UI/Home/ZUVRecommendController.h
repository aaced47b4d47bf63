#pragma once
// The recommend page of the home tab. Its sections come later; for now the
// page loads the home page (whose categories fill the home tab's bar), keeps
// the mark a push message leaves on it, and two buttons open the player
// screen with the home page's picks and the list of its cells.
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"
#include "UI/Home/ZUVRecommendControllerDelegate.h"

class ZUVRecommendControllerModel;

// Posted (no sender, no user info) as every load starts: the home tab
// checks the network again.
inline constexpr const char* kNetEnviromentChangedNotification = "Net_Enviroment_Changed_Notification";

class ZUVRecommendController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVRecommendController> create() { return createObject<ZUVRecommendController>(); }

    void viewDidLoad() override;
    // Pushes the screen that plays the home page's picks.
    // Pushes the list of the recommend page's cells.
    void openRecommendCells();
    // The home tab was tapped again on this page: it loads again.
    void changeToolBarAgainSelect();

    // The home tab, told of the home page's categories.
    std::weak_ptr<ZUVRecommendControllerDelegate> delegate;
    const std::shared_ptr<ZUVRecommendControllerModel>& modelController() const { return model_; }

    // Loads the home page and its follow-ups.
    void refreshHeader();
    // The page became the selected one.
    void loadInfoIsFirstTime();
    // The check that renews the carousel's stream addresses when they are
    // old; the page has no carousel yet.
    void refreshScrollPageVideoUrls() {}
    // Loads again when nothing has been shown yet.
    void loginSuccess();

    // The app was opened on a push message's page over this one: no
    // autoplay until the page shows again, and the data centre learns the
    // page is not on show.
    void hasGotoPushController();
    bool isGotoPushController() const { return gotoPushController_; }
    // Recomputes the data centre's isShowControllerRecommend: whether the
    // carousel is on show with the recommend category selected. The page
    // has no carousel yet, so it never is.
    void changeStatusForPageScroll();
    // The carousel's play state after a notification; no carousel yet.
    void changeStatusForPageNotification() {}
    // Stops the page's inline player; the page plays nothing yet.
    void stop() {}

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    bool gotoPushController_ = false;
    std::shared_ptr<ZUVRecommendControllerModel> model_;
};
