#pragma once
// The sign-in service: the one place where an interactive sign-in is sent
// and completed, by phone and password or through QQ, WeChat or Sina Weibo
// with the social platform's library. A successful reply sets the clock
// offset, the remote switches, the token, the login state and platform and
// the current user, signs the user in with the push and analytics
// services, tells the app ("LoginSuccessNotification") and looks for an
// unannounced snatch-treasure win. Refusals (wrong password, black-listed
// account) and transport failures hide the calling page's loading HUD and
// post "LoginFailNotification".
//
// The newest sign-in wins: a reply that arrives after a later sign-in was
// sent is dropped unapplied, so an older account can never replace a newer
// one. The plain password never leaves loginWithPhone and its digest goes
// only into the request body, never into a log or a store.
//
// Main thread, except the login platform, which any thread may read.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Network/ZUVResult.h"
#include "Json.h"
#include "NSObject.h"
#include "SocialUser.h"

class ZUVPersonInfo;
class ZUVTreasureModel;

enum ZUVLoginPlatformType : int64_t {
    ZUVLoginPlatformTypePhone = 0,
    ZUVLoginPlatformTypeQQ = 1,
    ZUVLoginPlatformTypeWeChat = 2,
    ZUVLoginPlatformTypeWeibo = 3,
    ZUVLoginPlatformTypeVisitor = 7,
};

class ZUVLoginService : public NSObject {
public:
    // Posted on the default centre with no object.
    static constexpr const char* kIsLoginNotification = "IsLoginNotification";  // a social sign-in starts
    static constexpr const char* kLoginSuccessNotification = "LoginSuccessNotification";  // user info {"user"}
    static constexpr const char* kLoginFailNotification = "LoginFailNotification";
    static constexpr const char* kLoginCancelNotification = "kLoginCancelNotification";
    static constexpr const char* kLoginOutNotification = ZUVLoginToken::kLoginOutNotification;
    static constexpr const char* kUserInfoUserKey = "user";

    static constexpr const char* kPhoneLoginKey = "LoginByPhone";
    static constexpr const char* kThirdPartyLoginKey = "LoginByThirdparty";
    static constexpr int64_t kErrcodeWrongPassword = -4;
    static constexpr int64_t kErrcodeBlackListed = -14;

    static constexpr const char* kSuccessToast = "登录成功";
    static constexpr const char* kWrongPasswordToast = "用户名/密码错误";
    static constexpr const char* kRequestFailedToast = "请求失败";
    static constexpr const char* kCancelledToast = "登录取消";

    static std::shared_ptr<ZUVLoginService> shareInstance();
    static std::shared_ptr<ZUVLoginService> create() { return createObject<ZUVLoginService>(); }

    // Sends {"phone", "pwd": MD5 of the password} as "LoginByPhone".
    void loginWithPhone(const std::string& phone, const std::string& password);
    // Signs in through the partner's library, then with the server.
    void loginByQQ();
    void loginByWeChat();
    void loginByWeiBo();
    // Sends the partner's user as "LoginByThirdparty" for `platform` (1-3).
    void loginWithThirdPartyInfo(const SocialUser& user, int64_t platform);
    // The partner library's state of a sign-in: toasts and notifications
    // of its start, failure and cancel.
    void loginStateHandle(int64_t state, int64_t socialPlatformType);
    // The server step: sends the key and handles the reply.
    void loginServeWithRequestKey(const std::string& key, const Json& parameters, int64_t platform);
    // Posts "LoginSuccessNotification" with {"user": user}; nothing for null.
    void postLoginSuccessNotificationWithData(const std::shared_ptr<ZUVPersonInfo>& user);
    // The black-listed account's alert, then signs out.
    void promptBlackListUser();

    // The platform of the current account; 0 at the start of a run.
    static void setLoginPlatform(int64_t platform);
    static int64_t getLoginPlatformType();
    // The analytics provider code of a platform ("QV", "QQ", "WX", "WB");
    // nothing for a visitor or an unknown code.
    static std::optional<std::string> changeToStringByPlatFormType(int64_t platform);
    // The partner library's code of a social platform (998, 997, 1).
    static std::optional<int64_t> socialPlatformType(int64_t platform);
    // The platform's name in toasts: "微信" for 997, "QQ" for 998, else "微博".
    static std::string socialPlatformName(int64_t socialPlatformType);

    // Asks for the newest snatch-treasure win and announces it once.
    void checkUserIfHasWinPrize();
    // Shows the winning notice and remembers its issue; its address
    // buttons open the delivery-address page.
    void promptUserWinPrizeWithInfo(const std::shared_ptr<ZUVTreasureModel>& prize);

private:
    void loginBySocialPlatform(int64_t platform);
    void handleReply(const std::string& key, int64_t platform, bool exchanged,
                     const std::shared_ptr<ZUVResult>& result);
    // The reply's data holds a token: the account is signed in.
    void signInSucceeded(const std::string& key, int64_t platform, const Json& data, const std::string& token);
    void signInRefused(int64_t errcode);
    // Ends a sign-in that applied no account: HUD, flag, notification, toast.
    void signInFailed();
    std::weak_ptr<ZUVLoginService> weakSelf();

    std::atomic<int64_t> platform_{ZUVLoginPlatformTypePhone};
    // The number of the newest server step; main thread.
    uint64_t newestAttempt_ = 0;
};
