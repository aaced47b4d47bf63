/*
 * Checks the sign-in values behind ZUVLoginToken, both through its getters and in the places where
 * they are stored. The token goes to the keychain and the account id to the user defaults, while
 * the login state, check flag and clock offset last only for the run. relaunch() tells the two
 * kinds apart: it drops the singletons, so a value that is still there afterwards was read from
 * storage. The later tests cover the move of a token from the old defaults key, sign-out, logging,
 * server time and use from several threads.
 */
#include <spdlog/sinks/ostream_sink.h>

#include <atomic>
#include <sstream>
#include <thread>
#include <vector>

#include "DataCenter/Login/ZUVLoginToken.h"
#include "Keychain.h"
#include "Log.h"
#include "NSFileManager.h"
#include "NSNotificationCenter.h"
#include "NSUserDefaults.h"
#include "QuavelTest.h"
#include "SingletonRegistry.h"

namespace {
// Reads the keychain item directly instead of through storedLoginToken(), so a test sees what was
// really written. A missing item gives nullopt, which differs from an item holding no bytes.
std::optional<std::string> tokenInKeychain() {
    auto bytes = Keychain::sharedKeychain()->findItem(ZUVLoginToken::tokenKeychainItem());
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// A new launch on the same sandbox: the run's values start afresh, stored
// ones are read back from disk.
void relaunch() { SingletonRegistry::reset(); }
}  // namespace

using LoginTokenTest = QuavelTest;

// getToken() depends on the login state, while storedLoginToken() ignores it. The token is set
// once and must still be stored after each change of state, so leaving the signed-in state hides
// the token without deleting it.
TEST_F(LoginTokenTest, OnlyTheSignedInStateHandsOutTheToken) {
    ZUVLoginToken::setLoginToken("tok-1", 42);
    struct Case {
        int64_t state;
        bool signedIn;
    };
    // The state is a plain integer, so a number such as 7 can be set too. It must read as not
    // signed in, not as true merely for being nonzero.
    for (auto [state, signedIn] : {Case{ZUVLoginStateUnknown, false}, Case{ZUVLoginStateSignedIn, true},
                                   Case{ZUVLoginStateSignedOut, false}, Case{7, false}}) {
        ZUVLoginToken::setLoginState(state);
        EXPECT_EQ(ZUVLoginToken::getLoginState(), signedIn) << state;
        EXPECT_EQ(ZUVLoginToken::getToken(), signedIn ? std::optional<std::string>("tok-1") : std::nullopt) << state;
        EXPECT_EQ(ZUVLoginToken::storedLoginToken(), "tok-1") << state;
    }
}

TEST_F(LoginTokenTest, TokenLivesInTheKeychainAndSurvivesARelaunch) {
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    ZUVLoginToken::setShowCheckFlag(true);
    ZUVLoginToken::setclientTimeAndServerTimeOffset(30);
    ZUVLoginToken::setLoginToken("tok-secret", 42);
    EXPECT_EQ(tokenInKeychain(), "tok-secret");
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->objectForKey("loginToken").is_null());
    // Searches the whole defaults file, since looking up one key would miss a token written under
    // another. The file has to exist for this to prove anything, hence the assertion before the
    // search.
    auto defaultsFile = NSFileManager::stringContentsAtPath(NSUserDefaults::filePath());
    ASSERT_TRUE(defaultsFile);
    EXPECT_EQ(defaultsFile->find("tok-secret"), std::string::npos);

    relaunch();
    EXPECT_FALSE(ZUVLoginToken::getLoginState());
    EXPECT_FALSE(ZUVLoginToken::getShowCheckFlag());
    EXPECT_EQ(ZUVLoginToken::getClientTimeAndServerTimeOffset(), 0);
    // The login state did not survive the relaunch, so getToken() gives nothing even though the
    // token is still stored, as the next check shows.
    EXPECT_EQ(ZUVLoginToken::getToken(), std::nullopt);
    EXPECT_EQ(ZUVLoginToken::storedLoginToken(), "tok-secret");
    EXPECT_EQ(ZUVLoginToken::getAccountId(), 42);
}

