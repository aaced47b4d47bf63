/*
 * Feeds argument lists to the option parser and checks the resulting settings or the refusal.
 * Parsing yields an optional: a value holds the mode and its settings, while an empty one comes
 * with an error text. The accepted lists cover defaults, the order of arguments and which mode
 * wins when several are named. The refused ones cover missing or malformed values and options that
 * do not fit the mode.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShellOptions.h"

namespace {

using Mode = ShellOptions::Mode;

TEST(ShellOptionsTest, ReadsEachWayToRunTheApp) {
    struct Case {
        std::vector<std::string> arguments;
        Mode mode;
        std::string path;
        double delay;
    };
    // Arguments may come in either order, and a delay of 0 is allowed. When modes compete, a
    // screenshot wins over headless and the version wins over a screenshot, though the path d.png
    // is still recorded.
    const std::vector<Case> cases = {
        {{}, Mode::Window, "", ShellOptions::kDefaultScreenshotDelay},
        {{"--headless"}, Mode::Headless, "", ShellOptions::kDefaultScreenshotDelay},
        {{"--screenshot", "shot.png"}, Mode::Screenshot, "shot.png", ShellOptions::kDefaultScreenshotDelay},
        {{"--screenshot", "a.png", "--after", "0.25"}, Mode::Screenshot, "a.png", 0.25},
        {{"--after", "5", "--screenshot", "b.png"}, Mode::Screenshot, "b.png", 5},
        // A screenshot never needs the window.
        {{"--headless", "--screenshot", "c.png", "--after", "0"}, Mode::Screenshot, "c.png", 0},
        {{"--screenshot", "d.png", "--version"}, Mode::Version, "d.png", ShellOptions::kDefaultScreenshotDelay},
        {{"--help"}, Mode::Help, "", ShellOptions::kDefaultScreenshotDelay},
    };
    for (const auto& c : cases) {
        std::string error;
        auto options = ShellOptions::parse(c.arguments, &error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->mode, c.mode);
        EXPECT_EQ(options->screenshotPath, c.path);
        EXPECT_DOUBLE_EQ(options->screenshotDelay, c.delay);
    }
}

TEST(ShellOptionsTest, AHeadlessRunCanBeGivenALength) {
    // The same options in both orders: a length given before --headless must not be refused merely
    // because the mode is not known yet.
    for (const auto& arguments : std::vector<std::vector<std::string>>{{"--headless", "--run-for", "2.5"},
                                                                        {"--run-for", "2.5", "--headless"}}) {
        std::string error;
        auto options = ShellOptions::parse(arguments, &error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->mode, Mode::Headless);
        ASSERT_TRUE(options->runFor);
        EXPECT_DOUBLE_EQ(*options->runFor, 2.5);
    }
    // A null error pointer is accepted here. Without --run-for the length stays empty, which is
    // different from a length of 0.
    auto plain = ShellOptions::parse({"--headless"}, nullptr);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->runFor);
}

TEST(ShellOptionsTest, AnyRunCanBeLaunchedWithAURL) {
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--open-url", "https://a.example/x"},
             {"--headless", "--open-url", "https://a.example/x", "--run-for", "1"},
             {"--screenshot", "s.png", "--open-url", "https://a.example/x"}}) {
        std::string error;
        auto options = ShellOptions::parse(arguments, &error);
        ASSERT_TRUE(options) << error;
        // Comparing with an optional makes a URL that was not taken over show up as a plain
        // mismatch, without reading an empty value.
        EXPECT_EQ(options->openURL, std::optional<std::string>("https://a.example/x"));
    }
    auto plain = ShellOptions::parse({}, nullptr);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->openURL);
}

TEST(ShellOptionsTest, AScriptPlaysInTheWindowOrHeadless) {
    struct Case {
        std::vector<std::string> arguments;
        Mode mode;
        std::string script;
    };
    // A script alone leaves the mode at the window. The lone dash is taken as the option's value
    // and kept as it is, not refused as an unknown option, and a path with a blank stays in one
    // piece.
    const std::vector<Case> cases = {
        {{"--script", "steps.txt"}, Mode::Window, "steps.txt"},
        {{"--headless", "--script", "-"}, Mode::Headless, "-"},
        {{"--script", "a b.txt", "--headless"}, Mode::Headless, "a b.txt"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto options = ShellOptions::parse(c.arguments, &error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->mode, c.mode);
        EXPECT_EQ(options->scriptPath, c.script);
    }
    auto plain = ShellOptions::parse({}, nullptr);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->scriptPath.empty());
}

TEST(ShellOptionsTest, TheWindowCanBeDenserAndReportItsFrames) {
    std::string error;
    // Both window options go together with a script, since a script without --headless plays in
    // the window.
    auto options = ShellOptions::parse({"--window-scale", "2", "--frame-stats", "frames.tsv", "--script", "s"}, &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->mode, Mode::Window);
    EXPECT_EQ(options->windowScale, 2);
    EXPECT_EQ(options->frameStatsPath, "frames.tsv");
    auto plain = ShellOptions::parse({}, nullptr);
    ASSERT_TRUE(plain);
    // Without the options the scale is 1 and the path is empty, so no frame report is asked for.
    EXPECT_EQ(plain->windowScale, 1);
    EXPECT_TRUE(plain->frameStatsPath.empty());
}

TEST(ShellOptionsTest, RefusesWhatMakesNoSense) {
    // Some lists lack a value or have an empty one. Others carry a number that is not wholly a
    // number, such as 2s, or is out of range, such as -1 or inf. The rest are well formed but
    // clash: --after needs a screenshot, --run-for needs a headless run without a script, and the
    // window options need the window. With both --headless and --screenshot the run is a
    // screenshot, so --run-for is refused there too.
    const std::vector<std::vector<std::string>> cases = {
        {"--open-url"},
        {"--open-url", ""},
        {"--screenshot"},
        {"--screenshot", ""},
        {"--screenshot", "a.png", "--after"},
        {"--screenshot", "a.png", "--after", "soon"},
        {"--screenshot", "a.png", "--after", "-1"},
        {"--screenshot", "a.png", "--after", "2s"},
        {"--screenshot", "a.png", "--after", "inf"},
        {"--after", "3"},
        {"--fullscreen"},
        {"--run-for", "3"},
        {"--headless", "--run-for"},
        {"--headless", "--run-for", "later"},
        {"--headless", "--run-for", "-2"},
        {"--headless", "--screenshot", "a.png", "--run-for", "1"},
        {"--script"},
        {"--script", ""},
        {"--script", "s.txt", "--screenshot", "a.png"},
        {"--headless", "--script", "s.txt", "--run-for", "3"},
        {"--window-scale"},
        {"--window-scale", "0"},
        {"--window-scale", "1.5"},
        {"--window-scale", "5"},
        {"--frame-stats"},
        {"--frame-stats", ""},
        {"--headless", "--frame-stats", "f.tsv"},
        {"--screenshot", "a.png", "--window-scale", "2"},
    };
    for (const auto& arguments : cases) {
        std::string error;
        // No list here is empty, as an empty one is a valid window run, so there is always a last
        // argument to name in the failure message.
        EXPECT_FALSE(ShellOptions::parse(arguments, &error)) << arguments.back();
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
