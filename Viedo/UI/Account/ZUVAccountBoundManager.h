#pragma once
// Binds further ways of signing in to the signed-in account ("BindAccount"):
// a QQ, WeChat or Sina Weibo account, signed in through the social
// platform, or a phone number with its SMS code and password. The server answers with
// the account's new set of bound kinds, which becomes the current user's
// `boundList`. One binding at a time: each new one replaces the callbacks
// and the account type of the one before.
//
// Every binding carries the login token, as every signed-in request does.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Json.h"
#include "NSObject.h"

class NSError;
class ZUVResult;

// The kinds of account a user can bind, the "type" of "BindAccount".
enum ZUVBindAccountType : int64_t {
    ZUVBindAccountTypePhone = 0,
    ZUVBindAccountTypeQQ = 1,
    ZUVBindAccountTypeWeChat = 2,
    ZUVBindAccountTypeWeibo = 3,
};

class ZUVAccountBoundManager : public NSObject {
public:
    using Success = std::function<void()>;
    // `transportFailed`: no reply came, and `errorCode` is the transport
    // error's code; otherwise the server refused with `errorCode`.
    using Failure = std::function<void(int64_t errorCode, int64_t accountType, bool transportFailed)>;

    static constexpr const char* kBindKey = "BindAccount";
    static constexpr const char* kBindEvent = "e3044";

    static std::shared_ptr<ZUVAccountBoundManager> create() { return createObject<ZUVAccountBoundManager>(); }
    static std::shared_ptr<ZUVAccountBoundManager> defaultManager();

    // Types 1-3: signs in through the platform, then binds its user id.
    // The platform's own failure or cancel is told here (toasts) and calls
    // neither block.
    void bindThirdPartyAccountType(int64_t type, Success success, Failure failure);
    // `password`: already the lower-case hexadecimal MD5 of the password.
    void bindPhoneNumber(const std::string& phone, const std::string& verifyCode, const std::string& password,
                         Success success, Failure failure);

    int64_t currentBindAccountType() const { return currentBindAccountType_; }
    // True while a social binding waits for its platform's app.
    bool isBinding = false;

private:
    Success success_;
    Failure failure_;
    int64_t currentBindAccountType_ = ZUVBindAccountTypePhone;

    void sendBind(Json parameters);
    // The social platform's report of its sign-in step.
    void loginStateHandle(int64_t state, int64_t socialPlatformType);
    void handleBindReply(bool exchanged, const std::shared_ptr<ZUVResult>& result,
                         const std::shared_ptr<NSError>& error);
};
