// Links the app is opened with: pages of its own web site open in the
// in-app web page, at once or once the main screen is up.
#include <gtest/gtest.h>

#include "App/Web/ZUVSiteLinks.h"
#include "UIApplication.h"
#include "WebPageTestFixture.h"

namespace {

using SiteLinksTest = WebPageTestFixture;

TEST_F(SiteLinksTest, ALinkToTheOwnSiteOpensTheWebPage) {
    auto application = UIApplication::sharedApplication();
    EXPECT_TRUE(appDelegate->openURLOptions(*application, *NSURL::URLWithString(kSecond), {}));
    advance(2);
    auto page = top<ZUVWebViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->wkWebView()->URL()->absoluteString(), kSecond);
    EXPECT_EQ(page->titleLabel()->text(), "Second");

    // Another site, plain HTTP to the own host, a partner's call-back: nothing.
    for (const char* link : {kOther, "http://www.quavel.test/app/first.html", "wx000000000000000d://oauth?code=1"}) {
        EXPECT_TRUE(appDelegate->openURLOptions(*application, *NSURL::URLWithString(link), {}));
        EXPECT_FALSE(ZUVSiteLinks::shared()->openLink(*NSURL::URLWithString(link))) << link;
    }
    advance(2);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(SiteLinksTest, ALinkThatLaunchedTheAppWaitsForTheMainScreen) {
    window->setRootViewController(UIViewController::create());
    auto links = ZUVSiteLinks::shared();
    EXPECT_TRUE(links->openLink(*NSURL::URLWithString(kFirst)));
    advance(2);
    links->openPendingLink();
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "still launching";

    window->setRootViewController(navigation);
    links->openPendingLink();
    advance(2);
    auto page = top<ZUVWebViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->url()->absoluteString(), kFirst);
    links->openPendingLink();
    advance(2);
    EXPECT_EQ(navigation->viewControllers().size(), 2u) << "opened once";
}

}  // namespace
