#pragma once
// The app's leveled log. Messages go to the console and, once the app adds
// one, to rolling files in the sandbox (Library/Caches/Logs: a new file
// every 86,400 s of wall time, 7 kept). Secrets are masked (see
// LogRedaction.h) before a message reaches any output, and every message
// carries the app's wall time, so a virtual clock dates and rolls the files
// in tests.
//
//   Log::info("loaded {} videos", count);
//   Log::write(LogLevel::Error, textMadeElsewhere);  // no format braces read
#include <spdlog/common.h>
#include <spdlog/fmt/fmt.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

enum class LogLevel { Verbose, Debug, Info, Warning, Error, Off };

class Log {
public:
    static constexpr double kRollingPeriod = 86400;
    static constexpr std::size_t kMaximumFiles = 7;

    template <class... Args>
    static void verbose(fmt::format_string<Args...> format, Args&&... args) {
        formatted(LogLevel::Verbose, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void debug(fmt::format_string<Args...> format, Args&&... args) {
        formatted(LogLevel::Debug, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void info(fmt::format_string<Args...> format, Args&&... args) {
        formatted(LogLevel::Info, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void warning(fmt::format_string<Args...> format, Args&&... args) {
        formatted(LogLevel::Warning, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void error(fmt::format_string<Args...> format, Args&&... args) {
        formatted(LogLevel::Error, format, std::forward<Args>(args)...);
    }

    // One message as it is (no formatting). Errors are flushed at once.
    static void write(LogLevel level, std::string_view message);
    static bool isEnabled(LogLevel level);
    static LogLevel level();
    static void setLevel(LogLevel level);

    // The console output is there from the start; adding it again does nothing.
    static void addConsoleOutput();
    static void removeConsoleOutput();
    // Adds rolling files in `folder` (default: logsFolder()). The first one
    // added starts with the lines logged before it, kept in memory until
    // then (the newest 1,000), at their own times.
    static void addRollingFileOutput(const std::string& folder = std::string(), double rollingPeriod = kRollingPeriod,
                                     std::size_t maximumFiles = kMaximumFiles);
    // Any other output (tests capture messages this way).
    static void addOutput(spdlog::sink_ptr output);
    static void flush();

    // Library/Caches/Logs in the sandbox.
    static std::string logsFolder();

    // Back to the start: the console only, at level Info, keeping early
    // lines for the next log file (tests).
    static void reset();

private:
    // Formats only when the level is enabled.
    template <class... Args>
    static void formatted(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
        if (isEnabled(level)) write(level, fmt::format(format, std::forward<Args>(args)...));
    }
};
