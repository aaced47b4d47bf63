#pragma once
// What the command line asks of the executable:
//
//   quavel                       the app in a desktop window (without a
//                                display it runs without one)
//   quavel --headless [--run-for SECONDS]
//                                the app without a window; with --run-for
//                                it ends the regular way after SECONDS on
//                                the system clock (scripted checks)
//   quavel [--headless] --script FILE
//                                plays the steps of FILE ("-": standard
//                                input) in the app (ShellScript); headless,
//                                the app ends after the last step
//   quavel --screenshot FILE [--after SECONDS]
//                                runs the app for SECONDS on the system
//                                clock, writes a PNG of the screen, exits
//   quavel ... --open-url URL    launches the app as a link to URL does
//                                (the delegate gets it as the launch URL)
//   quavel ... --window-scale N  the window has N pixels a point (1 to 4)
//   quavel ... --frame-stats FILE
//                                writes a line per frame the window shows
//                                (FrameStatsLog.h)
//   quavel --version
#include <optional>
#include <string>
#include <vector>

struct ShellOptions {
    enum class Mode { Window, Headless, Screenshot, Version, Help };

    static constexpr double kDefaultScreenshotDelay = 2;

    Mode mode = Mode::Window;
    std::string screenshotPath;
    double screenshotDelay = kDefaultScreenshotDelay;
    // Headless only: how long the app runs before it ends; none runs it
    // until it is asked to end.
    std::optional<double> runFor;
    // The script to play ("-": standard input); empty: none.
    std::string scriptPath;
    // The URL the app is launched with, as when a link opens it.
    std::optional<std::string> openURL;
    // Window only: its pixels a point, and where its frame statistics go
    // (empty: nowhere).
    int windowScale = 1;
    std::string frameStatsPath;

    // Null with `error` set when the arguments make no sense.
    static std::optional<ShellOptions> parse(const std::vector<std::string>& arguments, std::string* error);
    static std::string usage(const std::string& program);
};
