#pragma once
// The one entry for server calls: a feature names an API key with its
// parameters and gets a ZUVResult on the main queue, the table's transform
// already applied. The API table (bundle resource RequestConfig.plist) is
// read once, when the manager is made. Besides the calls, the manager keeps
// the run state the features share: the remote switches of the app
// configuration, the forced category order, the user's video blacklist and
// the failed-call counters.
//
// Calls may start on any thread; completions, transforms and what follows
// a call run on the main queue.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "DataCenter/Network/RequestConfigEntry.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DebouncedAction.h"
#include "Json.h"
#include "NSDate.h"
#include "NSObject.h"
#include "UIImage.h"
#include "Value.h"

class NSNotification;
class ZUVOneLiveSignInfo;
class ZUVUploadFile;

// Posted (no object, no user info) after an app configuration was applied.
inline constexpr const char* KeyNotification_LoginByTokenSuccess = "KeyNotification_LoginByTokenSuccess";

// Posted (no object) after a successful follow or unfollow call, with the
// user info below.
inline constexpr const char* KeyNotification_FollowUnFollow = "KeyNotification_FollowUnFollow";
inline constexpr const char* KeyInfo_Uid = "KeyInfo_Uid";
inline constexpr const char* KeyInfo_IsFollow = "KeyInfo_IsFollow";

// The errors of calls that send nothing: an API key the table lacks, an
// upload type without a path, a multipart post without a file list.
inline constexpr const char* ZUVDataManagerErrorDomain = "ZUVDataManagerErrorDomain";
enum ZUVDataManagerError : int64_t {
    ZUVDataManagerErrorUnknownAPIKey = 1,
    ZUVDataManagerErrorUnknownUploadType = 2,
    ZUVDataManagerErrorNoUploadFiles = 3,
};

enum ZUVUploadImageType : int64_t { ZUVUploadImageAvatar = 0, ZUVUploadImageBackground = 1 };

class ZUVDataManager : public NSObject {
public:
    static constexpr const char* kRequestConfigResource = "RequestConfig";
    static constexpr const char* kVideoBlackListFileName = "blist";

    static std::shared_ptr<ZUVDataManager> sharedDataManager();
    static std::shared_ptr<ZUVDataManager> create() { return createObject<ZUVDataManager>(); }
    bool init() override;
    // Starts reading the API table on a worker, for the data manager made
    // next (RequestConfigTable.h): the launch asks before it opens storage.
    static void readRequestConfigAhead();

    // The call by key. The parameters (an object, or null) are copied and
    // "myuid" is set to the signed-in user's id, or 0; "token" is the
    // caller's to add (AddLoginToken). The completion gets whether the
    // exchange completed, the result and the transport's error. A key the
    // table lacks sends nothing: the completion gets (false, a failed
    // result, an unknown-API-key error).
    void getDataFromKey(const std::string& key, const Json& parameters, ZUVRequestCompletion completion);
    // A signed POST of the parameters to the key's path, whatever the table
    // says of method and transform, sent on the calling thread (at most 2 s).
    void getDataSynFromKey(const std::string& key, const Json& parameters, const std::string& crashlog);
    void reportCrashLog(const Json& parameters, ZUVRequestCompletion completion);
    void reportCrashLogSyn(const Json& parameters, const std::string& crashlog);
    // One analytics record: a signed GET of "/Statistics" with the
    // parameters as a sorted, escaped query.
    void reportTalkingData(const Json& parameters, ZUVRequestCompletion completion);
    // A GET of the ad partner's tracking URL, the reply kept as raw bytes.
    // It carries no signature cookie: device ids go only to our own host.
    void reportTouTiaoAdStatisticsAboutWithUrl(const std::string& url, ZUVRequestCompletion completion);
    // Uploads an avatar (type 0) or background picture (1) as a multipart
    // POST; any other type sends nothing and completes with (false, a
    // failed result, an unknown-upload-type error).
    void postFileType(int64_t type, const Json& parameters, const std::vector<std::shared_ptr<ZUVUploadFile>>& files,
                      ZUVRequestCompletion completion);

    // The table entry of an API key; nullopt when the table lacks it.
    std::optional<RequestConfigEntry> requestConfigEntry(const std::string& key) const;

    // Changes to the blacklist and the failed-call counters are written to
    // their files this long after the change (debounced), besides at
    // termination, so a killed run keeps them.
    static constexpr double kSaveDelay = 1.0;

    // The video ids the user blocked, loaded from the documents file "blist".
    Json videoBlackList() const;
    // Whether the list holds the id (numeric equality). Any thread.
    bool isVideoInBlackList(int64_t vid) const;
    // Blocks one more video; the list is saved soon after. Any thread.
    void addVideoBlackList(int64_t vid);
    // Writes the list to "blist" (a property-list array, atomically) now.
    void saveVideoBlackList();

