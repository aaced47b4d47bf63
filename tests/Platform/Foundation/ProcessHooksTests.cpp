/*
 * Tests what happens when the process is about to end: the handler for uncaught exceptions and the
 * exit call that can be intercepted. Cases that really end a process run as death tests in a
 * child, and what the child prints or its exit status is compared in the parent. The remaining
 * tests stay in the test process and check that handlers and interceptors can be set and removed
 * without ending it.
 */
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "NSException.h"
#include "ProcessExit.h"
#include "QuavelTest.h"

namespace {

using ProcessHooksTest = QuavelTest;

// Writes what the handler saw where the death test reads it.
void printWhatTheHandlerSees(const NSException& exception) {
    const auto symbols = exception.callStackSymbols();
    // Goes to the error stream because a death test matches its pattern against that. The order of
    // the fields must agree with the patterns in the table.
    std::fprintf(stderr, "seen name=%s reason=%s symbols=%zu userInfo=%s\n", exception.name().c_str(),
                 exception.reason().c_str(), symbols.size(),
                 Value(exception.userInfo()).toJson().dump().c_str());
}

// An exception leaving a noexcept function is uncaught: nothing can catch it
// on the way to std::terminate (a death test would catch it otherwise).
void runWithoutCatching(const std::function<void()>& body) noexcept { body(); }

TEST_F(ProcessHooksTest, TheHandlerSeesNameReasonAndCallStackBeforeTheProcessEnds) {
    struct Case {
        const char* what;
        std::function<void()> raise;
        const char* seen;  // a regular expression over the child's error output
    };
    // The patterns ask for symbols=[1-9], so an empty call stack fails. An int has a type name but
    // no message, hence the empty reason. In the last case the exception leaves the thread's own
    // function, which ends the program from that thread before join() returns.
    const std::vector<Case> cases{
        {"an NSException",
         [] { NSException::raise(NSRangeException, "index 5 beyond bounds [0 .. 2]", {{"index", 5}}); },
         "seen name=NSRangeException reason=index 5 beyond bounds \\[0 .. 2\\] symbols=[1-9][0-9]* "
         "userInfo=\\{\"index\":5\\}"},
        {"a standard exception", [] { std::vector<int>().at(3); },
         "seen name=std::out_of_range reason=vector::_M_range_check.* symbols=[1-9]"},
        {"something that is no exception class", [] { throw 42; }, "seen name=int reason= symbols=[1-9]"},
        {"an exception on another thread",
         [] { std::thread([] { throw std::runtime_error("worker failed"); }).join(); },
         "seen name=std::runtime_error reason=worker failed symbols=[1-9]"},
    };
    for (const auto& c : cases) {
        EXPECT_DEATH(
            {
                NSSetUncaughtExceptionHandler(printWhatTheHandlerSees);
                runWithoutCatching(c.raise);
            },
            c.seen)
            << c.what;
    }
}

TEST_F(ProcessHooksTest, RemovingTheHandlerRestoresTheTerminateHandler) {
    const auto before = std::get_terminate();
    NSSetUncaughtExceptionHandler(printWhatTheHandlerSees);
    EXPECT_NE(std::get_terminate(), before);
    EXPECT_TRUE(NSGetUncaughtExceptionHandler());
    // Null removes the handler and must also put back the terminate handler found at the start, or
    // later uncaught exceptions would still go through this one.
    NSSetUncaughtExceptionHandler(nullptr);
    EXPECT_EQ(std::get_terminate(), before);
    EXPECT_FALSE(NSGetUncaughtExceptionHandler());
}

TEST_F(ProcessHooksTest, AThrownNSExceptionCarriesItsFieldsAndWhereItWasMade) {
    try {
        NSException::raise(NSInvalidArgumentException, "nil key", {{"key", "uid"}});
        FAIL() << "raise returned";
    } catch (const std::exception& caught) {
        EXPECT_STREQ(caught.what(), "nil key");
        const auto& exception = dynamic_cast<const NSException&>(caught);
        EXPECT_EQ(exception.name(), NSInvalidArgumentException);
        EXPECT_EQ(exception.userInfo().at("key").json(), "uid");
        EXPECT_FALSE(exception.callStackSymbols().empty());
    }
}

TEST_F(ProcessHooksTest, AnInterceptedExitIsRecordedAndReturns) {
    std::vector<int> statuses;
    ProcessExit::setInterceptor([&](int status) { statuses.push_back(status); });
    // With an interceptor set, the call comes back and the test can go on to read the recorded
    // status.
    ProcessExit::exit(0);
    EXPECT_EQ(statuses, std::vector<int>{0});
}

TEST_F(ProcessHooksTest, AnExitThatIsNotInterceptedEndsTheProcessWithItsStatus) {
    EXPECT_EXIT(
        {
            ProcessExit::setInterceptor(nullptr);
            ProcessExit::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

}  // namespace
