// The fixtures and settings the local server ships with.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AccountSignIns.h"
#include "AppSettingsFile.h"
#include "Digest.h"
#include "FixtureStore.h"
#include "UpgradeOffer.h"
#include "NSFileManager.h"
#include "QuavelTest.h"
#include "Settings.h"
#include "TestFiles.h"

namespace {

using ShippedFixturesTest = QuavelTest;

// Holds the server's shipped data files to what the code that reads them needs, so that a broken
// edit to a fixture or to the development settings fails here. The tests read the real files from
// the repository and pass them through FixtureStore, UpgradeOffer, AccountSignIns and
// AppSettingsFile directly. No test opens a connection: the loopback addresses are only text to be
// filled in and compared. No state is shared between tests beyond the fixture folder's path, and
// the one file written goes into the sandbox.
const std::string kFixtures = repositoryPath("tools/devserver/fixtures");

TEST_F(ShippedFixturesTest, EveryFixtureIsAReplyWithTheServerAddressFilledIn) {
    FixtureStore store(kFixtures, "http://127.0.0.1:1234");
    int checked = 0;
    for (const auto& file : std::filesystem::directory_iterator(kFixtures)) {
        if (file.path().extension() != ".json") continue;
        std::string name = file.path().stem().string();
        Json reply = store.reply(name);
        EXPECT_TRUE(reply.is_object() && reply.contains("data")) << name << ": " << reply.dump();
        // A missing errcode falls back to -1, the very value rejected here, so a reply has to
        // carry the field as well as parse.
        EXPECT_NE(reply.value("errcode", -1), -1) << name << " is not valid JSON";
        EXPECT_EQ(reply.dump().find(FixtureStore::kWebSiteBasePlaceholder), std::string::npos) << name;
        ++checked;
    }
    // Guards against a loop that found nothing: with an empty folder the checks above would pass
    // without having run.
    EXPECT_GE(checked, 3);
}

TEST_F(ShippedFixturesTest, TheConfigurationMeansNoUpgradeAndNoSkin) {
    Json data = FixtureStore(kFixtures, "http://127.0.0.1:1234").reply("LoginByToken")["data"];
    EXPECT_EQ(data["UpType"], 0);
    EXPECT_EQ(data["skin"], "");
    EXPECT_EQ(data["fenxiangDomain"], "http://127.0.0.1:1234");
    // The server fills these in per login.
    EXPECT_FALSE(data.contains("token"));
}

TEST_F(ShippedFixturesTest, TheDevelopmentUpgradeOfferIsOffUntilSwitchedOnAndLinksToAShippedPage) {
    Json development = Json::parse(*NSFileManager::stringContentsAtPath(Settings::developmentFilePath()));
    const Json& offer = development[UpgradeOffer::kSettingsKey];
    ASSERT_TRUE(offer.is_object());
    Json configuration = FixtureStore(kFixtures, "http://127.0.0.1:1234").reply("LoginByToken")["data"];
    Json offered = UpgradeOffer::applied(configuration, offer);
    // The offer in the settings is complete but for its type: with UpType 0 the text, version and
    // link are there and no prompt is asked for.
    EXPECT_EQ(offered["UpType"], 0) << "runs of the app see no prompt unless a developer asks for one";
    EXPECT_FALSE(offered.value("UpWord", "").empty());
    EXPECT_FALSE(offered.value("IosNewestVer", "").empty());
    const std::string link = offered.value("IosNearestVerUrl", "");
    const std::string placeholder = FixtureStore::kWebSiteBasePlaceholder;
    // rfind with position 0 can match only at the start, so 0 means the link begins with the
    // placeholder. The offer comes from the settings file and not through a FixtureStore, which is
    // why the placeholder is still unfilled and can be cut off to leave a path under the web
    // folder.
    ASSERT_EQ(link.rfind(placeholder, 0), 0u) << link;
    EXPECT_TRUE(NSFileManager::fileExistsAtPath(repositoryPath("tools/devserver/web") + link.substr(placeholder.size())))
        << link;
    EXPECT_EQ(offered["showWelcome"], configuration["showWelcome"]);

    // Anything but an object offers nothing.
    EXPECT_EQ(UpgradeOffer::applied(configuration, nullptr), configuration);
    // A string that happens to name one of the offer's keys is still not an object, so the
    // configuration comes back unchanged.
    EXPECT_EQ(UpgradeOffer::applied(configuration, "UpType"), configuration);
}

TEST_F(ShippedFixturesTest, AccountEditsAreAcceptedWithFreshPartnerSignIns) {
    FixtureStore store(kFixtures, "http://127.0.0.1:1234");
    for (const char* name : {"ChangeUserNick", "UserSetGender"}) {
        Json reply = store.reply(name);
        EXPECT_EQ(reply.value("errcode", 0), 0) << name;
        EXPECT_EQ(reply["data"].value("flag", 0), 0) << name << ": the nickname is free";
        // The default is an empty string, so a reply that lacks the signature fails just as one
        // with an empty signature does.
        EXPECT_FALSE(reply["data"]["yzb_login_sign"].value("sign", "").empty()) << name;
    }
}

TEST_F(ShippedFixturesTest, TheDevelopmentSettingsNameAccountsTheServerAccepts) {
    Json development = Json::parse(*NSFileManager::stringContentsAtPath(Settings::developmentFilePath()));
    const std::string phone = development.value(SettingsKey::developmentPhone, "");
    const std::string password = development.value(SettingsKey::developmentPassword, "");
    const std::string partner = development[SettingsKey::socialDevelopmentAccount].value("uid", "");
    // Missing settings read as empty strings; stopping here keeps the sign-ins below from being
    // tried with blank credentials.
    ASSERT_FALSE(phone.empty() || password.empty() || partner.empty());
    TokenSessions sessions;
    AccountSignIns accounts({.phone = phone, .password = password, .partnerUid = partner, .smsCode = ""}, sessions);
    FixtureStore store(kFixtures, "http://127.0.0.1:1234");
    // The settings hold the plain password and AccountSignIns is given it as it stands, while the
    // request carries its MD5 in hex, as a login from the client does.
    Json byPhone = accounts.loginByPhone({{"phone", phone}, {"pwd", Digest::md5Hex(password)}},
                                         store.reply("LoginByPhone"), 0);
    EXPECT_EQ(byPhone["errcode"], 0);
    EXPECT_EQ(byPhone["data"]["head"], "http://127.0.0.1:1234/static/img/avatar.png");
    Json byPartner = accounts.loginByThirdparty({{"type", 1}, {"tpuid", partner}}, store.reply("LoginByThirdparty"), 0);
    EXPECT_EQ(byPartner["errcode"], 0);
    // This AccountSignIns was built a few lines up and has seen no partner sign-in yet, so the
    // account is reported as new.
    EXPECT_EQ(byPartner["data"]["new"], 1);
}

TEST_F(ShippedFixturesTest, TheAppsSettingsPointAtTheChosenPort) {
    auto text = NSFileManager::stringContentsAtPath(Settings::developmentFilePath());
    // Tested before the dereference below, so an unreadable settings file ends the test with a
    // failure instead of undefined behaviour.
    ASSERT_TRUE(text);
    Json development = Json::parse(*text);
    Json pointed = AppSettingsFile::pointedAt(development, "http://127.0.0.1:5555");
    // The base address is given without a trailing slash and gets a suffix by setting: /qvapi for
    // both API bases, nothing for the web site, /oauth/weibo for the redirect.
    EXPECT_EQ(pointed[SettingsKey::apiBaseProduction], "http://127.0.0.1:5555/qvapi");
    EXPECT_EQ(pointed[SettingsKey::apiBaseTest], "http://127.0.0.1:5555/qvapi");
    EXPECT_EQ(pointed[SettingsKey::webSiteBase], "http://127.0.0.1:5555");
    EXPECT_EQ(pointed[SettingsKey::weiboRedirectUrl], "http://127.0.0.1:5555/oauth/weibo");
    // The salt is no address and must come through untouched, as the client signs its requests
    // with it.
    EXPECT_EQ(pointed[SettingsKey::requestSignSalt], development[SettingsKey::requestSignSalt]);

    std::string path = sandboxHome() + "/app-settings.json";
    ASSERT_TRUE(AppSettingsFile::write(path, pointed));
    // Comparing the whole document after a round trip through the file also catches a setting lost
    // or altered in writing.
    EXPECT_EQ(Json::parse(*NSFileManager::stringContentsAtPath(path)), pointed);
}

}  // namespace