    // --- The app configuration: the reply of the token login, which signs
    // the stored token in again, sets the server clock and carries the
    // remote switches.

    static constexpr int kMaxLoginByTokenRequests = 100;
    static constexpr double kLoginByTokenRetryDelay = 1.0;
    static constexpr int64_t kErrcodeBlackListedAccount = -14;
    static constexpr const char* kFirstLoginByTokenKey = "isFirstLoginByToken";
    // A token login has succeeded once on this installation: later ones
    // are no longer the first start.
    static void markFirstLoginByTokenDone();

    // The token login's parameters: the stored token, the account id, the
    // app version, the platform and whether this is the first token login
    // of the installation.
    static Json loginByTokenParameters();
    // The background loop after the launch flow failed to get the
    // configuration: one request a second, at most 100 in a run, until one
    // is applied or somebody signs in. `force` sends one request at once
    // whatever the loop's state.
    void getAppConfigInfoForever(bool force);
    // A reply of the loop.
    void getAppConfigInfoForeverSuccess(bool success, const std::shared_ptr<ZUVResult>& result);
    // The token login on demand: applies the configuration it gets; a
    // black-listed account is signed out and told so.
    void loginByTokenCompletion(ZUVRequestCompletion completion);
    // Applies a configuration, whoever is signed in, then syncs the
    // splash-ad list with it.
    void responseDataInfo(const Json& data);
    // The same without the splash-ad list: the launch picks its splash ad
    // from the stored list first and syncs afterwards.
    void responseDataInfoKeepingAdList(const Json& data);
    // The custom dimensions of the event "e1001": notification permission,
    // the Wi-Fi name and the first page's last recorded state.
    Json appStateDimensions() const;
    // The reachability monitor changed (the notification's object): half
    // a second later, when the network is reachable, one loop request.
    void netWorkChanged(const std::shared_ptr<NSNotification>& notification);

    // The loop's state; read on the global queue, written on the main
    // thread.
    std::atomic<bool> isFailedForGetAppConfigInfo{false};
    std::atomic<int> countRequestLoginByToken{0};
    std::atomic<bool> requestLoginByTokenSuccess{false};  // finished for this run

    // Main thread: the server clock of the last configuration in the
    // device's zone, the Wi-Fi name and launch options the app delegate
    // stored at launch, and screen state the home feeds share.
    std::optional<NSDate> serverDate;
    std::optional<std::string> wifiName;
    ValueMap launchOptions;
    Json infoFirstTimes = Json::array();
    bool isShowControllerRecommend = false;
    std::optional<NSDate> dateRecomendPageUrls;
    bool isShowSortTip = false;
    int64_t maxDownCount = 0;

    // The time the follow feed was refreshed last (user default
    // "_key_dateUpdateFollowDynamic"); nothing removes it.
    static std::optional<double> dateUpdateFollowDynamic();
    static void setDateUpdateFollowDynamic(const std::optional<double>& date);

    // Videos deleted in this run (never saved).
    void addDeleteVid(int64_t vid);
    // Whether the video was deleted; with `tip`, a deleted one also shows
    // the error toast.
    bool checkDeleteVid(int64_t vid, bool tip);

    // The data centre shows nothing itself: the error toasts it asks for go
    // to the presenter the UI kit installs at start-up (kept for the
    // process). Without one they are only logged.
    using ErrorToastPresenter = std::function<void(const std::string& status)>;
    static void setErrorToastPresenter(ErrorToastPresenter presenter);
    static void showErrorToast(const std::string& status);

    // --- The live partner's sign-in data of the current user. It signs the
    // user in to the partner and never goes to a log.
    void getThroughYiLiveUserSignInfoIsAgain(bool again);
    void handleSignInfo(const Json& info);
    void retryGetSignInfo();
    std::shared_ptr<ZUVOneLiveSignInfo> oneLiveSignInfo() const;
    // Replaces the data held (null drops it).
    void setOneLiveSignInfo(std::shared_ptr<ZUVOneLiveSignInfo> signInfo);

    // Placeholders of ad slots waiting for their picture, and of the end of
    // an ad video; made once.
    UIImagePtr imageAdHolder();
    UIImagePtr imageAdHolderPlayEnd();

    // The merged app configurations of this run: every reply's keys, a
    // later reply replacing earlier values; null before the first one.
    // Nothing of it is saved.
    Json versionInfo() const;
    void setVersionInfo(const Json& info);

