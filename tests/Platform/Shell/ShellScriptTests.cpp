/*
 * Checks the script language at three levels: a single line, a whole text and a file. A line
 * becomes one step carrying its line number, a text becomes the list of its steps or an error that
 * names the source and line, and a file adds the reading and a size limit. Lines without a step
 * are skipped but still counted, so that messages point at the right place. The screen size is
 * passed in, because points are checked while parsing and not while playing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NSFileManager.h"
#include "QuavelTest.h"
#include "ShellScript.h"

namespace {

using Kind = ScriptStep::Kind;
// The limits for points in every test here; both edges belong to the screen, so (0, 0) and (375,
// 667) are valid taps.
const CGSize kScreen = CGSizeMake(375, 667);

TEST(ShellScriptTest, ReadsEveryKindOfStep) {
    struct Case {
        std::string line;
        Kind kind;
        CGPoint point, to;
        double seconds, delta;
        std::string text;
    };
    // Fields a step does not use stay at zero or empty. Blanks around numbers and key names are
    // dropped, tabs separate as well as spaces, and a carriage return at the end is ignored.
    // Blanks inside a text or a file name are kept.
    const std::vector<Case> cases = {
        {"wait 1.5", Kind::Wait, {}, {}, 1.5, 0, ""},
        {"wait 0", Kind::Wait, {}, {}, 0, 0, ""},
        {"  tap 10 20  ", Kind::Tap, {10, 20}, {}, 0, 0, ""},
        {"tap 375 667", Kind::Tap, {375, 667}, {}, 0, 0, ""},
        {"tap\t0\t0", Kind::Tap, {0, 0}, {}, 0, 0, ""},
        {"press 187.5 333.5 0.8", Kind::Press, {187.5, 333.5}, {}, 0.8, 0, ""},
        {"drag 10 600 10 100 0.4", Kind::Drag, {10, 600}, {10, 100}, 0.4, 0, ""},
        {"scroll 100 300 -120", Kind::Scroll, {100, 300}, {}, 0, -120, ""},
        {"scroll 100 300 2.5e2", Kind::Scroll, {100, 300}, {}, 0, 250, ""},
        {"type 你好 world", Kind::Type, {}, {}, 0, 0, "你好 world"},
        // One blank separates the step from its text; the rest is typed.
        {"type  two", Kind::Type, {}, {}, 0, 0, " two"},
        {"key return", Kind::Key, {}, {}, 0, 0, "return"},
        {"key backspace", Kind::Key, {}, {}, 0, 0, "backspace"},
        {"key   escape ", Kind::Key, {}, {}, 0, 0, "escape"},
        {"shot out/home screen.png", Kind::Shot, {}, {}, 0, 0, "out/home screen.png"},
        {"quit\r", Kind::Quit, {}, {}, 0, 0, ""},
    };
    for (const auto& c : cases) {
        // Starting with a leftover text shows that a successful parse clears the error.
        std::string error = "stale";
        auto step = ShellScript::parseLine(c.line, 7, kScreen, &error);
        ASSERT_TRUE(step) << c.line << ": " << error;
        EXPECT_TRUE(error.empty()) << c.line;
        EXPECT_EQ(step->kind, c.kind) << c.line;
        EXPECT_EQ(step->line, 7);
        EXPECT_EQ(step->point, c.point) << c.line;
        EXPECT_EQ(step->to, c.to) << c.line;
        EXPECT_DOUBLE_EQ(step->seconds, c.seconds) << c.line;
        EXPECT_DOUBLE_EQ(step->delta, c.delta) << c.line;
        EXPECT_EQ(step->text, c.text) << c.line;
    }
    // These lines give no step and no error either. The empty error is what tells them from a bad
    // line, so a caller has to look at both.
    for (const char* nothing : {"", "   ", "\r", "# tap 1 2", "   # comment"}) {
        std::string error;
        EXPECT_FALSE(ShellScript::parseLine(nothing, 1, kScreen, &error)) << nothing;
        EXPECT_TRUE(error.empty()) << nothing << ": " << error;
    }
}

TEST(ShellScriptTest, RefusesLinesThatAreNoStepWithAMessageThatSaysWhy) {
    struct Case {
        std::string line;
        std::string saying;  // a part of the message
    };
    // Step names are case-sensitive, and the number of values is checked for each step. A number
    // must use up its whole word and be finite: 2y, nan and 1e400, which is too large for a
    // double, are all refused. Coordinates are checked against the screen, each against its own
    // side: 668 is one past the height of 667.
    const std::vector<Case> cases = {
        {"tapp 1 2", "unknown step \"tapp\""},
        {"Tap 1 2", "unknown step \"Tap\""},
        {"tap 1", "tap takes X Y, not 1 value"},
        {"tap 1 2 3", "tap takes X Y, not 3 values"},
        {"tap", "tap takes X Y, not nothing"},
        {"tap x 2", "X must be a number, not \"x\""},
        {"tap 1 2y", "Y must be a number, not \"2y\""},
        {"tap 1e400 2", "X must be a number"},
        {"tap nan 2", "X must be a number"},
        {"tap -1 5", "X -1 is outside the screen (0 to 375)"},
        {"tap 5 668", "Y 668 is outside the screen (0 to 667)"},
        {"press 1 2", "press takes X Y SECONDS"},
        {"press 1 2 -0.5", "SECONDS must not be negative"},
        {"wait", "wait takes SECONDS"},
        {"wait 2s", "SECONDS must be a number, not \"2s\""},
        {"wait inf", "SECONDS must be a number"},
        {"wait -1", "SECONDS must not be negative"},
        {"wait 1 2", "wait takes SECONDS"},
        {"drag 1 2 3 4", "drag takes X1 Y1 X2 Y2 SECONDS"},
        {"drag 1 2 3 700 1", "Y2 700 is outside the screen"},
        {"scroll 1 2", "scroll takes X Y DY"},
        {"scroll 1 2 up", "DY must be a number, not \"up\""},
        {"type", "type takes the TEXT"},
        {"type \xff\xfe", "not valid UTF-8"},
        {"key", "key takes a NAME"},
        {"key tab", "unknown key \"tab\""},
        {"key return escape", "key takes a NAME"},
        {"shot", "shot takes the FILE"},
        {"quit now", "quit takes nothing, not 1 value"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ShellScript::parseLine(c.line, 3, kScreen, &error)) << c.line;
        EXPECT_NE(error.find(c.saying), std::string::npos) << c.line << ": " << error;
    }
}

TEST(ShellScriptTest, AScriptKeepsItsLineNumbersAndStopsAtTheFirstBadLine) {
    std::string error;
    auto steps = ShellScript::parse("# open the home tab\nwait 2\n\ntap 30 640\r\nshot a.png\nquit\n", "s.txt", kScreen,
                                    &error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 4u);
    EXPECT_EQ((*steps)[0].line, 2);
    EXPECT_EQ((*steps)[1].line, 4);
    EXPECT_EQ((*steps)[2].text, "a.png");
    EXPECT_EQ((*steps)[3].line, 6);

    EXPECT_FALSE(ShellScript::parse("wait 1\ntap 1 2\n\nwiat 3\nbogus\n", "s.txt", kScreen, &error));
    EXPECT_EQ(error, "s.txt:4: unknown step \"wiat\" (wait, tap, press, drag, scroll, type, key, shot or quit)");
    // The last line is read even without a line feed at its end, and the source name is put into
    // the message as given.
    EXPECT_FALSE(ShellScript::parse("tap 400 2", "standard input", kScreen, &error));
    EXPECT_EQ(error, "standard input:1: tap: X 400 is outside the screen (0 to 375)");

    // An empty script is valid: the result is present but holds no steps, unlike the empty result
    // of a failure.
    auto empty = ShellScript::parse("", "s.txt", kScreen, &error);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

// The file tests need the sandbox folder this base provides; the tests above work on strings
// alone.
class ShellScriptFileTest : public QuavelTest {};

TEST_F(ShellScriptFileTest, LoadsAFileAndRefusesAMissingOrHugeOne) {
    const std::string path = sandboxHome() + "/script.txt";
    ASSERT_TRUE(NSFileManager::writeAtomically(path, std::string("wait 1\nquit\n")));
    std::string error;
    auto steps = ShellScript::load(path, kScreen, &error);
    ASSERT_TRUE(steps) << error;
    EXPECT_EQ(steps->size(), 2u);

    ASSERT_TRUE(NSFileManager::writeAtomically(path, std::string("wait 1\ntap 1\n")));
    EXPECT_FALSE(ShellScript::load(path, kScreen, &error));
    // Loading uses the path as the source name in its messages.
    EXPECT_EQ(error, path + ":2: tap takes X Y, not 1 value");

    EXPECT_FALSE(ShellScript::load(sandboxHome() + "/missing.txt", kScreen, &error));
    EXPECT_NE(error.find("cannot read the script"), std::string::npos) << error;

    // Every line is a valid step, so the size is the only thing that can be refused. The loop
    // stops at the first length above the limit, which keeps the file barely too large.
    std::string huge;
    while (huge.size() <= ShellScript::kMaximumScriptBytes) huge += "wait 0\n";
    ASSERT_TRUE(NSFileManager::writeAtomically(path, huge));
    EXPECT_FALSE(ShellScript::load(path, kScreen, &error));
    EXPECT_NE(error.find("larger than 1 MiB"), std::string::npos) << error;
}

}  // namespace
