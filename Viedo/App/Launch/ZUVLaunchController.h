#pragma once
// The window's first screen: it signs the stored token in again, applies
// the app configuration the server answers with, settles an upgrade and
// then hands the window to the first real screen.
//
// One login, a second one half a second after a failure, and after that the
// app opens without configuration while the data centre keeps asking in the
// background. A forced upgrade keeps this screen under its alert.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Json.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "UIImageView.h"

class ZUVLaunchAdInfo;

class ZUVLaunchController : public ZUVBaseViewController {
public:
    static constexpr double kLoginTimeout = 10;
    static constexpr double kRetryDelay = 0.5;
    static constexpr const char* kUpdateVersionKey = "_key_up_da_teVersion";
    static constexpr const char* kUpdateVersionDayKey = "_key_up_da_teVersionKey";
    static constexpr const char* kUpdateTipCountKey = "_key_up_da_teTipCount";

    static std::shared_ptr<ZUVLaunchController> create() { return createObject<ZUVLaunchController>(); }

    // The launch image fills the view.
    void viewDidLoad() override;
    // The bundle image for the device and the main screen's height.
    static std::string launchImageName();
    std::shared_ptr<UIImageView> imageViewShow;

    // Starts the launch login with the stored token.
    void getAppConfigInfoFromServer();
    void loginWithToken(const std::optional<std::string>& token, bool isAgain);
    void responseDataInfo(const Json& data, bool isBlackUser);
    void responseFailedIsAgain(bool isAgain);
    void getConfigInfoError();
    // The upgrade decision; opens the first screen unless the upgrade is
    // forced.
    void getVersionInfo(const Json& data);

    void gotoAPP();
    void gotoAPPWithPrepareAd();
    void gotoAppIndiseAdinfo(const std::shared_ptr<ZUVLaunchAdInfo>& adInfo);

    static std::optional<std::string> currentSaveVersion();
    static std::optional<std::string> currentUpdateVersionKeyDate();
    // Today as "yyyyMMdd" in the device's time zone.
    static std::string keyUpdate();
    static int64_t currentUpdateTipCountNow();

    static void upgradeWarnShow();
    // 1 store, 2 market, anything else closed.
    static void clickedUpgradeSource(int64_t source);

    // Whether the first screen has replaced this one.
    bool didOpenApp() const { return didOpenApp_; }

private:
    std::weak_ptr<ZUVLaunchController> weakSelf();
    // The market URL for the configured store id; nullopt without one.
    static std::optional<std::string> marketUrl();
    // After the skin check: the upgrade decision, then the splash-ad list.
    void finishReply(const Json& data);
    void showForcedUpgrade(const std::string& message, const std::string& storeTitle,
                           const std::optional<std::string>& marketTitle, const std::string& storeUrl);
    void showOptionalUpgrade(const std::string& message, const std::string& storeTitle,
                             const std::optional<std::string>& marketTitle, const std::string& storeUrl);

    bool didOpenApp_ = false;
};
