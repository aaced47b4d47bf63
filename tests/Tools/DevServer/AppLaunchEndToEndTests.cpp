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
#include "WelcomeSlides.h"
#include "Settings.h"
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

        settings = appLaunchReadJson(repositoryPath("config/development.json"));
        ASSERT_TRUE(settings.is_object());
        // The app starts with an empty photo library, as every test does.
        settings[SettingsKey::developmentPhotoLibrary] = false;
        settingsPath = (folder / "settings.json").string();
        startServer();
        home = (folder / "home").string();
        std::filesystem::create_directories(home);
    }

    // A server with the development accounts of the settings and a state
    // file in the test's folder, in place of the running one (as the run
    // command starts one per run of the app); the app's settings name it.
    void startServer() {
        server.reset();
        auto table = PropertyList::readFile(repositoryPath("Resources/RequestConfig.plist"));
        ASSERT_TRUE(table);
        const Json& partner = settings[SettingsKey::socialDevelopmentAccount];
        DevServer::Options options{*table,
                                   settings.value(SettingsKey::requestSignSalt, ""),
                                   repositoryPath("tools/devserver/fixtures"),
                                   "",
                                   {settings.value(SettingsKey::developmentPhone, ""),
                                    settings.value(SettingsKey::developmentPassword, ""),
                                    partner.is_object() ? partner.value("uid", "") : std::string(),
                                    settings.value(SettingsKey::developmentSmsCode, "")},
                                   "",
                                   upgradeOffer()};
        options.stateFile = (folder / "server-state.json").string();
        server = std::make_unique<DevServer>(std::move(options));
        ASSERT_TRUE(server->start());
        ASSERT_TRUE(
            AppSettingsFile::write(settingsPath, AppSettingsFile::pointedAt(settings, server->webSiteBase())));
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
    Json settings;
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

// Pixels of `image` in the points' rectangle that are not white: the ink of
// what a row shows (the screenshots are two pixels a point).
int appLaunchInk(const CGImage& image, CGRect points) {
    int ink = 0;
    for (int y = static_cast<int>(2 * points.origin.y); y < static_cast<int>(2 * CGRectGetMaxY(points)); ++y) {
        for (int x = static_cast<int>(2 * points.origin.x); x < static_cast<int>(2 * CGRectGetMaxX(points)); ++x) {
            CGPixel pixel = image.pixelAt(x, y);
            ink += std::min({pixel.red, pixel.green, pixel.blue}) < 200 ? 1 : 0;
        }
    }
    return ink;
}

// Whether two shots show the same pixels in the points' rectangle.
bool appLaunchSameRows(const CGImage& one, const CGImage& other, CGRect points) {
    for (int y = static_cast<int>(2 * points.origin.y); y < static_cast<int>(2 * CGRectGetMaxY(points)); ++y) {
        for (int x = static_cast<int>(2 * points.origin.x); x < static_cast<int>(2 * CGRectGetMaxX(points)); ++x) {
            CGPixel a = one.pixelAt(x, y), b = other.pixelAt(x, y);
            if (a.red != b.red || a.green != b.green || a.blue != b.blue) return false;
        }
    }
    return true;
}

TEST_F(AppLaunchEndToEnd, ASignInByPhoneOutlivesARestartOfTheAppAndTheServer) {
    const std::string phone = settings.value(SettingsKey::developmentPhone, "");
    const std::string password = settings.value(SettingsKey::developmentPassword, "");
    ASSERT_FALSE(phone.empty() || password.empty());
    // The mine tab as a visitor, then its avatar, which opens the sign-in
    // page; the account's prize notice is closed.
    ASSERT_TRUE(runScript("wait 2\ntap 335 12\nwait 4\ntap 337 645\nwait 1.5\nshot " + shotPath("visitor.png") +
                          "\ntap 187 120\nwait 1.5\ntap 187 270\ntype " + phone +
                          "\ntap 187 333\ntype " + password + "\ntap 187 406\nwait 4\ntap 187 539\nwait 1\nshot " +
                          shotPath("signed-in.png") + "\nquit\n"))
        << appLog();
    // Both restart: the server from its state, the app in its sandbox (the
    // splash ad of a second start is skipped).
    startServer();
    ASSERT_TRUE(runScript("wait 2.5\ntap 330 30\nwait 1.5\ntap 337 645\nwait 1.5\nshot " + shotPath("restarted.png") +
                          "\nquit\n"))
        << appLog();

    auto visitor = shot("visitor.png"), signedIn = shot("signed-in.png"), restarted = shot("restarted.png");
    ASSERT_TRUE(visitor && signedIn && restarted);
    // The header's nickname: "未登录" for a visitor, the account's name once signed in.
    const CGRect nickRow = CGRectMake(90, 162, 195, 26);
    EXPECT_GT(appLaunchInk(*visitor, nickRow), 100);
    EXPECT_FALSE(appLaunchSameRows(*visitor, *signedIn, nickRow)) << "signed in to an account of one's own";
    EXPECT_GT(appLaunchInk(*restarted, nickRow), 100);
    EXPECT_TRUE(appLaunchSameRows(*signedIn, *restarted, nickRow)) << "the account's name, as after the sign-in";
    EXPECT_FALSE(appLaunchSameRows(*visitor, *restarted, nickRow)) << "not the visitor's";

    // The app keeps the account the token stands for.
    Json defaults = appLaunchReadJson(home + "/Library/Preferences/UserDefaults.json");
    auto signedInAccount = server->withCatalogue([&](Catalogue& catalogue) {
        for (const auto& [uid, account] : catalogue.accounts())
            if (account.phone == phone) return uid;
        return int64_t{0};
    });
    ASSERT_GT(signedInAccount, 0);
    const std::string kept = defaults.is_object() ? defaults.value("accountId", Json()).dump() : std::string();
    EXPECT_NE(kept.find(std::to_string(signedInAccount)), std::string::npos) << kept;
}

// The guide video's stand-in: the welcome slides on the app's red, which
// darkens from top to bottom. Whether `pixel`, `down` (0-1) of the way
// down the screen beside the slides, is that ground.
bool appLaunchIsWelcomeGround(CGPixel pixel, double down) {
    const auto near = [&](int value, int shift) {
        const double top = SamplePictures::kWelcomeTop >> shift & 0xFF;
        const double bottom = SamplePictures::kWelcomeBottom >> shift & 0xFF;
        return std::abs(value - (top + (bottom - top) * down)) < 12;
    };
    return near(pixel.red, 16) && near(pixel.green, 8) && near(pixel.blue, 0);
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
    EXPECT_LT(dimmed.red, 0xE6 - 40);
    EXPECT_GT(dimmed.red, dimmed.blue);

    auto guide = shot("guide.png");
    ASSERT_TRUE(guide);
    EXPECT_TRUE(appLaunchIsWelcomeGround(guide->pixelAt(2 * 187, 2 * 100), 100.0 / 667))
        << "the card and its shade are gone";
    // Upright: the ground is lighter at the top than at the bottom.
    EXPECT_GT(guide->pixelAt(2 * 20, 2 * 120).green, guide->pixelAt(2 * 20, 2 * 600).green + 15);

    auto main = shot("main.png");
    ASSERT_TRUE(main);
    EXPECT_FALSE(appLaunchIsWelcomeGround(main->pixelAt(2 * 187, 2 * 100), 100.0 / 667));
    // The home tab's recommend page, light and undimmed: the gap between its
    // two columns of tiles and cards (white, or the light grey of a page
    // still loading; the shade takes it far below).
    CGPixel page = main->pixelAt(2 * 187, 2 * 400);
    EXPECT_GT(std::min({page.red, page.green, page.blue}), 215);
}

}  // namespace

#endif
