#include <spdlog/sinks/ostream_sink.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "NSFileManager.h"
#include "QuavelTest.h"
#include "Sandbox.h"
#include "Log.h"
#include "Settings.h"

namespace {
// Collects what spdlog writes while alive.
class LogCapture {
public:
    LogCapture() {
        Log::addOutput(std::make_shared<spdlog::sinks::ostream_sink_mt>(stream_));
    }
    ~LogCapture() { Log::reset(); }  // the output must not outlive the stream
    std::string text() const { return stream_.str(); }

private:
    std::ostringstream stream_;
};

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}
}  // namespace

using SettingsTest = QuavelTest;

TEST_F(SettingsTest, TheDevelopmentFileHasEveryKeyAndPointsAtLoopback) {
    auto settings = Settings::sharedSettings();
    EXPECT_EQ(settings->sourcePath(), Settings::developmentFilePath());
    for (const char* key :
         {SettingsKey::apiBaseProduction, SettingsKey::apiBaseTest, SettingsKey::webSiteBase,
          SettingsKey::requestSignSalt, SettingsKey::statSignKey, SettingsKey::systemFontFamily,
          SettingsKey::shareAppKey, SettingsKey::weiboAppKey, SettingsKey::weiboAppSecret,
          SettingsKey::weiboRedirectUrl, SettingsKey::wechatAppId, SettingsKey::wechatAppSecret,
          SettingsKey::qqAppId, SettingsKey::qqAppKey, SettingsKey::analyticsAppKey, SettingsKey::pushAppKey,
          SettingsKey::adPartnerAppId, SettingsKey::adPartnerSlotId, SettingsKey::adPartnerEndpoint,
          SettingsKey::appStoreId})
        EXPECT_FALSE(settings->stringForKey(key).empty()) << key;
    for (const char* key : {SettingsKey::apiBaseProduction, SettingsKey::apiBaseTest}) {
        std::string base = settings->stringForKey(key);
        EXPECT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << base;
        EXPECT_TRUE(base.ends_with("/qvapi")) << base;
    }
    EXPECT_EQ(settings->stringForKey(SettingsKey::statSignKey).size(), 16u);
    EXPECT_EQ(settings->objectForKey(SettingsKey::interfaceNames),
              (Json{{"en0", "eth0"}, {"pdp_ip0", "wwan0"}}));
}

TEST_F(SettingsTest, TheEnvironmentFileWinsOverTheSandboxFileWhichWinsOverTheRepository) {
    std::string sandboxFile = Sandbox::libraryPath() + "/settings.json";
    std::string envFile = Sandbox::temporaryDirectory() + "mine.json";
    ASSERT_TRUE(NSFileManager::writeAtomically(sandboxFile, std::string_view(R"({"webSiteBase": "https://sandbox"})")));
    ASSERT_TRUE(NSFileManager::writeAtomically(envFile, std::string_view(R"({"webSiteBase": "https://env"})")));
    auto settings = Settings::sharedSettings();
    settings->reload();
    EXPECT_EQ(settings->sourcePath(), sandboxFile);
    EXPECT_EQ(settings->stringForKey(SettingsKey::webSiteBase), "https://sandbox");
    EXPECT_EQ(settings->stringForKey(SettingsKey::apiBaseTest), "");  // no falling through to development values

    ::setenv("QUAVEL_SETTINGS", envFile.c_str(), 1);
    settings->reload();
    EXPECT_EQ(settings->stringForKey(SettingsKey::webSiteBase), "https://env");

    ::setenv("QUAVEL_SETTINGS", (envFile + ".missing").c_str(), 1);
    settings->reload();
    EXPECT_EQ(settings->stringForKey(SettingsKey::webSiteBase), "https://sandbox");

    setSetting(SettingsKey::webSiteBase, "https://override");
    settings->reload();
    EXPECT_EQ(settings->stringForKey(SettingsKey::webSiteBase), "https://override");
    setSetting(SettingsKey::webSiteBase, nullptr);
    EXPECT_EQ(settings->stringForKey(SettingsKey::webSiteBase), "https://sandbox");
    ::unsetenv("QUAVEL_SETTINGS");
}

TEST_F(SettingsTest, AMissingSecretIsReportedOnceAndNoSecretIsEverLogged) {
    LogCapture log;
    auto settings = Settings::sharedSettings();
    setSetting(SettingsKey::weiboAppSecret, "");
    setSetting(SettingsKey::requestSignSalt, "s3cr3t-salt-value");

    EXPECT_EQ(settings->secret(SettingsKey::weiboAppSecret), "");
    EXPECT_EQ(settings->secret(SettingsKey::weiboAppSecret), "");
    EXPECT_EQ(settings->secret("noSuchKey"), "");
    EXPECT_EQ(settings->secret(SettingsKey::requestSignSalt), "s3cr3t-salt-value");

    std::string text = log.text();
    EXPECT_EQ(occurrences(text, "weiboAppSecret"), 1u) << text;
    EXPECT_EQ(occurrences(text, "noSuchKey"), 1u) << text;
    EXPECT_EQ(occurrences(text, "[error]"), 2u) << text;
    EXPECT_EQ(text.find("s3cr3t"), std::string::npos);
}
