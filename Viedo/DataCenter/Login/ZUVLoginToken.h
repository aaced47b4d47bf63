#pragma once
// Who is signed in, with which token and account id, and how far the
// server's clock is from the device's. Reply handling writes these on the
// main thread; anything may read them from any thread (a request signs
// itself on its own thread).
//
// The login state, the check flag and the clock offset last for one run.
// The account id is kept in the user default "accountId". The token is a
// secret: it lives in the keychain, never in the user defaults and never in
// a log; a "loginToken" user default left by an older install is moved into
// the keychain and deleted the first time anything here is used.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Keychain.h"
#include "NSDate.h"
#include "NSObject.h"

enum ZUVLoginState : int64_t {
    // Before the first sign-in check of the run.
    ZUVLoginStateUnknown = 0,
    ZUVLoginStateSignedIn = 1,
    // Signed out, or a sign-in check is running.
    ZUVLoginStateSignedOut = 2,
};

class ZUVLoginToken : public NSObject {
public:
    // Posted (no object, no user info) on the default centre by
    // logoutResetToken while the token is still stored.
    static constexpr const char* kLoginOutNotification = "kLoginOutNotification";
    static constexpr const char* kAccountIdKey = "accountId";
    // The user default an older install kept the token in.
    static constexpr const char* kLegacyTokenKey = "loginToken";
    // The keychain item holding the token (UTF-8 bytes).
    static KeychainAttributes tokenKeychainItem();

    static void setLoginState(int64_t state);
    // True only in ZUVLoginStateSignedIn.
    static bool getLoginState();

    static void setShowCheckFlag(bool flag);
    static bool getShowCheckFlag();

    // The stored token while signed in; nullopt in any other state.
    static std::optional<std::string> getToken();
    // The stored token whatever the login state (the launch login sends it
    // back before anyone is signed in).
    static std::optional<std::string> storedLoginToken();
    // The stored account id; 0 when there is none.
    static int64_t getAccountId();
    // No token removes the stored one; an account id below 1 removes the
    // stored id.
    static void setLoginToken(const std::optional<std::string>& token, int64_t accountId);
    // Posts kLoginOutNotification, then removes the token and the account
    // id and empties the URL cache. The login state is the caller's: sign
    // out by setting ZUVLoginStateSignedOut first.
    static void logoutResetToken();
    // Both steps of signing out: the state first, then the token.
    static void signOut();

    // Server clock minus device clock, in whole seconds.
    static void setclientTimeAndServerTimeOffset(int64_t seconds);
    static int64_t getClientTimeAndServerTimeOffset();
    // The offset a reply's server time (seconds since 1970) gives against
    // the device clock now, cut toward zero.
    static int64_t clockOffsetForServerTime(double serverTime);
    // Device time now plus the offset, in seconds since 1970.
    static double getServeTime();
    static NSDate getServeDate();

private:
    class Session;
    static std::shared_ptr<Session> session();
};
