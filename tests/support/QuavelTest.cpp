#include "QuavelTest.h"

#include <filesystem>

#include "DispatchQueue.h"
#include "RequestStubs.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"

void QuavelTest::SetUp() {
    auto& loop = NSRunLoop::mainRunLoop();
    loop.bindToCurrentThread();
    loop.reset();
    Clock::useVirtual(kDefaultStartDate);
    DispatchQueue::setGlobalJobsRunOnMainLoop(true);
    SingletonRegistry::reset();
    sandboxHome_ = Sandbox::makeTemporaryHome();
    // A request that no installed stub answers fails the test that made it.
    RequestStubs::setUnmatchedReporter([](const std::string& message) { ADD_FAILURE() << message; });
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
