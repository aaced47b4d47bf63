// The remote switches of the app configuration, the forced category order
// and the flags read from the current user.
#include <gtest/gtest.h>

#include <functional>

#include "ApiClientTest.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "NSUserDefaults.h"
#include "SingletonRegistry.h"
#include "SocialPlatform.h"

namespace {

using RemoteSwitchTest = ApiClientTest;

// Pairs a configuration key with the getter that should read it, so that one loop can put all the
// plain switches through the same checks.
struct BoolSwitchCase {
    const char* key;
    std::function<bool(const ZUVDataManager&)> read;
};

// These switches are off until a configuration turns them on, while showWelcome is on by default.
// That holds both before any configuration has come and after one that lacks the keys.
TEST_F(RemoteSwitchTest, EachSwitchReadsItsKeyAndDefaultsWhenAbsent) {
    const std::vector<BoolSwitchCase> cases = {
        {"showCrsh", [](const ZUVDataManager& m) { return m.showCrash(); }},
        {"showBlackVidBtn", [](const ZUVDataManager& m) { return m.showBlackVidBtn(); }},
        {"HomePageAutoPlay", [](const ZUVDataManager& m) { return m.homePageAutoPlay(); }},
        {"showMoreDayRecommend", [](const ZUVDataManager& m) { return m.showMoreDayRecommend(); }},
        {"ShowOnlyLastWelcomeBtn", [](const ZUVDataManager& m) { return m.ShowOnlyLastWelcomeBtn(); }},
        {"showLive", [](const ZUVDataManager& m) { return m.showLive(); }},
        {"hideDuobaoBtn", [](const ZUVDataManager& m) { return m.hideDuobaoBtn(); }},
        {"hideUploadBtn", [](const ZUVDataManager& m) { return m.hideUploadBtn(); }},
    };
    auto manager = ZUVDataManager::sharedDataManager();
    EXPECT_TRUE(manager->versionInfo().is_null());
    // Covers the state right after start, when the store is still null and not just short of some
    // keys.
    for (const auto& c : cases) EXPECT_FALSE(c.read(*manager)) << c.key << " before any configuration";
    EXPECT_TRUE(manager->showWelcome());
    EXPECT_EQ(manager->showToutiaoAdTime(), 0);
    EXPECT_FALSE(manager->showToutiaoAd());
    EXPECT_EQ(manager->skin(), std::nullopt);

    // A configuration without these keys leaves every default in place.
    manager->setVersionInfo({{"time", 1466000000}});
    for (const auto& c : cases) EXPECT_FALSE(c.read(*manager)) << c.key << " absent";
    EXPECT_TRUE(manager->showWelcome());

    for (const auto& c : cases) {
        // Configurations merge, so switches tested earlier stay in the store, each left at "0".
        // Every round changes one key only.
        manager->setVersionInfo({{c.key, 1}});
        EXPECT_TRUE(c.read(*manager)) << c.key << " = 1";
        manager->setVersionInfo({{c.key, "0"}});
        EXPECT_FALSE(c.read(*manager)) << c.key << " = \"0\"";
    }
    // Numbers may also arrive as text: "5" is read as 5. A time above zero is what turns the ad
    // on, so both the missing value and the -1 below leave it off.
    manager->setVersionInfo({{"showWelcome", 0}, {"showToutiaoAdTime", "5"}, {"skin", "spring"}});
    EXPECT_FALSE(manager->showWelcome());
    EXPECT_EQ(manager->showToutiaoAdTime(), 5);
    EXPECT_TRUE(manager->showToutiaoAd());
    EXPECT_EQ(manager->skin(), "spring");
    manager->setVersionInfo({{"showToutiaoAdTime", -1}});
    EXPECT_FALSE(manager->showToutiaoAd());
}

// A missing key shows the guide, but a key that is present decides by its value. An explicit null
// counts as present and hides the guide, just as 0, false, "0" and an empty text do.
TEST_F(RemoteSwitchTest, OnlyAMissingWelcomeKeyShowsTheGuide) {
    struct Case {
        const char* what;
        Json configuration;  // merged into what came before; null: none has come
        bool expected;
    };
    // The cases without the key come first: a merge never removes a key.
    const Case cases[] = {
        {"no configuration yet", nullptr, true},
        {"a configuration without the key", {{"time", 1466000000}}, true},
        {"an explicit null", {{"showWelcome", nullptr}}, false},
        {"0", {{"showWelcome", 0}}, false},
        {"false", {{"showWelcome", false}}, false},
        {"\"0\"", {{"showWelcome", "0"}}, false},
        {"an empty text", {{"showWelcome", ""}}, false},
        {"1", {{"showWelcome", 1}}, true},
        {"true", {{"showWelcome", true}}, true},
        {"\"yes\"", {{"showWelcome", "yes"}}, true},
    };
    // One manager serves all the cases, so each configuration lands on top of those before it and
    // replaces the value of showWelcome.
    auto manager = ZUVDataManager::sharedDataManager();
    for (const auto& c : cases) {
        // A null here means that no call is made at all. The explicit null case is different: it
        // is an object whose showWelcome member is null, so it does get merged.
        if (!c.configuration.is_null()) manager->setVersionInfo(c.configuration);
        EXPECT_EQ(manager->showWelcome(), c.expected) << c.what;
    }
}

TEST_F(RemoteSwitchTest, LaterConfigurationsMergeIntoTheStore) {
    auto manager = ZUVDataManager::sharedDataManager();
    manager->setVersionInfo({{"showLive", 1}, {"skin", "spring"}});
    manager->setVersionInfo({{"showLive", 0}, {"gender", 2}});
    // showLive takes the later value, skin survives although the second configuration does not
    // mention it, and gender is added.
    EXPECT_EQ(manager->versionInfo(), Json({{"showLive", 0}, {"skin", "spring"}, {"gender", 2}}));
    // A reply that is not an object changes nothing.
    manager->setVersionInfo(Json::array());
    EXPECT_EQ(manager->versionInfo().size(), 3u);
    // Nothing is kept for the next run.
    SingletonRegistry::reset();
    // The store lives in memory only, so a new manager starts with null again and with the
    // defaults that go with it.
    EXPECT_TRUE(ZUVDataManager::sharedDataManager()->versionInfo().is_null());
}

// The position of a character selects the channel: first Alipay, second WeChat, third the App
// Store. A digit other than 0 opens it, while a 0, another character or a missing position keeps
// it closed. "012" therefore gives closed, open, open, and "1x9" gives open, closed, open. The
// number 111 is read like the text "111".
TEST_F(RemoteSwitchTest, PayBitsOpenOneChannelPerDigit) {
    struct PayCase {
        Json payBits;
        bool wechatInstalled;
        bool alipay, wechat, appStore;
    };
    const std::vector<PayCase> cases = {
        {"012", true, false, true, true},  {"012", false, false, false, true}, {"101", true, true, false, true},
        {"1", true, true, false, false},   {"", true, false, false, false},    {nullptr, true, false, false, false},
        {111, true, true, true, true},     {"1x9", true, true, false, true},
    };
    auto manager = ZUVDataManager::sharedDataManager();
    for (const auto& c : cases) {
        // WeChat needs the installed app as well as its digit, so "012" opens it in one case and
        // not in the other.
        SocialPlatform::shared()->setWXAppInstalled(c.wechatInstalled);
        manager->setVersionInfo({{"payBits", c.payBits}});
        EXPECT_EQ(manager->payFromZhifubao(), c.alipay) << c.payBits;
        EXPECT_EQ(manager->payFromWeixin(), c.wechat) << c.payBits << " installed " << c.wechatInstalled;
        EXPECT_EQ(manager->payFromAppstore(), c.appStore) << c.payBits;
    }
    // The last value, "1x9", has positions 0 to 2, so index 3 lies past its end and has to read as
    // closed.
    EXPECT_FALSE(manager->openPayAtIndex(3));
}

TEST_F(RemoteSwitchTest, TheShareAddressGetsAWebSchemeOrFallsBackToTheApiBase) {
    const std::vector<std::pair<Json, std::string>> cases = {
        {"share.quavel.test", "http://share.quavel.test"},
        {"https://share.quavel.test", "https://share.quavel.test"},
        {"http://share.quavel.test/s", "http://share.quavel.test/s"},
        {nullptr, kProductionBase},
        {"", kProductionBase},
        {"<null>", kProductionBase},
    };
    auto manager = ZUVDataManager::sharedDataManager();
    // The API base also has to serve before any configuration has arrived.
    EXPECT_EQ(manager->addressServerShare(), kProductionBase);
    for (const auto& [domain, expected] : cases) {
        manager->setVersionInfo({{"fenxiangDomain", domain}});
        EXPECT_EQ(manager->addressServerShare(), expected) << domain;
    }
}

// Two stamps decide: the current one, set from outside, and the last one applied, kept in the user
// defaults. The order is forced while the current stamp is not empty and differs from the applied
// one.
TEST_F(RemoteSwitchTest, AForcedCategoryOrderIsAppliedOncePerStamp) {
    auto manager = ZUVDataManager::sharedDataManager();
    EXPECT_EQ(ZUVDataManager::lastForceVtSeqString(), "");
    EXPECT_FALSE(manager->ForceVtSeq());

    manager->setCurrentForceVtSeqString("1466000000");
    EXPECT_TRUE(manager->ForceVtSeq());
    // Records the current stamp as applied, which makes the two equal and ends the forcing until
    // another stamp comes.
    manager->resetForceToSeq();
    EXPECT_FALSE(manager->ForceVtSeq());
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->stringForKey("_key_lastForceVtSeqString"), "1466000000");

