#include "QuavelTest.h"

#include <filesystem>

#include "DispatchQueue.h"
#include "NSLocale.h"
#include "NSTimeZone.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"

void QuavelTest::SetUp() {
    auto& loop = NSRunLoop::mainRunLoop();
    loop.bindToCurrentThread();
    loop.reset();
    Clock::useVirtual(kDefaultStartDate);
    // A device in Beijing with Chinese settings, whatever the machine says.
    NSTimeZone::setSystemTimeZone(NSTimeZone::timeZoneWithName("Asia/Shanghai"));
    NSTimeZone::setDefaultTimeZone(std::nullopt);
    NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier("zh_CN"));
    DispatchQueue::setGlobalJobsRunOnMainLoop(true);
    SingletonRegistry::reset();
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
