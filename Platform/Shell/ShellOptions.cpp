/*
 * Turns the command line into ShellOptions or one error message. parse first reads the arguments
 * in a single pass, noting what was given, and only then checks which options go together, so
 * their order does not matter. Version and help are the exception and return as soon as they are
 * met. When an option is repeated, the last value stands. The mode is chosen at the end from the
 * flags gathered on the way.
 */
#include "ShellOptions.h"

#include <cmath>
#include <cstdlib>

namespace {

std::optional<double> parseSeconds(const std::string& text) {
    // An empty text would pass the check below, since strtod then stops where the text ends, and
    // would count as 0.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double seconds = std::strtod(text.c_str(), &end);
    // The number must take up the whole text: "5s" stops strtod after one character and is
    // refused, while "1e3" is 1000. Negative numbers, "inf" and "nan" are refused too.
    if (end != text.c_str() + text.size() || !std::isfinite(seconds) || seconds < 0) return std::nullopt;
    return seconds;
}

}  // namespace

std::optional<ShellOptions> ShellOptions::parse(const std::vector<std::string>& arguments, std::string* error) {
    ShellOptions options;
    bool headless = false;
    bool screenshot = false;
    bool delayGiven = false;
    bool windowOnly = false;
    auto fail = [&](const std::string& message) -> std::optional<ShellOptions> {
        if (error) *error = message;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The next argument is taken as the value whatever it looks like, even if it begins with
        // dashes; this is also how "-" reaches --script.
        bool hasValue = i + 1 < arguments.size();
        if (argument == "--version") {
            // Arguments after this one are not looked at, but a mistake before it has already
            // failed.
            options.mode = Mode::Version;
            return options;
        } else if (argument == "--help" || argument == "-h") {
            options.mode = Mode::Help;
            return options;
        } else if (argument == "--headless") {
            headless = true;
        } else if (argument == "--screenshot") {
            if (!hasValue || arguments[i + 1].empty()) return fail("--screenshot needs a file name");
            screenshot = true;
            options.screenshotPath = arguments[++i];
        } else if (argument == "--script") {
            if (!hasValue || arguments[i + 1].empty()) return fail("--script needs a file name (or - for standard input)");
            options.scriptPath = arguments[++i];
        } else if (argument == "--after") {
            if (!hasValue) return fail("--after needs a number of seconds");
            auto seconds = parseSeconds(arguments[++i]);
            // The index already stands on the value here, so the message quotes what was typed.
            if (!seconds) return fail("--after needs a number of seconds, not \"" + arguments[i] + "\"");
            options.screenshotDelay = *seconds;
            delayGiven = true;
        } else if (argument == "--run-for") {
            if (!hasValue) return fail("--run-for needs a number of seconds");
            auto seconds = parseSeconds(arguments[++i]);
            if (!seconds) return fail("--run-for needs a number of seconds, not \"" + arguments[i] + "\"");
            options.runFor = *seconds;
        } else if (argument == "--window-scale") {
            if (!hasValue) return fail("--window-scale needs a number of pixels a point");
            const std::string& value = arguments[++i];
            // Exactly one digit is accepted, so "3" gives 3 through its distance from '0', while
            // "0", "10", "2.5" and an empty value are refused.
            if (value.size() != 1 || value[0] < '1' || value[0] > '4')
                return fail("--window-scale needs 1, 2, 3 or 4, not \"" + value + "\"");
            options.windowScale = value[0] - '0';
            windowOnly = true;
        } else if (argument == "--frame-stats") {
            if (!hasValue || arguments[i + 1].empty()) return fail("--frame-stats needs a file name");
            options.frameStatsPath = arguments[++i];
            windowOnly = true;
        } else if (argument == "--open-url") {
            if (!hasValue || arguments[i + 1].empty()) return fail("--open-url needs a URL");
            options.openURL = arguments[++i];
        } else {
            return fail("unknown argument \"" + argument + "\"");
        }
    }
    // Checked after the loop, so "--after 2 --screenshot a.png" works as well as the other way
    // round.
    if (delayGiven && !screenshot) return fail("--after goes with --screenshot");
    // Tests whether a value was given, not its size: --run-for 0 needs --headless as well.
    if (options.runFor && (!headless || screenshot)) return fail("--run-for goes with --headless alone");
    if (!options.scriptPath.empty() && (screenshot || options.runFor))
        return fail("--script goes with the window or --headless alone");
    if (windowOnly && (headless || screenshot)) return fail("--window-scale and --frame-stats go with the window");
    // Screenshot comes first, so --headless beside --screenshot is accepted and changes nothing.
    options.mode = screenshot ? Mode::Screenshot : headless ? Mode::Headless : Mode::Window;
    return options;
}

// The text ends with a newline, so callers print it as it is.
std::string ShellOptions::usage(const std::string& program) {
    return "usage: " + program + " [--window-scale N] [--frame-stats FILE] [--script FILE] [--open-url URL]\n" +  //
           "       " + program + " --headless [--run-for SECONDS] [--open-url URL]\n" +  //
           "       " + program + " --headless --script FILE [--open-url URL]\n" +      //
           "       " + program + " --screenshot FILE [--after SECONDS] [--open-url URL]\n" +  //
           "       " + program + " --version\n";
}
