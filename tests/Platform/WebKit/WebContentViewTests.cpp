/*
 * Drives a web view that stands on a scripted engine and checks both directions between them:
 * colours the engine draws must reach the rendered window, and taps, drags, typing and edge swipes
 * must reach the engine or move through the history. The tests share the fixture's window, view
 * and engine, give an input or an engine event, and then read what the engine recorded or what the
 * window shows. Frames, focus changes and page loads are given idle time or a second to take
 * effect before they are checked.
 */
#include <cmath>
#include <numeric>

#include "Finger.h"
#include "SoftwareKeyboard.h"
#include "UIScreen.h"
#include "UIScrollView.h"
#include "WebContentView.h"
#include "WebViewTestSupport.h"

namespace {

class WebContentViewTest : public ScriptedWebViewTest {
protected:
    Finger finger;
};

TEST_F(WebContentViewTest, ThePagesPicturesShowInTheViewOnceItIsOnScreen) {
    UIScreen::mainScreen()->setScale(2);
    webView->setFrame(CGRectMake(0, 64, 375, 603));
    webView->layoutIfNeeded();
    EXPECT_EQ(engine().viewportSize().height, 603);
    EXPECT_EQ(engine().viewportScale(), 2);

    engine().drawFrame(0xFF0000);
    runUntilIdle();
    auto picture = render(window, 2);
    EXPECT_TRUE(PixelNear(pixelAt(picture, 100, 300), kRed));
    // The last column and row of the view: 0 + 375 - 1 is 374 and 64 + 603 - 1 is 666, so the
    // picture has to fill the frame to its corner.
    EXPECT_TRUE(PixelNear(pixelAt(picture, 374, 666), kRed));

    // Off screen the picture waits; it shows when the view is back.
    webView->removeFromSuperview();
    engine().drawFrame(0x0000FF);
    runUntilIdle();
    window->addSubview(webView);
    EXPECT_TRUE(PixelNear(pixelAt(render(window, 2), 100, 300), kBlue));

    // The scroll view carries the page and clips as it is told.
    webView->scrollView()->setClipsToBounds(false);
    EXPECT_FALSE(webView->scrollView()->isScrollEnabled());
    EXPECT_EQ(webView->scrollView()->frame().size.height, 603);
}

TEST_F(WebContentViewTest, ATapClicksAndADragScrollsThePageWithTheFinger) {
    webView->setFrame(CGRectMake(0, 64, 375, 603));
    // The view starts 64 points down the window, so 164 in the window is 100 in the page.
    finger.tap(CGPointMake(100, 164));
    ASSERT_EQ(engine().taps.size(), 1u);
    EXPECT_EQ(engine().taps[0].x, 100);
    EXPECT_EQ(engine().taps[0].y, 100);  // in the page's own points

    finger.drag(CGPointMake(200, 500), CGPointMake(200, 300));
    EXPECT_EQ(engine().taps.size(), 1u);  // a drag is no tap
    // A drag may reach the engine as several scrolls, so their heights are added up. The finger
    // goes from 500 to 300, which makes 200 points less the slop, and the sum is positive for an
    // upward drag.
    double scrolled = std::accumulate(engine().scrolls.begin(), engine().scrolls.end(), 0.0,
                                      [](double sum, CGSize delta) { return sum + delta.height; });
    // Dragging up shows what lies further down, all but the first slop.
    EXPECT_NEAR(scrolled, 200 - WebContentView::kScrollSlop, WebContentView::kScrollSlop);
    EXPECT_GT(scrolled, 0);
}

TEST_F(WebContentViewTest, TypingGoesToThePageWhileAnInputIsFocused) {
    auto keyboard = SoftwareKeyboard::shared();
    Finger::type("ignored");
    EXPECT_EQ(engine().typed, "");

    engine().focusInput(true);
    advance(1);
    EXPECT_TRUE(keyboard->isVisible());
    Finger::type("ab");
    Finger::deleteBackward();
    Finger::type("你好\n");
    // The engine records text and deletions apart, so the "b" stays in the text although one
    // deletion was counted.
    EXPECT_EQ(engine().typed, "ab你好\n");
    EXPECT_EQ(engine().deletes, 1);

    engine().focusInput(false);
    runUntilIdle();
    advance(1);
    EXPECT_FALSE(keyboard->isVisible());
    Finger::type("x");
    EXPECT_EQ(engine().typed, "ab你好\n");
}

TEST_F(WebContentViewTest, SwipesFromTheEdgesGoBackAndForwardWhenAllowed) {
    web->addPage("https://m.example.com/a", ScriptedPage::titled("A"));
    web->addPage("https://m.example.com/b", ScriptedPage::titled("B"));
    open("https://m.example.com/a");
    engine().clickLink("https://m.example.com/b");
    advance(1);

    finger.drag(CGPointMake(5, 300), CGPointMake(250, 300));
    advance(1);
    EXPECT_EQ(webView->URL()->absoluteString(), "https://m.example.com/b");  // not allowed yet

    webView->setAllowsBackForwardNavigationGestures(true);
    // This drag covers 55 points, the next one 245; only the longer one may change the page.
    finger.drag(CGPointMake(5, 300), CGPointMake(60, 300));
    advance(1);
    EXPECT_EQ(webView->URL()->absoluteString(), "https://m.example.com/b");  // too short
    finger.drag(CGPointMake(5, 300), CGPointMake(250, 300));
    advance(1);
    EXPECT_EQ(webView->URL()->absoluteString(), "https://m.example.com/a");
    // Forward starts at the other side: 370 is 5 points from the right edge of the 375 point wide
    // view.
    finger.drag(CGPointMake(370, 300), CGPointMake(100, 300));
    advance(1);
    EXPECT_EQ(webView->URL()->absoluteString(), "https://m.example.com/b");
}

}  // namespace