    // The applied stamp survives a restart; a new stamp forces again.
    SingletonRegistry::reset();
    // The local pointer still holds the old manager after the reset, so it has to be fetched again
    // for the test to see a restart.
    manager = ZUVDataManager::sharedDataManager();
    manager->setCurrentForceVtSeqString("1466000000");
    EXPECT_FALSE(manager->ForceVtSeq());
    manager->setCurrentForceVtSeqString("1467000000");
    EXPECT_TRUE(manager->ForceVtSeq());

    // No stamp (or an empty one) forces nothing, whatever was applied last.
    manager->setCurrentForceVtSeqString(std::nullopt);
    EXPECT_FALSE(manager->ForceVtSeq());
    // The applied stamp is still "1466000000" and so differs from this one; being empty is what
    // stops the forcing.
    manager->setCurrentForceVtSeqString("");
    EXPECT_FALSE(manager->ForceVtSeq());
    // Applying an empty stamp overwrites the saved one, so the record of the last applied order is
    // gone.
    manager->resetForceToSeq();
    EXPECT_EQ(ZUVDataManager::lastForceVtSeqString(), "");
}

// The flags come from the current user's record and fall back to false or 0 while there is none.
TEST_F(RemoteSwitchTest, UserFlagsFollowTheCurrentUserRecord) {
    EXPECT_FALSE(ZUVDataManager::isVisitor());
    EXPECT_FALSE(ZUVDataManager::isLimitDiscuss());
    EXPECT_EQ(ZUVDataManager::maxVideoCount(), 0);
    EXPECT_FALSE(ZUVDataManager::hasLogined());

    auto person = ZUVPersonInfo::recordFromDictionary(
        {{"uid", 42}, {"type", 7}, {"state", -2}, {"MaxVideoUploadNumPerDay", 5}, {"wemediaFlag", 2}});
    // The record, the token and the sign-in state are set separately, and all three are in place
    // before the signed-in checks below.
    ZUVPersonInfo::setMyself(person);
    ZUVLoginToken::setLoginToken("tok", 42);
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    auto manager = ZUVDataManager::sharedDataManager();
    EXPECT_TRUE(ZUVDataManager::hasLogined());
    EXPECT_EQ(ZUVDataManager::loginId(), 42);
    EXPECT_EQ(manager->userId(), 42u);
    EXPECT_TRUE(ZUVDataManager::isVisitor());
    EXPECT_TRUE(ZUVDataManager::isLimitDiscuss());
    // The state values do not build on each other: -2 limits discussion but leaves publishing
    // open, and -3 below does the reverse.
    EXPECT_FALSE(ZUVDataManager::publishVideoUnAllowed());
    EXPECT_EQ(ZUVDataManager::maxVideoCount(), 5);
    EXPECT_EQ(ZUVDataManager::isWeMedia(), 2);

    // Changes the record that is already set, without calling setMyself again. The flags have to
    // follow, so they must be worked out from the record at each call and not stored.
    person->state = -3;
    person->type = 0;
    EXPECT_FALSE(ZUVDataManager::isVisitor());
    EXPECT_FALSE(ZUVDataManager::isLimitDiscuss());
    EXPECT_TRUE(ZUVDataManager::publishVideoUnAllowed());
}

}  // namespace
