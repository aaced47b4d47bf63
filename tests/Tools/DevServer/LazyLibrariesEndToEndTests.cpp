// The libraries of the web engine, of FFmpeg and of SDL2 come with the
// first feature that needs them, not with the app: the home tab shows its
// recommend page from the local server with none of them mapped into the
// process, and the first web page, video or sound device maps its own. Each
// check runs in a process of its own, started again by the death-test
// machinery, as the other suites of this program load the libraries.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "AVAsset.h"
#include "App/ViedoRegistration.h"
#include "App/Web/ZUVWebViewController.h"
#include "App/ZUVBaseNavigationController.h"
#include "App/TabBar/ZUVMainTabBarController.h"
#include "AudioOutput.h"
#include "CMTime.h"
#include "DevServer.h"
#include "FFmpegLibrary.h"
#include "GtkRuntime.h"
#include "MappedLibraries.h"
#include "NSBundle.h"
#include "PropertyList.h"
#include "RealWebViewTest.h"
#include "Reachability.h"
#include "SDLAudioLibrary.h"
#include "SampleMedia.h"
#include "Settings.h"
#include "TestFiles.h"
#include "UI/Home/Model/ZUVRecommendControllerModel.h"
#include "UI/Home/ZUVHomePageController.h"
#include "UI/Home/ZUVRecommendController.h"
#include "UILabel.h"
#include "WebKitGtkLibrary.h"

namespace {

class LazyLibrariesTest : public RealWebViewTest {
protected:
    static constexpr const char* kSalt = "lazy#salt";

    // Ends the child with 1, the step that failed on its error output.
    [[noreturn]] static void fail(const std::string& what) {
        std::fprintf(stderr, "%s\n", what.c_str());
        std::_Exit(1);
    }

    // Starts the local server and shows the main screen against it, until
    // the home tab's recommend page has loaded; fails the child otherwise.
    std::shared_ptr<ZUVBaseNavigationController> showHomeTab(DevServer& server) {
        if (!server.start()) fail("the local server did not start");
        setSetting(SettingsKey::requestSignSalt, kSalt);
        setSetting(SettingsKey::apiBaseProduction, server.webSiteBase() + "/qvapi");
        setSetting(SettingsKey::apiBaseTest, server.webSiteBase() + "/qvapi");
        setSetting(SettingsKey::webSiteBase, server.webSiteBase());
        Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWiFi);
        registerViedoClasses();
        registerResultTransforms();

        auto tabs = ZUVMainTabBarController::create();
        auto navigation = ZUVBaseNavigationController::createWithRootViewController(tabs);
        window->setRootViewController(navigation);
        bool homeShown = waitFor([&] {
            auto home = tabs->viewControllers().empty()
                            ? nullptr
                            : std::dynamic_pointer_cast<ZUVHomePageController>(tabs->viewControllers().front());
            auto page = home ? home->controllerRecommend() : nullptr;
            return page && page->hasRequestData() && page->modelController() &&
                   !page->modelController()->arraySortDatas.empty();
        });
        if (!homeShown) fail("the home tab's recommend page did not load");
        return navigation;
    }

    static DevServer::Options serverOptions() {
        auto table = PropertyList::readFile(NSBundle::mainBundle()->pathForResource("RequestConfig", "plist"));
        if (!table) fail("no API table");
        return DevServer::Options{*table, kSalt, repositoryPath("tools/devserver/fixtures"),
                                  repositoryPath("tools/devserver/web"), {}, "", nullptr};
    }

    // In the child: ends it with 0 when every step held.
    [[noreturn]] void showHomeThenPage() {
        DevServer server(serverOptions());
        auto navigation = showHomeTab(server);
        if (libraryMapped("libwebkit2gtk") || libraryMapped("libgtk-3") || WebKitGtkLibrary::isLoaded())
            fail("the web engine's libraries were loaded before any web page");

        auto page = ZUVWebViewController::create();
        page->loadUrl(NSURL::URLWithString(server.webSiteBase() + "/app/vip/vip.html"));
        navigation->pushViewController(page, false);
        if (!waitFor([&] { return !page->wkWebView()->title().empty(); }))
            fail("the web page did not load (" + page->wkWebView()->URL().value_or(NSURL()).absoluteString() + ")");
        if (!libraryMapped("libwebkit2gtk-4.1.so") || !libraryMapped("libgtk-3.so"))
            fail("the web page shows, but the engine's libraries are not mapped");
        // _Exit runs no exit handler: the engine's helpers, which write
        // into this child's sandbox, and its display end here.
        page.reset();
        navigation.reset();
        if (!endWebEngine()) fail("the web engine's helper processes did not end");
        GtkRuntime::shared().endBeforeExit();
        server.stop();
        std::_Exit(0);
    }

    // In the child: ends it with 0 when every step held. The one-second
    // `clip` is made before (making one loads FFmpeg).
    [[noreturn]] void showHomeThenVideoAndSound(const std::string& clip) {
        DevServer server(serverOptions());
        showHomeTab(server);
        if (libraryMapped("libavformat") || libraryMapped("libavcodec") || FFmpegLibrary::shared().isLoaded())
            fail("FFmpeg's libraries were loaded before any video");
        if (libraryMapped("libSDL2") || SDLAudioLibrary::shared().isLoaded())
            fail("SDL2 was loaded before any sound");

        auto asset = AVAsset::assetWithURL(NSURL::fileURLWithPath(clip));
        double seconds = CMTimeGetSeconds(asset->duration());
        if (seconds < 0.95 || seconds > 1.05) fail("the clip reads back " + std::to_string(seconds) + " s long");
        if (!libraryMapped("libavformat.so") || !libraryMapped("libavcodec.so"))
            fail("the clip was read, but FFmpeg's libraries are not mapped");

        // Whether or not this machine has a sound device, asking for it
        // loads SDL2 and answers without ending the program.
        unsetenv("SDL_AUDIODRIVER");
        bool device = AudioOutput::shared().hasDevice();
        if (!libraryMapped("libSDL2") || !SDLAudioLibrary::shared().isLoaded())
            fail(std::string("the sound device was asked for (") + (device ? "one" : "none") +
                 "), but SDL2 is not mapped");
        server.stop();
        std::_Exit(0);
    }
};

TEST_F(LazyLibrariesTest, TheHomeTabShowsWithoutTheWebEngineAndTheFirstPageLoadsIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(showHomeThenPage(), testing::ExitedWithCode(0), "");
}

TEST_F(LazyLibrariesTest, TheHomeTabShowsWithoutFFmpegOrSDLAndAVideoAndTheSoundDeviceLoadThem) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SampleMediaOptions options;
    options.durationSeconds = 1;
    std::shared_ptr<NSError> error;
    std::string clip = SampleMedia::cachedSample(mediaSamplesDir(), options, &error);
    ASSERT_FALSE(clip.empty()) << (error ? error->localizedDescription() : "");
    EXPECT_EXIT(showHomeThenVideoAndSound(clip), testing::ExitedWithCode(0), "");
}

}  // namespace
