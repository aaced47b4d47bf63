#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ActionRecorder.h"
#include "DesktopWindow.h"
#include "DisplayLink.h"
#include "SDLVideoLibrary.h"
#include "ScrollDelegateLog.h"
#include "TypingRecorderView.h"
#include "UIButton.h"
#include "UIColor.h"
#include "UIKeyInput.h"
#include "UIKitTest.h"
#include "UIScrollView.h"
#include "UIWindow.h"

namespace {

class DesktopWindowTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        // SDL's dummy driver needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        desktop = DesktopWindow::open(&error);
        ASSERT_TRUE(desktop) << error;
        window = UIWindow::create();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
        runUntilIdle();
    }
    void TearDown() override {
        desktop.reset();
        UIKitTest::TearDown();
    }

    // Puts an event into SDL's queue the way the display would, then lets
    // a moment pass on the run loop.
    void push(SDL_Event event, double pause = 0.016) {
        event.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        advance(pause);
    }
    void mouseButton(Uint32 type, CGPoint point) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = SDL_GetWindowID(desktop->sdlWindow());
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = static_cast<Sint32>(point.x);
        event.button.y = static_cast<Sint32>(point.y);
        push(event);
    }
    void mouseMove(CGPoint point) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(desktop->sdlWindow());
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = static_cast<Sint32>(point.x);
        event.motion.y = static_cast<Sint32>(point.y);
        push(event);
    }
    void mouseDrag(CGPoint from, CGPoint to, int steps = 10) {
        mouseButton(SDL_MOUSEBUTTONDOWN, from);
        for (int i = 1; i <= steps; ++i) {
            double t = double(i) / steps;
            mouseMove(CGPointMake(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
        }
        advance(0.2);  // rest before lifting: no fling
        mouseButton(SDL_MOUSEBUTTONUP, to);
    }
    void wheel(CGPoint point, float notchesX, float notchesY) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = SDL_GetWindowID(desktop->sdlWindow());
        event.wheel.preciseX = notchesX;
        event.wheel.preciseY = notchesY;
        event.wheel.x = static_cast<Sint32>(notchesX);
        event.wheel.y = static_cast<Sint32>(notchesY);
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        event.wheel.mouseX = static_cast<Sint32>(point.x);
        event.wheel.mouseY = static_cast<Sint32>(point.y);
        push(event);
    }
    void typeText(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, text, sizeof event.text.text - 1);
        push(event);
    }
    void compose(const char* text, int start, int length) {
        SDL_Event event{};
        event.type = SDL_TEXTEDITING;
        std::strncpy(event.edit.text, text, sizeof event.edit.text - 1);
        event.edit.start = start;
        event.edit.length = length;
        push(event);
    }
    void key(SDL_Keycode code) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = code;
        push(event);
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        push(event);
    }

    // A pixel of the window as last drawn (the dummy window is 375 x 667 pixels).
    CGPixel shownPixel(int x, int y) const {
        SDL_Surface* surface = SDL_GetWindowSurface(desktop->sdlWindow());
        Uint32 value = static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
        CGPixel pixel;
        SDL_GetRGBA(value, surface->format, &pixel.red, &pixel.green, &pixel.blue, &pixel.alpha);
        pixel.alpha = 255;
        return pixel;
    }

    std::unique_ptr<DesktopWindow> desktop;
    std::shared_ptr<UIWindow> window;
};

TEST_F(DesktopWindowTest, AClickIsATapOnTheButtonUnderThePointer) {
    auto button = UIButton::create(CGRectMake(100, 100, 120, 44));
    window->addSubview(button);
    auto recorder = ActionRecorder::create();
    button->addTarget(recorder, "buttonTapped:", UIControlEventTouchUpInside);

    mouseButton(SDL_MOUSEBUTTONDOWN, {150, 120});
    EXPECT_TRUE(button->isHighlighted());
    mouseButton(SDL_MOUSEBUTTONUP, {150, 120});
    EXPECT_EQ(recorder->count("buttonTapped:"), 1u);

    // Pressed elsewhere and let go on the button: no tap.
    mouseButton(SDL_MOUSEBUTTONDOWN, {20, 400});
    mouseButton(SDL_MOUSEBUTTONUP, {150, 120});
    // Another button than the left one is no finger.
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    right.button.x = 150;
    right.button.y = 120;
    push(right);
    right.type = SDL_MOUSEBUTTONUP;
    push(right);
    EXPECT_EQ(recorder->count("buttonTapped:"), 1u);
}

TEST_F(DesktopWindowTest, APressDragReleaseScrollsTheScrollViewAsAFingerDrag) {
    auto scrollView = UIScrollView::create(CGRectMake(0, 0, 375, 667));
    scrollView->setContentSize({375, 3000});
    auto log = std::make_shared<ScrollDelegateLog>();
    scrollView->setDelegate(log);
    window->addSubview(scrollView);

    mouseDrag({187, 500}, {187, 200});
    advance(5);
    // The content followed the pointer up (less the pan's start distance).
    EXPECT_GT(scrollView->contentOffset().y, 250);
    EXPECT_LE(scrollView->contentOffset().y, 300);
    EXPECT_EQ(log->count("willBeginDragging"), 1u);
    EXPECT_EQ(log->count("didEndDragging"), 1u);
}

