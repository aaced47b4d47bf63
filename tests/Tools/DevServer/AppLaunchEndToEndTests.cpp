// The app against the local server, as the run command starts them: the
// server on a free loopback port, the app headless with a settings file
// pointing at it and a sandbox of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "AppSettingsFile.h"
#include "DevServer.h"
#include "ImageCodec.h"
#include "NSFileManager.h"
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

class AppLaunchEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        char folderTemplate[] = "/tmp/quavel-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(folderTemplate), nullptr);
        folder = folderTemplate;

        Json settings = appLaunchReadJson(QUAVEL_CONFIG_DIR "/development.json");
        ASSERT_TRUE(settings.is_object());
        auto table = PropertyList::readFile(QUAVEL_CONFIG_DIR "/../Resources/RequestConfig.plist");
        ASSERT_TRUE(table);
        server = std::make_unique<DevServer>(DevServer::Options{*table, settings.value("requestSignSalt", ""),
                                                                QUAVEL_DEVSERVER_DIR "/fixtures", "", {}, ""});
        ASSERT_TRUE(server->start());
        settingsPath = (folder / "settings.json").string();
        ASSERT_TRUE(
            AppSettingsFile::write(settingsPath, AppSettingsFile::pointedAt(settings, server->webSiteBase())));
        home = (folder / "home").string();
        std::filesystem::create_directories(home);
    }
    void TearDown() override {
        server.reset();
        std::filesystem::remove_all(folder);
    }

    // Runs the app with `arguments` (shell words) in its own sandbox;
    // answers its exit status. Its output goes to app.log in the folder.
    int runApp(const std::string& arguments) {
        const std::string command = "QUAVEL_HOME=" + appLaunchQuoted(home) + " QUAVEL_SETTINGS=" +
                                    appLaunchQuoted(settingsPath) + " " + appLaunchQuoted(QUAVEL_APP_BINARY) + " " +
                                    arguments + " >" + appLaunchQuoted((folder / "app.log").string()) + " 2>&1";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string appLog() const {
        return NSFileManager::stringContentsAtPath((folder / "app.log").string()).value_or("");
    }

    std::filesystem::path folder;
    std::unique_ptr<DevServer> server;
    std::string settingsPath;
    std::string home;
};

TEST_F(AppLaunchEndToEnd, TheHeadlessAppSignsItsTokenLoginAndCreatesItsDatabase) {
    EXPECT_EQ(runApp("--headless --run-for 3"), 0) << appLog();
    server->stop();

    bool signedLogin = false;
    for (const auto& call : server->apiCalls())
        signedLogin |= call.method == "POST" && call.path == "/qvapi/LoginByToken" && call.signatureAccepted;
    EXPECT_TRUE(signedLogin) << "the server saw no correctly signed token login";
    bool databaseFound = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home))
        databaseFound |= entry.path().filename() == "ZVideoDB.db";
    EXPECT_TRUE(databaseFound);
}

TEST_F(AppLaunchEndToEnd, AScriptTakesAScreenshotOfTheMainScreen) {
    const std::string shot = (folder / "main.png").string();
    const std::string script = (folder / "script.txt").string();
    ASSERT_TRUE(NSFileManager::writeAtomically(script, "# the main screen once the launch is through\nwait 3\nshot " +
                                                           shot + "\nquit\n"));
    ASSERT_EQ(runApp("--headless --script " + appLaunchQuoted(script)), 0) << appLog();

    auto bytes = NSFileManager::contentsAtPath(shot);
    ASSERT_TRUE(bytes);
    auto image = ImageCodec::decode(*bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 750);
    EXPECT_EQ(image->height(), 1334);
    // A drawn screen, not one flat colour: many colours along a column
    // through the navigation bar, the page and the tab bar.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image->height(); y += 7) {
        for (int x = 0; x < image->width(); x += 25) {
            CGPixel pixel = image->pixelAt(x, y);
            colours.insert(pixel.red << 16 | pixel.green << 8 | pixel.blue);
        }
    }
    EXPECT_GE(colours.size(), 4u);
}

}  // namespace

#endif
