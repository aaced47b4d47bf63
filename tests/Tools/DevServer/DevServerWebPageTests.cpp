// The local server's web pages in the app's web view (the real engine,
// under the tests' own Xvfb).
#include <gtest/gtest.h>

#include "DevServer.h"
#include "NSBundle.h"
#include "NavigationLog.h"
#include "PropertyList.h"
#include "RealWebViewTest.h"
#include "TestFiles.h"

namespace {

using DevServerWebPageTest = RealWebViewTest;

TEST_F(DevServerWebPageTest, TheServersOwnPageShowsInAWebViewOnScreen) {
    auto table = PropertyList::readFile(NSBundle::mainBundle()->pathForResource("RequestConfig", "plist"));
    ASSERT_TRUE(table);
    DevServer server(
        DevServer::Options{*table, "salt", repositoryPath("tools/devserver/fixtures"), repositoryPath("tools/devserver/web"), {}, ""});
    ASSERT_TRUE(server.start());

    auto view = makeWebView();
    auto log = std::make_shared<NavigationLog>();
    view->setNavigationDelegate(log);
    view->loadRequest(URLRequest(*NSURL::URLWithString(server.webSiteBase() + "/"),
                                 URLRequestCachePolicy::ReloadIgnoringLocalCacheData, 30));
    ASSERT_TRUE(waitFor([&] { return log->contains("finish") && view->title() == "Quavel 本地服务"; }));

    // The heading is drawn in dark ink near the top left of the view.
    int inked = 0;
    ASSERT_TRUE(waitFor([&] {
        auto picture = render(window);
        inked = 0;
        for (int y = 10; y < 60; y += 2) {
            for (int x = 5; x < 300; x += 2) inked += pixelAt(picture, x, y).red < 100;
        }
        return inked > 40;
    })) << inked;
    EXPECT_TRUE(PixelNear(pixelAt(render(window), 360, 650), kWhite, 4));
}

}  // namespace
