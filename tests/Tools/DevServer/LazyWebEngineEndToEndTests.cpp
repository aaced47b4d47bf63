// The web engine's libraries come with the first web page, not with the
// app: the home tab shows its recommend page from the local server with
// none of them mapped into the process, and the first page maps them. The
// check runs in a process of its own, started again by the death-test
// machinery, as the other suites of this program load the engine.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "App/ViedoRegistration.h"
#include "App/Web/ZUVWebViewController.h"
#include "App/ZUVBaseNavigationController.h"
#include "App/TabBar/ZUVMainTabBarController.h"
#include "DevServer.h"
#include "NSBundle.h"
#include "PropertyList.h"
#include "RealWebViewTest.h"
#include "Reachability.h"
#include "Settings.h"
#include "TestFiles.h"
#include "UI/Home/Model/ZUVRecommendControllerModel.h"
#include "UI/Home/ZUVHomePageController.h"
#include "UI/Home/ZUVRecommendController.h"
#include "UILabel.h"
#include "WebKitGtkLibrary.h"

namespace {

// Whether a shared library whose file name starts with `name` is mapped
// into this process.
bool lazyWebEngineMapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/" + name) != std::string::npos) return true;
    return false;
}

class LazyWebEngineTest : public RealWebViewTest {
protected:
    // In the child: ends it with 0 when every step held, else with 1 and
    // the step that failed on its error output.
    [[noreturn]] void showHomeThenPage() {
        auto fail = [](const std::string& what) {
            std::fprintf(stderr, "%s\n", what.c_str());
            std::_Exit(1);
        };
        const char* salt = "lazy#salt";
        auto table = PropertyList::readFile(NSBundle::mainBundle()->pathForResource("RequestConfig", "plist"));
        if (!table) fail("no API table");
        DevServer server(DevServer::Options{*table, salt, repositoryPath("tools/devserver/fixtures"),
                                            repositoryPath("tools/devserver/web"), {}, "", nullptr});
        if (!server.start()) fail("the local server did not start");
        setSetting(SettingsKey::requestSignSalt, salt);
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
        if (lazyWebEngineMapped("libwebkit2gtk") || lazyWebEngineMapped("libgtk-3") || WebKitGtkLibrary::isLoaded())
            fail("the web engine's libraries were loaded before any web page");

        auto page = ZUVWebViewController::create();
        page->loadUrl(NSURL::URLWithString(server.webSiteBase() + "/app/vip/vip.html"));
        navigation->pushViewController(page, false);
        if (!waitFor([&] { return !page->wkWebView()->title().empty(); }))
            fail("the web page did not load (" + page->wkWebView()->URL().value_or(NSURL()).absoluteString() + ")");
        if (!lazyWebEngineMapped("libwebkit2gtk-4.1.so") || !lazyWebEngineMapped("libgtk-3.so"))
            fail("the web page shows, but the engine's libraries are not mapped");
        server.stop();
        std::_Exit(0);
    }
};

TEST_F(LazyWebEngineTest, TheHomeTabShowsWithoutTheWebEngineAndTheFirstPageLoadsIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(showHomeThenPage(), testing::ExitedWithCode(0), "");
}

}  // namespace