    // Remote switches, read from versionInfo on every call. A missing key
    // reads as off, 0 or nothing unless said otherwise.
    bool showWelcome() const;  // on when the key is missing; a null reads as off
    bool showCrash() const;
    bool showBlackVidBtn() const;
    bool homePageAutoPlay() const;
    bool showMoreDayRecommend() const;
    bool ShowOnlyLastWelcomeBtn() const;
    bool showLive() const;
    // Seconds of the ad partner's splash ad; its ad is shown when above 0.
    int64_t showToutiaoAdTime() const;
    bool showToutiaoAd() const;
    // The tab bar's skin name, as the server sent it.
    std::optional<std::string> skin() const;
    // The base of share links: the configured share domain, given the plain
    // web scheme when it has none; the API base address when none is set.
    std::string addressServerShare() const;
    // The pay channels, one digit each of the "payBits" text.
    bool openPayAtIndex(size_t index) const;
    bool payFromZhifubao() const;
    bool payFromWeixin() const;  // also needs the WeChat app on the device
    bool payFromAppstore() const;
    bool hideDuobaoBtn() const;
    bool hideUploadBtn() const;
    // Uploads go through cloud object storage; set by each configuration.
    bool cosUpload() const;
    void setCosUpload(bool cosUpload);

    // The forced category order: the stamp of the last configuration
    // (nullopt when it forces none) against the one the home page applied
    // last (the user default "_key_lastForceVtSeqString").
    std::optional<std::string> currentForceVtSeqString() const;
    void setCurrentForceVtSeqString(const std::optional<std::string>& stamp);
    // Whether the home page must apply the server's category order now.
    bool ForceVtSeq() const;
    // The order was applied: remembers the current stamp.
    void resetForceToSeq();
    static std::string lastForceVtSeqString();
    static void setLastForceVtSeqString(const std::optional<std::string>& stamp);

    // Flags of the signed-in user and the current user record, computed
    // on every call.
    static bool hasLogined();
    static int64_t loginId();
    // The signed-in user's uid; 0 when nobody is known.
    uint64_t userId() const;
    static bool isVisitor();
    static bool isLimitDiscuss();
    static bool publishVideoUnAllowed();
    static int64_t maxVideoCount();
    static int64_t isWeMedia();

    // The failed-call counters (API path -> count), read from the saved
    // file on first use.
    Json apiFailedInfo();
    // Adds one to the key's counter (any thread); a null-like key counts
    // under "". The counters are saved soon after.
    void updateApiNetFailedCount(const std::optional<std::string>& key);
    // Saves the counters for the next run (at termination, and soon after
    // each change).
    void saveNetFailedAPIInfo(const Json& info);
    // Sends the saved counters as event "e3042". Once the server took them,
    // the file goes and the reported counts leave the counters, so each
    // failure is reported once; failures counted since stay.
    void reportFailAPIINfoToServe();

private:
    // The parameters copied with "myuid" set.
    static Json withMyUid(const Json& parameters);
    // The follow-up of a successful GET by key: analytics events and the
    // follow notification, from the caller's own parameters.
    static void runGetExtras(const std::string& key, const Json& callerParameters);
    Json& apiFailedInfoLocked();

    // The configuration member `key`; null when absent.
    Json versionValue(const std::string& key) const;
    // The configuration member `key`; none when absent (a JSON null is a value).
    std::optional<Json> versionEntry(const std::string& key) const;
    // A configuration's clock, switches and forced category order.
    void applyConfiguration(const Json& data);
    // A configuration's account: platform, token, account id and current
    // user; with a token, signed in. Answers whether it held a token.
    bool applyAccount(const Json& data);
    // After an applied configuration: push set-up, crash and usage reports.
    void reportAfterConfiguration();
    void takeOutReportedCounts(const Json& reported);
    // Adds the id a stored black-list entry stands for; under mutex_ once
    // the manager is shared.
    void noteBlockedVideo(const Json& entry);
    std::weak_ptr<ZUVDataManager> weakSelf();

    static std::string requestConfigPath();
    Json requestConfig_;  // immutable once made; null when the resource is missing
    std::unique_ptr<DebouncedAction> blackListSave_;
    std::unique_ptr<DebouncedAction> failedCountsSave_;

    mutable std::mutex mutex_;
    Json videoBlackList_ = Json::array();
    // The numbers of videoBlackList_ as ids, for lookups without comparing
    // JSON values one by one (every video of every reply is looked up).
    std::unordered_set<int64_t> blockedVideoIds_;
    std::optional<Json> apiFailedInfo_;
    Json versionInfo_;
    bool cosUpload_ = false;
    std::optional<std::string> currentForceVtSeqString_;
    std::set<int64_t> deleteVids_;
    std::shared_ptr<ZUVOneLiveSignInfo> oneLiveSignInfo_;
    UIImagePtr imageAdHolder_;
    UIImagePtr imageAdHolderPlayEnd_;
};
