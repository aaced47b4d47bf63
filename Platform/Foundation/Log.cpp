#include "Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

#include "Clock.h"
#include "LogRedaction.h"
#include "RollingFileSink.h"
#include "Sandbox.h"

namespace {
constexpr LogLevel kDefaultLevel = LogLevel::Info;
// Lines kept in memory until the first log file opens (the newest ones
// when there are more).
constexpr std::size_t kEarlyLinesKept = 1000;

spdlog::level::level_enum spdlogLevel(LogLevel level) {
    switch (level) {
        case LogLevel::Verbose: return spdlog::level::trace;
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
        case LogLevel::Off: return spdlog::level::off;
    }
    return spdlog::level::info;
}

using EarlyLines = spdlog::sinks::ringbuffer_sink_mt;

// The outputs and the logger built over them. Changing the outputs builds a
// new logger, so a message being written on another thread keeps the one it
// started with.
struct LogState {
    std::mutex mutex;
    std::atomic<LogLevel> level{kDefaultLevel};
    spdlog::sink_ptr console;
    std::vector<spdlog::sink_ptr> outputs;
    // What is logged before the first log file opens (the launch's first
    // steps), written into that file when it does.
    std::shared_ptr<EarlyLines> earlyLines = std::make_shared<EarlyLines>(kEarlyLinesKept);
    std::shared_ptr<spdlog::logger> logger;

    void rebuild() {
        std::vector<spdlog::sink_ptr> sinks;
        if (console) sinks.push_back(console);
        if (earlyLines) sinks.push_back(earlyLines);
        sinks.insert(sinks.end(), outputs.begin(), outputs.end());
        logger = std::make_shared<spdlog::logger>("quavel", sinks.begin(), sinks.end());
        logger->set_level(spdlog::level::trace);  // the level is checked before formatting
        logger->flush_on(spdlog::level::err);
    }

    std::shared_ptr<spdlog::logger> current() {
        std::lock_guard lock(mutex);
        return logger;
    }
};

spdlog::sink_ptr makeConsole() { return std::make_shared<spdlog::sinks::stderr_color_sink_mt>(); }

LogState& logState() {
    static LogState* state = [] {
        auto* fresh = new LogState;  // used while the process ends (crash handler)
        fresh->console = makeConsole();
        fresh->rebuild();
        return fresh;
    }();
    return *state;
}

spdlog::log_clock::time_point wallTimePoint() {
    const std::chrono::duration<double> sinceEpoch(Clock::wallTime());
    return spdlog::log_clock::time_point(
        std::chrono::duration_cast<spdlog::log_clock::duration>(sinceEpoch));
}
}  // namespace

void Log::write(LogLevel level, std::string_view message) {
    if (!isEnabled(level)) return;
    const std::string redacted = redactSecrets(message);
    logState().current()->log(wallTimePoint(), spdlog::source_loc{}, spdlogLevel(level), redacted);
}

bool Log::isEnabled(LogLevel level) {
    const LogLevel threshold = logState().level.load();
    return level != LogLevel::Off && threshold != LogLevel::Off && level >= threshold;
}

LogLevel Log::level() { return logState().level.load(); }

void Log::setLevel(LogLevel level) { logState().level = level; }

void Log::addConsoleOutput() {
    auto& state = logState();
    std::lock_guard lock(state.mutex);
    if (state.console) return;
    state.console = makeConsole();
    state.rebuild();
}

void Log::removeConsoleOutput() {
    auto& state = logState();
    std::lock_guard lock(state.mutex);
    state.console.reset();
    state.rebuild();
}

void Log::addRollingFileOutput(const std::string& folder, double rollingPeriod, std::size_t maximumFiles) {
    auto file = std::make_shared<RollingFileSink>(folder.empty() ? logsFolder() : folder, rollingPeriod, maximumFiles);
    auto& state = logState();
    std::lock_guard lock(state.mutex);
    if (state.earlyLines) {
        for (const auto& line : state.earlyLines->last_raw()) file->log(line);
        state.earlyLines.reset();
    }
    state.outputs.push_back(std::move(file));
    state.rebuild();
}

void Log::addOutput(spdlog::sink_ptr output) {
    auto& state = logState();
    std::lock_guard lock(state.mutex);
    state.outputs.push_back(std::move(output));
    state.rebuild();
}

void Log::flush() { logState().current()->flush(); }

std::string Log::logsFolder() { return Sandbox::cachesPath() + "/Logs"; }

void Log::reset() {
    auto& state = logState();
    std::lock_guard lock(state.mutex);
    state.level = kDefaultLevel;
    state.outputs.clear();
    state.earlyLines = std::make_shared<EarlyLines>(kEarlyLinesKept);
    if (!state.console) state.console = makeConsole();
    state.rebuild();
}