// Token and account id are removed independently: an id of 0 or -1 clears the stored id, and a
// missing token clears the token but still stores the id 7 passed with it.
TEST_F(LoginTokenTest, NoTokenOrAnAccountIdBelowOneRemovesIt) {
    ZUVLoginToken::setLoginToken("tok", 0);
    EXPECT_EQ(ZUVLoginToken::getAccountId(), 0);
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->objectForKey("accountId").is_null());
    // Stores 7 first so that the -1 has something to remove. Without it the key would be absent
    // anyway and the check would pass for nothing.
    ZUVLoginToken::setLoginToken("tok", 7);
    ZUVLoginToken::setLoginToken("tok", -1);
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->objectForKey("accountId").is_null());
    ZUVLoginToken::setLoginToken(std::nullopt, 7);
    EXPECT_EQ(ZUVLoginToken::storedLoginToken(), std::nullopt);
    EXPECT_EQ(ZUVLoginToken::getAccountId(), 7);
}

// Observers of the sign-out may still need the token and account id, so the notification has to go
// out before either is cleared.
TEST_F(LoginTokenTest, SignOutPostsWhileTheTokenIsStillStored) {
    ZUVLoginToken::setLoginToken("tok", 42);
    // Signed out before the post, so inside the observer getToken() gives nothing while
    // storedLoginToken() still gives "tok".
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    int posts = 0;
    NSNotificationCenter::defaultCenter()->addObserver(this, "kLoginOutNotification", [&](const auto& note) {
        ++posts;
        EXPECT_EQ(note->object(), nullptr);
        EXPECT_TRUE(note->userInfo().empty());
        EXPECT_EQ(ZUVLoginToken::storedLoginToken(), "tok");
        EXPECT_EQ(ZUVLoginToken::getAccountId(), 42);
        EXPECT_EQ(ZUVLoginToken::getToken(), std::nullopt);
    });
    ZUVLoginToken::logoutResetToken();
    // Removed before the count is checked, so the one post must have arrived during
    // logoutResetToken(). The observer also holds references to this test's locals and must not
    // outlive them.
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(ZUVLoginToken::storedLoginToken(), std::nullopt);
    EXPECT_EQ(ZUVLoginToken::getAccountId(), 0);
}

// getToken() gives nothing here because the token is gone, not because the state changed. A caller
// that signs out must set the state itself, or getLoginState() keeps returning true.
TEST_F(LoginTokenTest, SignOutLeavesTheLoginStateToTheCaller) {
    ZUVLoginToken::setLoginToken("tok", 42);
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    ZUVLoginToken::logoutResetToken();
    EXPECT_TRUE(ZUVLoginToken::getLoginState());
    EXPECT_EQ(ZUVLoginToken::getToken(), std::nullopt);
}

TEST_F(LoginTokenTest, AnOldTokenDefaultMovesIntoTheKeychainOnce) {
    NSUserDefaults::standardUserDefaults()->setObject("tok-old", "loginToken");
    NSUserDefaults::standardUserDefaults()->setInteger(42, "accountId");
    // Makes the next call the first use of the run, which is when the old default is moved.
    relaunch();

    EXPECT_EQ(ZUVLoginToken::storedLoginToken(), "tok-old");
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->objectForKey("loginToken").is_null());
    EXPECT_EQ(ZUVLoginToken::getAccountId(), 42);

    // A second launch must not bring "tok-old" back. The move removed the default, so there is
    // nothing left to copy over "tok-new".
    ZUVLoginToken::setLoginToken("tok-new", 42);
    relaunch();
    EXPECT_EQ(ZUVLoginToken::storedLoginToken(), "tok-new");
}

// The move happens before anything touches the item, so a sign-in that is
// the first use of the run is not overwritten by the old value.
TEST_F(LoginTokenTest, TheMoveComesBeforeTheFirstWrite) {
    NSUserDefaults::standardUserDefaults()->setObject("tok-old", "loginToken");
    relaunch();
    ZUVLoginToken::setLoginToken("tok-new", 1);
    EXPECT_EQ(tokenInKeychain(), "tok-new");
    // Had the old default been left behind by the first write, this launch would move it over
    // "tok-new".
    relaunch();
    EXPECT_EQ(ZUVLoginToken::storedLoginToken(), "tok-new");
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->objectForKey("loginToken").is_null());
}

