#include "QuavelTest.h"

#include "DispatchQueue.h"
#include "SingletonRegistry.h"

void QuavelTest::SetUp() {
    auto& loop = NSRunLoop::mainRunLoop();
    loop.bindToCurrentThread();
    loop.reset();
    Clock::useVirtual(kDefaultStartDate);
    DispatchQueue::setGlobalJobsRunOnMainLoop(true);
    SingletonRegistry::reset();
}

void QuavelTest::TearDown() {
    auto& loop = NSRunLoop::mainRunLoop();
    loop.runUntilIdle(10);
    loop.reset();
    SingletonRegistry::reset();
    loop.reset();  // what the singletons' destructors scheduled
}

void QuavelTest::runUntilIdle() {
    ASSERT_TRUE(NSRunLoop::mainRunLoop().runUntilIdle()) << "in-flight work did not finish";
}
