#pragma once
// The interest onboarding: a red title bar with two page tabs over a
// paging scroll view holding the gender page and the interest page, and
// the start and skip buttons at the bottom. Until a gender is chosen only
// skipping works. Starting sends the gender and the ticked categories (each
// retried once, the flow goes on regardless), puts the ticked categories
// first in the home category bar and replaces the page by the main tab
// bar. A splash ad handed over by the launch lies over the page.
//
// The window's root from its installation until a hand-over; every reply
// and ad event holds the page weakly.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "App/Ads/ZUVLaunchAdInfo.h"
#include "App/Interest/ZUVCustomInterestGenderController.h"
#include "App/Interest/ZUVCustomInterestInterestController.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "UIButton.h"
#include "UIScrollView.h"
#include "UIScrollViewDelegate.h"

class ZUVCustomInterestController : public ZUVBaseViewController,
                                    public ZUVCustomInterestGenderControllerDelegate,
                                    public virtual UIScrollViewDelegate {
public:
    static constexpr const char* kSetGenderKey = "UserSetGender";
    static constexpr const char* kLikeVideoTypeKey = "LikeVideoType";
    static constexpr const char* kPageShownEvent = "e3002";
    static constexpr const char* kLeaveEvent = "e3001";
    static constexpr const char* kGenderPageCode = "A28";
    static constexpr const char* kInterestPageCode = "A29";
    static constexpr const char* kConfiguringText = "正在配置...";

    static std::shared_ptr<ZUVCustomInterestController> create() {
        return createObject<ZUVCustomInterestController>();
    }

    // Set by the launch before the page loads; null for no ad.
    void setAdInfo(std::shared_ptr<ZUVLaunchAdInfo> adInfo) { adInfo_ = std::move(adInfo); }
    const std::shared_ptr<ZUVLaunchAdInfo>& adInfo() const { return adInfo_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // Controls answer only once a gender has been chosen.
    void configCustomInterestEnabled(bool enabled);
    bool customInterestEnabled() const { return enabled_; }

    // Button actions.
    void clickButtonSex();
    void clickButtonInterest();
    void clickChooseGotoApp();
    void clickIgnoreCustomInterest();

    // The splash ad's tap: an ad with a target replaces the page by the
    // tab bar, which opens it.
    void showEventAdInfoToShow(const std::shared_ptr<ZUVLaunchAdInfo>& adInfo);

    bool implementsCustomInterestGenderControllerChangeGender() const override { return true; }
    void customInterestGenderControllerChangeGender() override;

    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) override;

    // The page last reported: 0 gender, 1 interests.
    int64_t currentSelectIndex = 0;

    std::shared_ptr<UIView> barView;
    std::shared_ptr<UIButton> buttonSex;
    std::shared_ptr<UIButton> buttonInterest;
    std::shared_ptr<UIScrollView> baseScrollView;
    std::shared_ptr<UIButton> buttonGotoApp;
    std::shared_ptr<UIButton> buttonSkip;
    std::shared_ptr<ZUVCustomInterestGenderController> controllerGender;
    std::shared_ptr<ZUVCustomInterestInterestController> controllerInterest;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::weak_ptr<ZUVCustomInterestController> weakSelf();
    void buildBars();
    void buildPages();
    void showAd();
    // Tab colours and the skip button for the page under the scroll's middle.
    void configPageLook(int64_t index);
    void reportPage(int64_t index);
    void reportLeave();
    void scrollToPage(int64_t index);

    // Finishing, step by step; `retried` tells the second attempt.
    void sendGender(bool retried);
    void afterGender();
    void sendInterests(const std::string& vtids, bool retried);
    void gotoApp();

    std::shared_ptr<ZUVLaunchAdInfo> adInfo_;
    bool enabled_ = false;
    bool finishing_ = false;
};
