// The app against the local server, as the run command starts them: the
// server on a free loopback port, the app headless with a settings file
// pointing at it and a sandbox of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "AppSettingsFile.h"
#include "DevServer.h"
#include "PropertyList.h"

#if defined(QUAVEL_APP_BINARY) && defined(QUAVEL_CONFIG_DIR)

namespace {

Json appLaunchReadJson(const std::string& path) {
    std::ifstream in(path);
    return Json::parse(in, nullptr, false);
}

// A single-quoted shell word (paths come from the build and mkdtemp).
std::string appLaunchQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

TEST(AppLaunchEndToEnd, TheHeadlessAppSignsItsTokenLoginAndCreatesItsDatabase) {
    char folderTemplate[] = "/tmp/quavel-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::filesystem::path folder = folderTemplate;

    Json settings = appLaunchReadJson(QUAVEL_CONFIG_DIR "/development.json");
    ASSERT_TRUE(settings.is_object());
    auto table = PropertyList::readFile(QUAVEL_CONFIG_DIR "/../Resources/RequestConfig.plist");
    ASSERT_TRUE(table);
    DevServer server(DevServer::Options{*table, settings.value("requestSignSalt", ""),
                                        QUAVEL_DEVSERVER_DIR "/fixtures", "", {}});
    ASSERT_TRUE(server.start());
    const std::string settingsPath = (folder / "settings.json").string();
    ASSERT_TRUE(AppSettingsFile::write(settingsPath, AppSettingsFile::pointedAt(settings, server.webSiteBase())));

    const std::string home = (folder / "home").string();
    std::filesystem::create_directories(home);
    const std::string command = "QUAVEL_HOME=" + appLaunchQuoted(home) + " QUAVEL_SETTINGS=" +
                                appLaunchQuoted(settingsPath) + " " + appLaunchQuoted(QUAVEL_APP_BINARY) +
                                " --headless --run-for 3 >" + appLaunchQuoted((folder / "app.log").string()) + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    server.stop();

    bool signedLogin = false;
    for (const auto& call : server.apiCalls())
        signedLogin |= call.method == "POST" && call.path == "/qvapi/LoginByToken" && call.signatureAccepted;
    EXPECT_TRUE(signedLogin) << "the server saw no correctly signed token login";
    bool databaseFound = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home))
        databaseFound |= entry.path().filename() == "ZVideoDB.db";
    EXPECT_TRUE(databaseFound);
    std::filesystem::remove_all(folder);
}

}  // namespace

#endif
