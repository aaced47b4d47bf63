/*
 * Gives each fuzz input the same starting state within one process. setUp runs once, before the
 * first input: it fixes the clock, sandbox, log and exit handling, then calls prepareSingletons.
 * finishInput follows each input, draining the loop, dropping the singletons and preparing them
 * anew. Both share the sandbox path, which emptyScratchFolder builds on.
 */
#include "FuzzEnvironment.h"

#include <spdlog/sinks/null_sink.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "Clock.h"
#include "DispatchQueue.h"
#include "Log.h"
#include "NSLocale.h"
#include "NSRunLoop.h"
#include "NSTimeZone.h"
#include "ProcessExit.h"
#include "RequestStubs.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"

namespace {

// 2016-06-15 12:00:00 in Beijing, as in the unit tests.
constexpr double kStartDate = 1465963200.0;

std::string& sandboxHome() {
    static std::string home;
    return home;
}

void removeSandbox() {
    // The error_code overload keeps a failed removal from throwing while the process exits.
    std::error_code ignored;
    std::filesystem::remove_all(sandboxHome(), ignored);
}

// Singletons come back empty after a reset, so this runs before every input.
void prepareSingletons() {
    NSTimeZone::setSystemTimeZone(NSTimeZone::timeZoneWithName("Asia/Shanghai"));
    NSTimeZone::setDefaultTimeZone(std::nullopt);
    NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier("zh_CN"));
    RequestStubs::shared()->stub([](const URLRequest&) { return true; },
                                 StubbedReply::failure(URLErrorKind::CannotConnectToHost));
}

}  // namespace

namespace FuzzEnvironment {

void setUp() {
    auto& loop = NSRunLoop::mainRunLoop();
    loop.bindToCurrentThread();
    loop.reset();
    Clock::useVirtual(kStartDate);
    DispatchQueue::setGlobalJobsRunOnMainLoop(true);
    ::unsetenv("QUAVEL_SETTINGS");
    sandboxHome() = Sandbox::makeTemporaryHome();
    // Registered after the first call of sandboxHome, so the handler runs before that static
    // string is destroyed and can still read the path.
    std::atexit(removeSandbox);
    Log::reset();
    Log::removeConsoleOutput();
    Log::addOutput(std::make_shared<spdlog::sinks::null_sink_mt>());
    Log::setLevel(LogLevel::Verbose);
    // Input that makes the app end itself is a fault worth a crash report.
    ProcessExit::setInterceptor([](int status) {
        std::fprintf(stderr, "an input made the app exit with %d\n", status);
        std::abort();
    });
    prepareSingletons();
}

void finishInput() {
    auto& loop = NSRunLoop::mainRunLoop();
    loop.runUntilIdle(10);
    loop.reset();
    SingletonRegistry::reset();
    loop.reset();  // what the singletons' destructors scheduled
    // An input may have moved the virtual clock, so it goes back to the start date before the
    // singletons are prepared.
    Clock::useVirtual(kStartDate);
    prepareSingletons();
}

std::string emptyScratchFolder() {
    std::filesystem::path folder = std::filesystem::path(sandboxHome()) / "fuzz-scratch";
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    // Creates the folder only once the old one is gone, so files of an earlier input cannot remain
    // in it.
    if (!error) std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "fuzz environment: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
        return {};
    }
    return folder.string();
}

}  // namespace FuzzEnvironment
