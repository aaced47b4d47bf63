/*
 * Holds the run's sign-in values and reads and writes the token and account id that outlast the
 * run. The run's values are atomics in one Session reached through session(), while the token goes
 * to the keychain and the id to the user defaults. Token methods call session() before they touch
 * the keychain, because building the Session may still move an old token there. Signing out sets
 * the state, tells observers, then removes token, id and cached replies. The clock offset kept
 * here turns device time into server time.
 */
#include "DataCenter/Login/ZUVLoginToken.h"

#include <atomic>
#include <cmath>
#include <vector>

#include "Clock.h"
#include "Log.h"
#include "NSDateFormatter.h"
#include "NSNotificationCenter.h"
#include "NSUserDefaults.h"
#include "SingletonRegistry.h"
#include "URLCache.h"

// The values of one run. Made on first use, which is also when a token left
// in the user defaults moves into the keychain, before anything reads or
// writes the keychain item.
class ZUVLoginToken::Session {
public:
    Session() { moveTokenOutOfUserDefaults(); }

    // Each value is atomic by itself; nothing ties the three together, so a reader may see one
    // updated before another.
    std::atomic<int64_t> loginState{ZUVLoginStateUnknown};
    std::atomic<bool> showCheckFlag{false};
    std::atomic<int64_t> clockOffset{0};

private:
    static void moveTokenOutOfUserDefaults() {
        auto defaults = NSUserDefaults::standardUserDefaults();
        Json legacy = defaults->objectForKey(kLegacyTokenKey);
        if (legacy.is_null()) return;
        // A string is taken as it is and a number by its JSON text, so 12345 becomes "12345". A
        // value of another type is no token and is just removed below.
        if (legacy.is_string() || legacy.is_number()) {
            std::string token = legacy.is_string() ? legacy.get<std::string>() : legacy.dump();
            // The user default is removed only after the keychain has taken the token. On failure
            // the early return leaves it in place, and the next Session built tries again.
            if (!Keychain::sharedKeychain()->setItem(tokenKeychainItem(),
                                                     std::vector<uint8_t>(token.begin(), token.end()))) {
                Log::error("the login token could not be moved into the keychain; kept where it was");
                return;
            }
        }
        defaults->removeObjectForKey(kLegacyTokenKey);
        defaults->synchronize();
        Log::info("moved the login token from the user defaults into the keychain");
    }
};

std::shared_ptr<ZUVLoginToken::Session> ZUVLoginToken::session() {
    return SingletonRegistry::shared<Session>([] { return std::make_shared<Session>(); });
}

KeychainAttributes ZUVLoginToken::tokenKeychainItem() {
    KeychainAttributes item;
    item.service = "com.quavel.app.login";
    item.account = "loginToken";
    return item;
}

void ZUVLoginToken::setLoginState(int64_t state) { session()->loginState = state; }

bool ZUVLoginToken::getLoginState() { return session()->loginState == ZUVLoginStateSignedIn; }

void ZUVLoginToken::setShowCheckFlag(bool flag) { session()->showCheckFlag = flag; }

bool ZUVLoginToken::getShowCheckFlag() { return session()->showCheckFlag; }

std::optional<std::string> ZUVLoginToken::getToken() {
    if (!getLoginState()) return std::nullopt;
    return storedLoginToken();
}

std::optional<std::string> ZUVLoginToken::storedLoginToken() {
    // Called only so that the Session exists: without it a token still waiting in the user
    // defaults would be missed here.
    session();
    auto bytes = Keychain::sharedKeychain()->findItem(tokenKeychainItem());
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

int64_t ZUVLoginToken::getAccountId() { return NSUserDefaults::standardUserDefaults()->integerForKey(kAccountIdKey); }

void ZUVLoginToken::setLoginToken(const std::optional<std::string>& token, int64_t accountId) {
    // The move of an old token must be over before the new one is written; run later, it would
    // overwrite the new token with the old.
    session();
    auto keychain = Keychain::sharedKeychain();
    if (token) {
        if (!keychain->setItem(tokenKeychainItem(), std::vector<uint8_t>(token->begin(), token->end())))
            Log::error("the login token could not be stored in the keychain");
    } else {
        keychain->deleteItem(tokenKeychainItem());
    }
    auto defaults = NSUserDefaults::standardUserDefaults();
    if (accountId < 1)
        defaults->removeObjectForKey(kAccountIdKey);
    else
        defaults->setInteger(accountId, kAccountIdKey);
    defaults->synchronize();
}

void ZUVLoginToken::logoutResetToken() {
    NSNotificationCenter::defaultCenter()->postNotificationName(kLoginOutNotification);
    setLoginToken(std::nullopt, 0);
    // Cached replies were asked for by this account (its id goes with every
    // request) and may hold its data: none outlives the sign-out.
    URLCache::sharedURLCache()->removeAllCachedResponses();
}

void ZUVLoginToken::signOut() {
    // With the state set first, an observer of the notification gets nullopt from getToken(),
    // while storedLoginToken() still finds the token.
    setLoginState(ZUVLoginStateSignedOut);
    logoutResetToken();
}

void ZUVLoginToken::setclientTimeAndServerTimeOffset(int64_t seconds) { session()->clockOffset = seconds; }

int64_t ZUVLoginToken::getClientTimeAndServerTimeOffset() { return session()->clockOffset; }

int64_t ZUVLoginToken::clockOffsetForServerTime(double serverTime) {
    // Cut toward zero on both sides: a difference of 2.7 gives 2, and -2.7 gives -2.
    double offset = std::trunc(serverTime - Clock::wallTime());
    // Casting a NaN, an infinity or a value outside int64_t (about 9.22e18) is undefined, so such
    // a difference gives 0, which leaves the device time as it is.
    if (!std::isfinite(offset) || std::fabs(offset) > 9.0e18) return 0;
    return static_cast<int64_t>(offset);
}

double ZUVLoginToken::getServeTime() {
    return Clock::wallTime() + static_cast<double>(getClientTimeAndServerTimeOffset());
}

NSDate ZUVLoginToken::getServeDate() {
    NSDate date = NSDate::dateWithTimeIntervalSince1970(getServeTime());
    // The formatter is built only when the debug line will be written; the returned date does not
    // depend on it.
    if (Log::isEnabled(LogLevel::Debug)) {
        auto formatter = NSDateFormatter::create();
        formatter->setLocale(NSLocale::localeWithLocaleIdentifier("en_US_POSIX"));
        formatter->setTimeZone(NSTimeZone::GMT());
        formatter->setDateFormat("yyyy-MM-dd HH:mm:ss Z");
        Log::debug("999当前日期:{}", formatter->stringFromDate(date));
    }
    return date;
}
