/*
 * Plays short scripts against a live window and checks what reaches the views, in which order, and
 * how the script ends. A script is parsed, handed to a runner and started, but its steps happen
 * only while the test advances the run loop. The runner reports its end through a callback that
 * stores an outcome and a message in the fixture, so an empty outcome means it is still playing.
 * The tests therefore advance to moments just before and just after a step is due.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ActionRecorder.h"
#include "ImageCodec.h"
#include "NSFileManager.h"
#include "ScriptRunner.h"
#include "ShellScript.h"
#include "TypingRecorderView.h"
#include "UIButton.h"
#include "UIColor.h"
#include "UIKitTest.h"
#include "UILongPressGestureRecognizer.h"
#include "UIScrollView.h"
#include "UIWindow.h"

namespace {

class ScriptRunnerTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
        runUntilIdle();
    }
    void TearDown() override {
        // The runner goes first, while the window it plays on and the fixture members its callback
        // writes to still exist.
        runner.reset();
        window.reset();
        UIKitTest::TearDown();
    }

    // Starts playing `script`; the run loop plays it as the test advances.
    void play(const std::string& script) {
        std::string error;
        auto steps = ShellScript::parse(script, "s.txt", CGSizeMake(375, 667), &error);
        // A failed ASSERT leaves only this helper, not the calling test, and the runner is then
        // not created.
        ASSERT_TRUE(steps) << error;
        runner = std::make_unique<ScriptRunner>(std::move(*steps), "s.txt",
                                                [this](ScriptRunner::Outcome outcome, const std::string& message) {
                                                    this->outcome = outcome;
                                                    this->message = message;
                                                });
        runner->start();
    }

    std::shared_ptr<UIWindow> window;
    std::unique_ptr<ScriptRunner> runner;
    // Empty until the callback has run, which lets a test tell a script still playing from one
    // that ended.
    std::optional<ScriptRunner::Outcome> outcome;
    std::string message;
};

TEST_F(ScriptRunnerTest, WaitsLetTheAppRunAndTheStepsComeInOrder) {
    // The taps at (160, 122) hit the centre of this button: 100 + 120 / 2 and 100 + 44 / 2.
    auto button = UIButton::create(CGRectMake(100, 100, 120, 44));
    window->addSubview(button);
    auto recorder = ActionRecorder::create();
    button->addTarget(recorder, "buttonTapped:", UIControlEventTouchUpInside);

    play("wait 1\ntap 160 122\nwait 2\ntap 160 122\n");
    // The taps are due at about 1 s and 3 s. The checks fall at 0.9, 1.1, 2.9 and 3.4 s, on either
    // side of each.
    advance(0.9);
    EXPECT_EQ(recorder->count("buttonTapped:"), 0u);
    EXPECT_TRUE(runner->isRunning());
    advance(0.2);
    EXPECT_EQ(recorder->count("buttonTapped:"), 1u);
    advance(1.8);
    EXPECT_EQ(recorder->count("buttonTapped:"), 1u);
    advance(0.5);
    EXPECT_EQ(recorder->count("buttonTapped:"), 2u);
    EXPECT_EQ(outcome, ScriptRunner::Outcome::Finished);
    EXPECT_FALSE(runner->isRunning());
    EXPECT_TRUE(message.empty());
}

TEST_F(ScriptRunnerTest, PressesDragsAndTheWheelGoThroughTheTouchAndWheelPaths) {
    auto list = UIScrollView::create(CGRectMake(0, 200, 375, 467));
    list->setContentSize({375, 3000});
    window->addSubview(list);
    auto pad = UIView::create(CGRectMake(250, 40, 100, 100));
    window->addSubview(pad);
    auto recorder = ActionRecorder::create();
    pad->addGestureRecognizer(UILongPressGestureRecognizer::create(recorder, "longPressed:"));

    // A press shorter than the recognizer's minimum is no long press.
    play("press 300 90 0.2\npress 300 90 0.8\ndrag 187 600 187 300 0.5\nwait 5\nscroll 187 400 120\n"
         "scroll 187 400 -40\n");
    advance(0.3);
    EXPECT_EQ(recorder->count("longPressed:"), 0u);
    advance(1.0);
    EXPECT_GE(recorder->count("longPressed:"), 2u) << "began and ended";
    advance(5.0);
    // The list followed the finger up (and coasted on after the lift).
    double afterDrag = list->contentOffset().y;
    EXPECT_GT(afterDrag, 250);
    // The long wait is still going on, so the list has had time to come to rest and only the wheel
    // moves it from here.
    EXPECT_FALSE(outcome);
    advance(0.5);
    // The two wheel steps add up: 120 - 40 = 80.
    EXPECT_DOUBLE_EQ(list->contentOffset().y, afterDrag + 80);
    EXPECT_EQ(outcome, ScriptRunner::Outcome::Finished);
}

TEST_F(ScriptRunnerTest, TextAndKeysReachTheFirstResponderAsTheKeyboardsDo) {
    auto field = TypingRecorderView::create(CGRectMake(20, 20, 300, 40));
    window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());

    play("type a 好😀\nkey backspace\nkey return\nkey escape\ntype z\n");
    advance(0.5);
    // One character at a time, as a keyboard types.
    EXPECT_EQ(field->calls, (std::vector<std::string>{"insert a", "insert  ", "insert 好", "insert 😀", "delete",
                                                      "insert \n"}));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(outcome, ScriptRunner::Outcome::Finished);
}

TEST_F(ScriptRunnerTest, AShotWritesTheScreenAndQuitEndsTheScript) {
    const std::string path = sandboxHome() + "/shot.png";
    // The button fills the screen, so a tap played after quit could not go unnoticed.
    auto button = UIButton::create(CGRectMake(0, 0, 375, 667));
    window->addSubview(button);
    auto recorder = ActionRecorder::create();
    button->addTarget(recorder, "buttonTapped:", UIControlEventTouchUpInside);

    play("shot " + path + "\nquit\ntap 10 10\n");
    advance(1);
    EXPECT_EQ(outcome, ScriptRunner::Outcome::Quit);
    EXPECT_EQ(recorder->count("buttonTapped:"), 0u) << "nothing after quit";
    auto bytes = NSFileManager::contentsAtPath(path);
    ASSERT_TRUE(bytes);
    auto shot = ImageCodec::decode(*bytes);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 750);
    EXPECT_EQ(shot->height(), 1334);
}

TEST_F(ScriptRunnerTest, AStepThatFailsStopsTheScriptNamingItsLine) {
    auto button = UIButton::create(CGRectMake(0, 0, 375, 667));
    window->addSubview(button);
    auto recorder = ActionRecorder::create();
    button->addTarget(recorder, "buttonTapped:", UIControlEventTouchUpInside);
    const std::string path = sandboxHome() + "/no-such-folder/shot.png";

    play("wait 0.1\n\nshot " + path + "\ntap 10 10\n");
    advance(1);
    EXPECT_EQ(outcome, ScriptRunner::Outcome::Failed);
    EXPECT_EQ(message, "s.txt:3: could not write " + path);
    EXPECT_EQ(recorder->count("buttonTapped:"), 0u);
    EXPECT_FALSE(NSFileManager::fileExistsAtPath(path));
}

}  // namespace
