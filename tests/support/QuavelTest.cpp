#include "QuavelTest.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include <unistd.h>

#include "DispatchQueue.h"
#include "Log.h"
#include "NSException.h"
#include "NSFileManager.h"
#include "ProcessExit.h"
#include "RequestStubs.h"
#include "Sandbox.h"
#include "Settings.h"
#include "SingletonRegistry.h"
#include "TestRun.h"

void QuavelTest::SetUp() {
    auto& loop = NSRunLoop::mainRunLoop();
    loop.bindToCurrentThread();
    loop.reset();
    Clock::useVirtual(kDefaultStartDate);
    TestRun::pinDeviceRegion();
    DispatchQueue::setGlobalJobsRunOnMainLoop(true);
    // Defaults, keychain, bundle and settings are singletons, so the reset
    // and the fresh sandbox start them afresh; the developer's own settings
    // file and a pretend disk size must not reach the test either.
    SingletonRegistry::reset();
    ::unsetenv("QUAVEL_SETTINGS");
    NSFileManager::setFreeDiskSpaceOverride(std::nullopt);
    sandboxHome_ = makeSandbox();
    // Tests start with an empty photo library and add what they need.
    setSetting(SettingsKey::developmentPhotoLibrary, false);
    // No partner app is installed unless the test installs one (the key is
    // the social stand-in's, SocialSettings.h).
    setSetting("socialInstalledApps", Json::array());
    // Device facts and the application state are singletons; the hooks and
    // the log are process-wide and go back to their defaults here.
    Log::reset();
    NSSetUncaughtExceptionHandler(nullptr);
    ProcessExit::setInterceptor([](int status) { ADD_FAILURE() << "the process was asked to exit with " << status; });
    // A request that no installed stub answers fails the test that made it.
    RequestStubs::setUnmatchedReporter([](const std::string& message) { ADD_FAILURE() << message; });
}

void QuavelTest::TearDown() {
    TestRun::finish();
    Log::reset();  // closes log files in the sandbox
    ::unsetenv(kParentSandboxVariable);
    std::error_code ignored;
    std::filesystem::remove_all(sandboxHome_, ignored);
}

std::string QuavelTest::makeSandbox() {
    // A process this test starts again (a death test, a child it kills)
    // inherits the variable and makes its sandbox inside this test's, which
    // the tear-down below removes: the child may end without a tear-down of
    // its own (std::_Exit, abort, a signal).
    if (const char* parent = std::getenv(kParentSandboxVariable)) {
        const std::string home = std::string(parent) + "/child-" + std::to_string(::getpid());
        std::error_code failed;
        if (std::filesystem::is_directory(parent, failed) && std::filesystem::create_directory(home, failed)) {
            Sandbox::setHome(home);
            ::setenv(kParentSandboxVariable, home.c_str(), 1);
            return home;
        }
    }
    const std::string home = Sandbox::makeTemporaryHome();
    ::setenv(kParentSandboxVariable, home.c_str(), 1);
    return home;
}

void QuavelTest::runUntilIdle() {
    ASSERT_TRUE(NSRunLoop::mainRunLoop().runUntilIdle()) << "in-flight work did not finish";
}

bool QuavelTest::runUntil(const std::function<bool()>& done, double realSeconds) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    for (;;) {
        runUntilIdle();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= giveUp) return false;
        std::this_thread::yield();
    }
}

void QuavelTest::setSetting(const std::string& key, const Json& value) {
    Settings::sharedSettings()->setOverride(key, value);
}
