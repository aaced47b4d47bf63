#include "QuavelTest.h"

#include <cstdlib>
#include <filesystem>

#include "DispatchQueue.h"
#include "NSFileManager.h"
#include "Sandbox.h"
#include "Settings.h"
#include "SingletonRegistry.h"

void QuavelTest::SetUp() {
    auto& loop = NSRunLoop::mainRunLoop();
    loop.bindToCurrentThread();
    loop.reset();
    Clock::useVirtual(kDefaultStartDate);
    DispatchQueue::setGlobalJobsRunOnMainLoop(true);
    // Defaults, keychain, bundle and settings are singletons, so the reset
    // and the fresh sandbox start them afresh; the developer's own settings
    // file and a pretend disk size must not reach the test either.
    SingletonRegistry::reset();
    ::unsetenv("QUAVEL_SETTINGS");
    NSFileManager::setFreeDiskSpaceOverride(std::nullopt);
    sandboxHome_ = Sandbox::makeTemporaryHome();
}

void QuavelTest::TearDown() {
    auto& loop = NSRunLoop::mainRunLoop();
    loop.runUntilIdle(10);
    loop.reset();
    SingletonRegistry::reset();
    loop.reset();  // what the singletons' destructors scheduled
    std::error_code ignored;
    std::filesystem::remove_all(sandboxHome_, ignored);
}

void QuavelTest::runUntilIdle() {
    ASSERT_TRUE(NSRunLoop::mainRunLoop().runUntilIdle()) << "in-flight work did not finish";
}

void QuavelTest::setSetting(const std::string& key, const Json& value) {
    Settings::sharedSettings()->setOverride(key, value);
}
