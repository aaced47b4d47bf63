#pragma once
// The main screen: four tabs (home, follow, lists, mine) and, unless the
// remote switch "hideUploadBtn" is on, the raised centre button of
// ZUVTabBar that presents recording. It is always the root of the window's
// root navigation controller.
//
// Beside the tabs it keeps the unread dot over the mine tab in step with
// the unread total, routes the push message that launched the app at its
// first appearance with a loaded configuration, covers itself with the
// splash ad the launch handed over (and opens a tapped ad's target), turns
// to the follow tab when an upload begins, stores the welcome notice for a
// user who has none, and starts the push set-up and the receipt re-sender
// when it loads.
#include <cstdint>
#include <memory>
#include <string>

#include "App/Ads/ZUVLaunchAdInfo.h"
#include "UITabBarController.h"

class ZUVTabBar;

class ZUVMainTabBarController : public UITabBarController, public UITabBarControllerDelegate {
public:
    static constexpr const char* kUploadTaskBeginNotification = "ZUVUploadTaskBeginNotification";
    // The dot of the unread total: slot 4 of five, the mine tab.
    static constexpr int64_t kUnreadBadgeSlot = 4;
    static constexpr int64_t kSlotCount = 5;
    static constexpr const char* kWelcomeNoticeContent =
        "您好，欢迎来到Quavel！小二给您备上了欢乐盛宴，爱笑的人运气不会太差！";

    static std::shared_ptr<ZUVMainTabBarController> create() { return createObject<ZUVMainTabBarController>(); }
    ~ZUVMainTabBarController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // The splash ad handed over by the launch or the onboarding; null once
    // handled.
    const std::shared_ptr<ZUVLaunchAdInfo>& adInfo() const { return adInfo_; }
    void setAdInfo(const std::shared_ptr<ZUVLaunchAdInfo>& adInfo) { adInfo_ = adInfo; }
    // Set by the launch when the ad is to cover this screen; cleared at the
    // first appearance.
    bool showAdView() const { return showAdView_; }
    void setShowAdView(bool showAdView) { showAdView_ = showAdView; }
    // Shows the ad (when showAdView and an ad are set) and counts it as shown.
    void configAdView();
    // Opens the target of the ad (nothing for null or an ad without one)
    // and forgets the ad.
    void showEventAdInfoToShow(const std::shared_ptr<ZUVLaunchAdInfo>& adInfo);

    // The red dot of a slot of the five (slots of 5 and more do nothing).
    void changeBadgeShowOnItemIndex(int64_t slot, bool hidden);
    void hasNewUnreadNotify();
    void hasNoUnreadNotify();

    // The push message that launched the app, once a configuration is loaded.
    void handlePushMessage();
    // The centre button: recording in a plain navigation controller.
    void gotoViedo();
    void configTabbar();
    void configNotifyNotification();
    // A signed-in user without an official notice gets the welcome notice,
    // counted as unread.
    void pushNotifyOfficalMsgForNewUser();
    // After a sign-in: the welcome notice, uncounted, for a user without one.
    void loginSuccess(const NSObjectPtr& notification);
    // An upload began: the follow tab on its dynamics feed.
    void notification_uploadVideoTaskBegin();

    bool shouldSelectViewController(UITabBarController& tabBarController,
                                    const UIViewControllerPtr& viewController) override;
    void didSelectViewController(UITabBarController& tabBarController,
                                 const UIViewControllerPtr& viewController) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void setTabBarController(const UIViewControllerPtr& controller, const std::string& title,
                             const std::string& image, const std::string& selectedImage);
    void storeWelcomeNotice();
    std::shared_ptr<ZUVMainTabBarController> sharedSelf();

    std::shared_ptr<ZUVLaunchAdInfo> adInfo_;
    bool showAdView_ = false;
};
