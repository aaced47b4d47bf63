/*
 * Covers a web view whose engine cannot run: loads fail, a panel is drawn in place of the page,
 * and scripts answer with an error. The fixture makes the factory hand out UnavailableWebEngine,
 * so the test drives an ordinary WKWebView and sees the failure through its delegate, its pixels
 * and its script completion.
 */
#include "NavigationLog.h"
#include "UIKitTest.h"
#include "UIWindow.h"
#include "UnavailableWebEngine.h"
#include "WKError.h"
#include "WKWebView.h"
#include "WebEngineFactory.h"

namespace {

class UnavailableWebEngineTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        // Installed before the test body creates its web view, so that view gets this engine.
        WebEngineFactory::shared()->setMaker([](const WebEngineSetup& setup) -> std::unique_ptr<WebEngine> {
            return std::make_unique<UnavailableWebEngine>(setup.client, "no display server");
        });
    }
};

TEST_F(UnavailableWebEngineTest, ALoadFailsAtOnceAndThePanelNamesThePage) {
    auto window = UIWindow::create();
    window->makeKeyAndVisible();
    auto webView = WKWebView::create(CGRectMake(0, 0, 375, 667));
    window->addSubview(webView);
    auto log = std::make_shared<NavigationLog>();
    webView->setNavigationDelegate(log);

    webView->loadRequest(URLRequest(*NSURL::URLWithString("http://127.0.0.1:8080/app/vip/vip.html")));
    runUntilIdle();
    EXPECT_EQ(log->take(), (std::vector<std::string>{"start", "fail provisional 1"}));
    EXPECT_EQ(log->errors.at(0)->domain(), WKErrorDomain);
    // The failed address stays readable as the view's URL although nothing was committed.
    EXPECT_EQ(webView->URL()->absoluteString(), "http://127.0.0.1:8080/app/vip/vip.html");

    // A plain light panel with dark text on it, nothing of a page.
    auto picture = render(window, 1);
    EXPECT_TRUE(PixelNear(pixelAt(picture, 370, 600), CGPixel{242, 242, 242, 255}, 2));
    // Counts dark pixels in a strip 335 wide and 24 high where the text is expected. The panel's
    // own 242 is well above the limit of 160, so only text adds to the count; more than 50 shows
    // it was drawn without depending on glyph shapes.
    int inked = 0;
    for (int x = 20; x < 355; ++x) {
        for (int y = 40; y < 64; ++y) inked += pixelAt(picture, x, y).red < 160;
    }
    EXPECT_GT(inked, 50);

    bool answered = false;
    webView->evaluateJavaScript("1", [&](const Value&, const std::shared_ptr<NSError>& error) {
        answered = error != nullptr;
    });
    runUntilIdle();
    EXPECT_TRUE(answered);
}

}  // namespace