TEST_F(LoginTokenTest, TheTokenNeverReachesTheLog) {
    std::ostringstream captured;
    Log::removeConsoleOutput();
    Log::setLevel(LogLevel::Verbose);
    NSUserDefaults::standardUserDefaults()->setObject("tok-old", "loginToken");
    relaunch();
    // Attached before the first use of the token, so the move of "tok-old" is captured as well as
    // the sign-in, the read and the sign-out.
    Log::addOutput(std::make_shared<spdlog::sinks::ostream_sink_mt>(captured));
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    ZUVLoginToken::setLoginToken("tok-new", 3);
    ZUVLoginToken::getToken();
    ZUVLoginToken::logoutResetToken();
    ZUVLoginToken::getServeDate();
    Log::flush();
    // Proves that the capture works: with an empty log the next check would pass without showing
    // anything. Both tokens begin with "tok-", so one search covers the two.
    EXPECT_NE(captured.str().find("999当前日期:2016-06-15 04:00:00 +0000"), std::string::npos) << captured.str();
    EXPECT_EQ(captured.str().find("tok-"), std::string::npos) << captured.str();
}

TEST_F(LoginTokenTest, ClockOffsetsAreCutTowardZero) {
    struct Case {
        double serverMinusDevice;
        int64_t offset;
    };
    // Rounding down would turn -0.9 into -1 and -100.75 into -101; cutting gives 0 and -100. 1e300
    // does not fit an int64_t, and converting it directly would be undefined, so the expected
    // offset is 0.
    for (auto [difference, offset] : {Case{-0.9, 0}, Case{0.9, 0}, Case{100.75, 100}, Case{-100.75, -100},
                                      Case{-3600, -3600}, Case{1e300, 0}}) {
        EXPECT_EQ(ZUVLoginToken::clockOffsetForServerTime(Clock::wallTime() + difference), offset) << difference;
    }
}

// The offset is whole seconds but the clock's fraction is kept: 1000.75 + 100 = 1100.75. The sum
// is made at each call, so 60 seconds later it is 1160.75.
TEST_F(LoginTokenTest, ServerTimeIsTheDeviceClockPlusTheOffset) {
    setWallDate(1000.75);
    ZUVLoginToken::setclientTimeAndServerTimeOffset(100);
    EXPECT_DOUBLE_EQ(ZUVLoginToken::getServeTime(), 1100.75);
    EXPECT_EQ(ZUVLoginToken::getServeDate(), NSDate::dateWithTimeIntervalSince1970(1100.75));
    advance(60);
    EXPECT_DOUBLE_EQ(ZUVLoginToken::getServeTime(), 1160.75);
}

// Requests sign themselves on their own threads while replies update the
// values on the main thread (the thread sanitizer build checks this).
TEST_F(LoginTokenTest, ValuesAreReadSafelyFromOtherThreads) {
    ZUVLoginToken::setLoginToken("tok", 1);
    std::atomic<bool> stop{false};
    // Counts offsets that were not written by anyone. The value starts at 0 and is then only set
    // to 100 or -100, so anything else would be a half-written read.
    std::atomic<int> badOffsets{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                int64_t offset = ZUVLoginToken::getClientTimeAndServerTimeOffset();
                if (offset != 0 && offset != 100 && offset != -100) ++badOffsets;
                ZUVLoginToken::getToken();
                ZUVLoginToken::getServeTime();
            }
        });
    }
    // Odd rounds set 100 and signed in, even ones -100 and signed out. The token changes in five
    // rounds: it is removed at 0, 400 and 800 and set at 200 and 600.
    for (int i = 0; i < 1000; ++i) {
        ZUVLoginToken::setclientTimeAndServerTimeOffset(i % 2 ? 100 : -100);
        ZUVLoginToken::setLoginState(i % 2 ? ZUVLoginStateSignedIn : ZUVLoginStateSignedOut);
        // Each token change writes two files; a few are enough.
        if (i % 200 == 0) ZUVLoginToken::setLoginToken(i % 400 ? std::optional<std::string>("tok") : std::nullopt, 1);
    }
    // The readers loop until this is set, so it must come before the joins. The joins in turn must
    // come before the count is read and the captured locals go away.
    stop = true;
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(badOffsets, 0);
}