TEST_F(DesktopWindowTest, TheWheelScrollsTheInnermostScrollViewThatCanMoveThatWay) {
    auto outer = UIScrollView::create(CGRectMake(0, 0, 375, 667));
    outer->setContentSize({375, 2000});
    window->addSubview(outer);
    // A row that scrolls sideways only, inside the list.
    auto row = UIScrollView::create(CGRectMake(0, 100, 375, 100));
    row->setContentSize({1000, 100});
    outer->addSubview(row);

    wheel({187, 400}, 0, -3);  // three notches down
    EXPECT_DOUBLE_EQ(outer->contentOffset().y, 3 * SDLInputRouter::kPointsPerWheelNotch);
    wheel({187, 400}, 0, 10);  // back up, and no further than the top
    EXPECT_DOUBLE_EQ(outer->contentOffset().y, 0);

    // Over the row: sideways moves the row, up and down the list around it.
    wheel({187, 150}, 2, 0);
    EXPECT_DOUBLE_EQ(row->contentOffset().x, 2 * SDLInputRouter::kPointsPerWheelNotch);
    wheel({187, 150}, 0, -1);
    EXPECT_DOUBLE_EQ(outer->contentOffset().y, SDLInputRouter::kPointsPerWheelNotch);
    EXPECT_DOUBLE_EQ(row->contentOffset().y, 0);
    wheel({187, 150}, 100, 0);
    EXPECT_DOUBLE_EQ(row->contentOffset().x, 1000 - 375);
}

TEST_F(DesktopWindowTest, KeysTypeIntoTheFirstResponderThatTakesTyping) {
    auto field = TypingRecorderView::create(CGRectMake(20, 20, 300, 40));
    window->addSubview(field);
    // Nobody takes typing yet: keys go nowhere, harmlessly.
    typeText("x");
    key(SDLK_BACKSPACE);
    EXPECT_TRUE(field->calls.empty());

    ASSERT_TRUE(field->becomeFirstResponder());
    typeText("a");
    typeText("好");
    key(SDLK_BACKSPACE);
    key(SDLK_RETURN);
    key(SDLK_a);  // letters arrive as text, not as keys
    // The input method: a composition with its cursor, then the chosen word.
    compose("ni", 2, 0);
    compose("ni hao", 0, 2);
    compose("😀好", 1, 1);
    typeText("你好");
    // A composition given up leaves nothing behind.
    compose("wo", 2, 0);
    compose("", 0, 0);
    EXPECT_EQ(field->calls, (std::vector<std::string>{"insert a", "insert 好", "delete", "insert \n", "mark ni 2+0",
                                                      "mark ni hao 0+2", "mark 😀好 2+1", "insert 你好",
                                                      "mark wo 2+0", "mark  0+0"}));
    // Escape puts the keyboard away: the field is no longer first responder.
    key(SDLK_ESCAPE);
    EXPECT_FALSE(field->isFirstResponder());
    typeText("z");
    EXPECT_EQ(field->calls.back(), "mark  0+0");
}

TEST_F(DesktopWindowTest, DrawsTheScreenOnlyWhenSomethingOnItChanged) {
    auto square = UIView::create(CGRectMake(40, 60, 100, 100));
    square->setBackgroundColor(UIColor::blueColor());
    window->addSubview(square);
    // Shown in the next display frame.
    advance(DisplayLink::kFrameDuration);
    int frames = desktop->frameCount();
    EXPECT_GE(frames, 1);
    EXPECT_TRUE(PixelNear(shownPixel(50, 70), kBlue));
    EXPECT_TRUE(PixelNear(shownPixel(200, 400), kWhite));

    advance(1);
    runUntilIdle();
    EXPECT_EQ(desktop->frameCount(), frames);

    square->setBackgroundColor(UIColor::redColor());
    advance(DisplayLink::kFrameDuration);
    EXPECT_EQ(desktop->frameCount(), frames + 1);
    EXPECT_TRUE(PixelNear(shownPixel(50, 70), kRed));

    // An animation is drawn frame by frame until it ends, then drawing stops.
    UIView::animateWithDuration(0.5, [&] { square->setAlpha(0); });
    advance(0.25);
    int midway = desktop->frameCount();
    EXPECT_GE(midway - frames, 10);
    advance(1);
    int after = desktop->frameCount();
    advance(1);
    EXPECT_EQ(desktop->frameCount(), after);
    EXPECT_TRUE(PixelNear(shownPixel(50, 70), kWhite));
}

TEST_F(DesktopWindowTest, PresentsAtMostOncePerDisplayFrameAndNothingWhileStill) {
    auto square = UIView::create(CGRectMake(40, 60, 100, 100));
    square->setBackgroundColor(UIColor::blueColor());
    window->addSubview(square);
    advance(0.5);
    int frames = desktop->frameCount();
    advance(2);
    EXPECT_EQ(desktop->frameCount(), frames) << "a still screen presents nothing";

    // Ten changes within two display frames: each frame shows the latest.
    for (int i = 0; i < 10; ++i) {
        square->setBackgroundColor(i % 2 ? UIColor::redColor() : UIColor::greenColor());
        advance(DisplayLink::kFrameDuration / 5);
    }
    advance(DisplayLink::kFrameDuration);
    EXPECT_GE(desktop->frameCount() - frames, 1);
    EXPECT_LE(desktop->frameCount() - frames, 4) << "at most one a display frame";
    EXPECT_TRUE(PixelNear(shownPixel(50, 70), kRed)) << "the last change is shown";
    frames = desktop->frameCount();
    advance(2);
    EXPECT_EQ(desktop->frameCount(), frames);
}

TEST_F(DesktopWindowTest, ClosingTheWindowTellsTheShell) {
    int closes = 0;
    desktop->setCloseHandler([&] { ++closes; });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_EQ(closes, 1);

    // An event added on another thread wakes the main loop as well.
    std::thread other([quit]() mutable { SDL_PushEvent(&quit); });
    other.join();
    runUntilIdle();
    EXPECT_EQ(closes, 2);
}

}  // namespace
