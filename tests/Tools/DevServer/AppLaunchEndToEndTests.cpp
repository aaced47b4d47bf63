// The app against the local server, as the run command starts them: the
// server on a free loopback port, the app headless with a settings file
// pointing at it and a sandbox of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cmath>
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
#include "Settings.h"
#include "SampleFrameCode.h"
#include "TestFiles.h"

#if defined(QUAVEL_HAS_APP)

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

        Json settings = appLaunchReadJson(repositoryPath("config/development.json"));
        ASSERT_TRUE(settings.is_object());
        // The app starts with an empty photo library, as every test does.
        settings[SettingsKey::developmentPhotoLibrary] = false;
        auto table = PropertyList::readFile(repositoryPath("Resources/RequestConfig.plist"));
        ASSERT_TRUE(table);
        server = std::make_unique<DevServer>(DevServer::Options{*table, settings.value("requestSignSalt", ""),
                                                                repositoryPath("tools/devserver/fixtures"), "", {}, "",
                                                                upgradeOffer()});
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

    // What the server offers as an upgrade; nothing by default.
    virtual Json upgradeOffer() const { return nullptr; }

    // Runs `steps` as the app's script (headless); false when it failed.
    bool runScript(const std::string& steps) {
        const std::string script = (folder / "script.txt").string();
        if (!NSFileManager::writeAtomically(script, steps)) return false;
        return runApp("--headless --script " + appLaunchQuoted(script)) == 0;
    }
    // A screenshot the script took.
    std::shared_ptr<CGImage> shot(const std::string& name) const {
        auto bytes = NSFileManager::contentsAtPath((folder / name).string());
        return bytes ? ImageCodec::decode(*bytes) : nullptr;
    }
    std::string shotPath(const std::string& name) const { return (folder / name).string(); }

    // Runs the app with `arguments` (shell words) in its own sandbox;
    // answers its exit status. Its output goes to app.log in the folder.
    int runApp(const std::string& arguments) {
        const std::string command = "QUAVEL_HOME=" + appLaunchQuoted(home) + " QUAVEL_SETTINGS=" +
                                    appLaunchQuoted(settingsPath) + " " + appLaunchQuoted(buildPath("Viedo/quavel")) + " " +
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
    // A fresh sandbox starts with the guide video: skipped, or over by
    // itself should the tap come before it.
    ASSERT_TRUE(runScript("# the main screen once the launch is through\nwait 2\ntap 335 12\nwait 5\nshot " +
                          shotPath("main.png") + "\nquit\n"))
        << appLog();
    auto image = shot("main.png");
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

// The guide video's stand-in: the sample program's picture on this colour.
bool appLaunchIsGuideBlue(CGPixel pixel) {
    return std::abs(pixel.red - 0x3A) < 24 && std::abs(pixel.green - 0x7B) < 24 && std::abs(pixel.blue - 0xD5) < 24;
}

class AppLaunchWithUpgradeOffer : public AppLaunchEndToEnd {
protected:
    Json upgradeOffer() const override {
        return {{"UpType", 1},        {"IosNearestVerUrl", "{webSiteBase}/app/upgrade/index.html"},
                {"UpTips", "发现新版本"}, {"UpWord", "立即更新"},
                {"IosNewestVer", "1.0.1"}, {"TipUpCount", 1}};
    }
};

TEST_F(AppLaunchWithUpgradeOffer, AFreshSandboxPlaysTheGuideVideoUnderTheUpgradeCard) {
    ASSERT_TRUE(runScript("wait 2.5\nshot " + shotPath("card.png") +
                          "\n# the card's close button\ntap 322 182\nwait 0.5\nshot " + shotPath("guide.png") +
                          "\n# the guide's skip button\ntap 335 12\nwait 1.5\nshot " + shotPath("main.png") +
                          "\nquit\n"))
        << appLog();

    // Pixels: the screenshots are 750 x 1334, two per point.
    auto card = shot("card.png");
    ASSERT_TRUE(card);
    CGPixel choices = card->pixelAt(2 * 187, 2 * 470);  // the card's light lower half
    EXPECT_GT(choices.red, 230);
    EXPECT_GT(choices.blue, 230);
    CGPixel dimmed = card->pixelAt(2 * 15, 2 * 100);  // the guide video, dimmed around the card
    EXPECT_LT(dimmed.blue, 0xD5 - 40);
    EXPECT_GT(dimmed.blue, dimmed.red);

    auto guide = shot("guide.png");
    ASSERT_TRUE(guide);
    EXPECT_TRUE(appLaunchIsGuideBlue(guide->pixelAt(2 * 187, 2 * 100))) << "the card and its shade are gone";
    EXPECT_TRUE(SampleFrameCode::markerIsBottomLeft(*guide)) << "a frame of the guide video, upright";

    auto main = shot("main.png");
    ASSERT_TRUE(main);
    EXPECT_FALSE(appLaunchIsGuideBlue(main->pixelAt(2 * 187, 2 * 100)));
    // The home tab's recommend page, light and undimmed: the gap between its
    // two columns of tiles and cards (white, or the light grey of a page
    // still loading; the shade takes it far below).
    CGPixel page = main->pixelAt(2 * 187, 2 * 400);
    EXPECT_GT(std::min({page.red, page.green, page.blue}), 215);
}

}  // namespace

#endif
