/*
 * Exercises the run loop and what is scheduled on it: timers, delayed performs, main queue blocks,
 * display links and observers. Work is scheduled first, then advance moves a virtual clock through
 * the deadlines, or runUntilIdle drains what is already due, and the recorded events are compared
 * in order. Because time moves only on request, exact firing times and counts can be expected. The
 * main run loop is shared by the tests, so repeating timers, links and observers are removed
 * before a test ends. The final test switches to the system clock, since a real wait and a wake
 * from another thread cannot be shown on virtual time.
 */
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Clock.h"
#include "DispatchQueue.h"
#include "DisplayLink.h"
#include "NSRunLoop.h"
#include "NSTimer.h"
#include "QuavelTest.h"

namespace {

class Recorder : public NSObject {
public:
    static std::shared_ptr<Recorder> create() { return createObject<Recorder>(); }
    ~Recorder() override {
        // Reports destruction through a flag owned by the test, which must outlive the recorder.
        // With no flag set, nothing is written.
        if (destroyed) *destroyed = true;
    }
    // The cast drops the fraction, so a tick at 1011.5 is recorded as "tick@1011".
    void tick(const NSObjectPtr&) { events.push_back("tick@" + std::to_string(int(Clock::monotonicTime()))); }
    std::vector<std::string> events;
    bool* destroyed = nullptr;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override {
        // Only "tick:" resolves here, and other names go on to the base class. The target and
        // selector form of a timer, and a delayed perform given no block, depend on this lookup.
        static const ActionTable<Recorder> actions{{"tick:", &Recorder::tick}};
        return actions.find(this, name, handler) || NSObject::lookupAction(name, handler);
    }
};

class RunLoopTest : public QuavelTest {
protected:
    double start() const { return 1000; }  // the virtual monotonic origin
    NSRunLoop& loop() { return NSRunLoop::mainRunLoop(); }
};

// Deadline comes first and scheduling order breaks ties. The two-second timer is created first yet
// fires last, while the two one-second timers keep the order they were made in.
TEST_F(RunLoopTest, TimersFireInDeadlineThenSchedulingOrder) {
    std::vector<std::string> order;
    auto later = NSTimer::scheduledTimerWithTimeInterval(2, [&](auto&) { order.push_back("2s"); }, false);
    auto firstAtOne = NSTimer::scheduledTimerWithTimeInterval(1, [&](auto&) { order.push_back("1s-a"); }, false);
    auto secondAtOne = NSTimer::scheduledTimerWithTimeInterval(1, [&](auto&) { order.push_back("1s-b"); }, false);
    // Half a second is short of every deadline. The next step ends at 2.5 seconds, past all three,
    // so one advance has to sort them.
    advance(0.5);
    EXPECT_TRUE(order.empty());
    advance(2);
    EXPECT_EQ(order, (std::vector<std::string>{"1s-a", "1s-b", "2s"}));
    EXPECT_FALSE(firstAtOne->isValid());
}

// The inner scope drops the test's own reference, leaving the timer to keep the recorder alive
// through the beats at 2 and 4 seconds. Invalidating must release the target at once, without
// another turn of the loop, and leave no pending timer behind.
TEST_F(RunLoopTest, RepeatingTimerKeepsItsTargetUntilInvalidated) {
    bool destroyed = false;
    std::shared_ptr<NSTimer> timer;
    {
        auto recorder = Recorder::create();
        recorder->destroyed = &destroyed;
        timer = NSTimer::scheduledTimerWithTimeInterval(2, recorder, "tick:", Value(), true);
    }
    advance(5);
    EXPECT_FALSE(destroyed);
    timer->invalidate();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(loop().pendingTimerCount(), 0u);
}

TEST_F(RunLoopTest, RepeatingTimerFiresOnItsBeatAndSkipsMissedBeats) {
    auto recorder = Recorder::create();
    auto timer = NSTimer::scheduledTimerWithTimeInterval(2, recorder, "tick:", Value(), true);
    // From 1000 this ends at 1006.5, half a second after the third beat.
    advance(6.5);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"tick@1002", "tick@1004", "tick@1006"}));
    // Held off through tracking, then released: one catch-up firing, then the beat resumes.
    recorder->events.clear();
    loop().beginTracking();
    // The clock goes from 1006.5 to 1011.5 while default mode is held off, so the beats at 1008
    // and 1010 pass unheard.
    advance(5);
    EXPECT_TRUE(recorder->events.empty());
    loop().endTracking();
    // The overdue timer fires once at 1011.5, not once for each missed beat. Its next deadline
    // stays on the original two-second grid at 1012 rather than moving to 1013.5. The advance then
    // ends at 1013.1, before the beat at 1014.
    runUntilIdle();
    advance(1.6);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"tick@1011", "tick@1012"}));
    timer->invalidate();
}

// Tracking holds back default mode work, here the scheduled timer and the delayed perform, while
// common mode timers and main queue blocks still run. The held items are kept, not lost, and run
// in scheduling order once tracking ends.
TEST_F(RunLoopTest, ModesDecideWhatRunsWhileTracking) {
    std::vector<std::string> fired;
    auto defaultTimer = NSTimer::scheduledTimerWithTimeInterval(1, [&](auto&) { fired.push_back("default"); }, false);
    auto commonTimer = NSTimer::timerWithTimeInterval(1, [&](auto&) { fired.push_back("common"); }, false);
    commonTimer->addToRunLoop(RunLoopMode::Common);
    auto owner = Recorder::create();
    // "later" is not in the recorder's action table. The block is what runs, and the name serves
    // to identify the request.
    owner->performSelectorAfterDelay("later", nullptr, 1, [&] { fired.push_back("perform"); });
    DispatchQueue::main()->after(1, [&] { fired.push_back("after"); });
    DispatchQueue::main()->async([&] { fired.push_back("async"); });

    loop().beginTracking();
    advance(2);
    // The async block has no delay and comes first. The other two share a one-second deadline, so
    // they follow the order in which they were scheduled.
    EXPECT_EQ(fired, (std::vector<std::string>{"async", "common", "after"}));
    loop().endTracking();
    runUntilIdle();
    EXPECT_EQ(fired, (std::vector<std::string>{"async", "common", "after", "default", "perform"}));
}

// Cancelling by selector must leave the target's other requests and another target's request of
// the same name alone. Cancelling by target alone drops whatever that target still has pending.
TEST_F(RunLoopTest, CancellingPerformsIsPerTargetAndSelector) {
    auto a = Recorder::create();
    auto b = Recorder::create();
    std::vector<std::string> fired;
    a->performSelectorAfterDelay("one", nullptr, 1, [&] { fired.push_back("a.one"); });
    a->performSelectorAfterDelay("two", nullptr, 1, [&] { fired.push_back("a.two"); });
    b->performSelectorAfterDelay("one", nullptr, 1, [&] { fired.push_back("b.one"); });
    NSObject::cancelPreviousPerformRequestsWithTargetSelector(a.get(), "one", nullptr);
    advance(2);
    EXPECT_EQ(fired, (std::vector<std::string>{"a.two", "b.one"}));

    fired.clear();
    a->performSelectorAfterDelay("one", nullptr, 1, [&] { fired.push_back("a.one"); });
    b->performSelectorAfterDelay("one", nullptr, 1, [&] { fired.push_back("b.one"); });
    NSObject::cancelPreviousPerformRequestsWithTarget(a.get());
    advance(2);
    EXPECT_EQ(fired, (std::vector<std::string>{"b.one"}));
}

// The pending request holds the only reference once the scope ends. At 2 seconds the target must
// still exist. By 4 seconds the perform due at 3 has run and let it go.
TEST_F(RunLoopTest, DelayedPerformKeepsItsTargetAliveUntilItRuns) {
    bool destroyed = false;
    {
        auto target = Recorder::create();
        target->destroyed = &destroyed;
        target->performSelectorAfterDelay("tick:", nullptr, 3);
    }
    advance(2);
    EXPECT_FALSE(destroyed);
    advance(2);
    EXPECT_TRUE(destroyed);
}

TEST_F(RunLoopTest, FireDateCanPauseAndResumeATimer) {
    int fired = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(1, [&](auto&) { ++fired; }, true);
    // A distant fire date pauses the timer without invalidating it, so it can be started again
    // later.
    timer->setFireDate(kDistantFuture);
    advance(10);
    EXPECT_EQ(fired, 0);
    // Fire dates are given in wall time, unlike the loop's own deadlines, which are monotonic. The
    // timer fires 0.5 seconds on, and its next beat a second later lies beyond this advance.
    timer->setFireDate(Clock::wallTime() + 0.5);
    advance(0.6);
    EXPECT_EQ(fired, 1);
    // Firing by hand adds a call at once and leaves a repeating timer valid.
    timer->fire();
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(timer->isValid());
    timer->invalidate();
}

TEST_F(RunLoopTest, AdvanceMovesBothClocksAndDrainsBetweenSteps) {
    double wall = Clock::wallTime();
    std::vector<double> seen;
    DispatchQueue::main()->after(1, [&] {
        seen.push_back(Clock::monotonicTime() - start());
        // Queued from inside the block due at 1 second, this must run before the clock moves on to
        // 2. That is why -1 sits between the two times.
        DispatchQueue::main()->async([&] { seen.push_back(-1); });
    });
    DispatchQueue::main()->after(2, [&] { seen.push_back(Clock::monotonicTime() - start()); });
    advance(3);
    EXPECT_EQ(seen, (std::vector<double>{1, -1, 2}));
    EXPECT_DOUBLE_EQ(Clock::wallTime() - wall, 3);
}

TEST_F(RunLoopTest, ManyMillisecondTimersStayCheap) {
    int ticks = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(0.001, [&](auto&) { ++ticks; }, true);
    // The extra half interval keeps rounding in the sum of a thousand small steps from deciding
    // whether the last tick is counted.
    advance(1.0005);
    EXPECT_EQ(ticks, 1000);
    timer->invalidate();
}

TEST_F(RunLoopTest, DisplayLinkDeliversSixtyFramesASecondUntilPaused) {
    int frames = 0;
    auto link = DisplayLink::create([&](DisplayLink&) { ++frames; });
    link->addToRunLoop(RunLoopMode::Common);
    // The extra millisecond carries the clock just past the sixtieth refresh, so rounding cannot
    // leave it out.
    advance(1.001);
    EXPECT_EQ(frames, 60);
    link->setPaused(true);
    advance(1);
    EXPECT_EQ(frames, 60);
    link->invalidate();
}

TEST_F(RunLoopTest, DisplayLinkWithAFrameIntervalCallsOnEveryNthRefreshInItsMode) {
    int frames = 0;
    auto link = DisplayLink::create([&](DisplayLink&) { ++frames; });
    link->setFrameInterval(2);
    link->addToRunLoop(RunLoopMode::Default);
    advance(1.001);
    EXPECT_EQ(frames, 30);
    // Not in the tracking mode of a scroll.
    NSRunLoop::mainRunLoop().beginTracking();
    // The link was added in default mode only, so the half second spent tracking adds no frames.
    advance(0.5);
    NSRunLoop::mainRunLoop().endTracking();
    EXPECT_EQ(frames, 30);
    // An interval below one is raised to one, which makes the link call on every refresh. Half a
    // second then adds about 30 frames to the 30 already counted, with a little room for how the
    // refreshes fall at the edges.
    link->setFrameInterval(0);
    EXPECT_EQ(link->frameInterval(), 1);
    advance(0.5);
    EXPECT_NEAR(frames, 60, 2);
    link->invalidate();
}

// A link started between refreshes calls back at the start of each one,
// where the window presents: what it changes is drawn in the same turn
// rather than at the next refresh. One that falls behind skips the
// refreshes it missed, keeping to its interval.
TEST_F(RunLoopTest, DisplayLinkCallsBackAtTheStartOfEachRefresh) {
    const double frame = DisplayLink::kFrameDuration;
    advance(frame * 0.4);
    // The clock stands 0.4 of a frame past a refresh, so the next refresh is the first one the
    // link can hear. Three more frames end at 3.4, which covers exactly three refreshes.
    const std::int64_t first = DisplayLink::refreshAt(Clock::monotonicTime()) + 1;
    std::vector<double> stamps;
    bool stall = false;
    auto link = DisplayLink::create([&](DisplayLink& self) {
        stamps.push_back(self.timestamp());
        // Moving the clock inside the callback passes time without the loop running. The call
        // begins on a refresh and ends 3.5 frames later. The overdue call comes there, and the
        // following one falls on the fourth refresh after the start.
        if (stall) Clock::advanceVirtual(frame * 3.5);  // a long frame
        stall = false;
    });
    link->addToRunLoop(RunLoopMode::Common);
    advance(frame * 3);
    ASSERT_EQ(stamps.size(), 3u);
    for (std::size_t i = 0; i < stamps.size(); ++i)
        EXPECT_NEAR(stamps[i], DisplayLink::refreshTime(first + static_cast<std::int64_t>(i)), 1e-9) << i;

    stamps.clear();
    stall = true;
    advance(frame * 6);
    ASSERT_GE(stamps.size(), 3u);
    EXPECT_NEAR(stamps[1] - stamps[0], frame * 3.5, 1e-9) << "the one refresh due is called back late, once";
    EXPECT_NEAR(stamps[2] - stamps[0], frame * 4, 1e-9) << "the refreshes the long frame took are skipped";

    stamps.clear();
    link->setFrameInterval(2);
    advance(frame * 6.5);
    ASSERT_EQ(stamps.size(), 3u);
    for (double stamp : stamps) {
        std::int64_t refresh = DisplayLink::refreshAt(stamp);
        // Converting a stamp to its refresh number and back gives the same time only if the stamp
        // lies on a refresh.
        EXPECT_NEAR(stamp, DisplayLink::refreshTime(refresh), 1e-9);
    }
    EXPECT_NEAR(stamps[1] - stamps[0], frame * 2, 1e-9);
    link->invalidate();
}

// Observers run when a turn has no ready work left. Work queued by an observer is run before the
// loop settles, and then the observer is called again.
TEST_F(RunLoopTest, BeforeWaitingObserversRunOncePerTurnAfterTheWork) {
    auto& loop = NSRunLoop::mainRunLoop();
    std::vector<std::string> events;
    bool addedWork = false;
    auto id = loop.addBeforeWaitingObserver([&] {
        events.push_back("observer");
        // Work added here runs before the loop settles, then the observer hears again.
        if (!addedWork) {
            addedWork = true;
            loop.enqueue([&] { events.push_back("late block"); });
        }
    });
    loop.enqueue([&] { events.push_back("block"); });
    loop.schedule(Clock::monotonicTime() + 1, RunLoopMode::Common, [&] { events.push_back("timer"); });
    // The timer is a second away and draining does not move the clock, so it is absent from the
    // first list.
    runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"block", "observer", "late block", "observer"}));

    events.clear();
    loop.runFor(2);  // on the virtual clock: steps to the timer, then to the end
    // The observer is heard before the wait for the timer and again before the wait for the end of
    // the run.
    EXPECT_EQ(events, (std::vector<std::string>{"observer", "timer", "observer"}));

    loop.removeBeforeWaitingObserver(id);
    events.clear();
    loop.enqueue([&] { events.push_back("block"); });
    runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"block"}));
}

}  // namespace

namespace {

// Cancels its timers when it goes away, as an animation's owner does.
struct TimerOwner {
    std::vector<RunLoopTimerHandle> timers;
    ~TimerOwner() {
        // This calls back into the loop, possibly while the loop itself is destroying the block
        // that held the owner.
        for (const auto& timer : timers) NSRunLoop::mainRunLoop().cancel(timer);
    }
};

TEST_F(RunLoopTest, ResetDropsBlocksWhoseOwnersCancelTimersAsTheyGo) {
    auto owner = std::make_shared<TimerOwner>();
    bool fired = false;
    for (double at : {5.0, 6.0}) {
        owner->timers.push_back(loop().schedule(Clock::monotonicTime() + at, RunLoopMode::Common,
                                                [keep = owner, &fired] { fired = true; }));
    }
    owner.reset();  // the timers' blocks are its only owners now, its own timers among them
    // Dropping the last block destroys the owner, whose destructor cancels both timers in the
    // middle of the reset. The reset has to tolerate that reentry, and neither block may fire
    // afterwards.
    loop().reset();
    advance(10);
    EXPECT_FALSE(fired);
}

}  // namespace

namespace {

// On the system clock the loop really waits. A timer set by the loop's own
// work is seen before it waits; one set from another thread wakes it.
TEST_F(RunLoopTest, TimersSetFromAnyThreadEndARealWait) {
    Clock::useSystem();
    using Steady = std::chrono::steady_clock;
    auto& loop = NSRunLoop::mainRunLoop();
    auto stopSoon = [&loop] {
        loop.schedule(Clock::monotonicTime() + 0.01, RunLoopMode::Common, [&loop] { loop.stop(); });
    };

    auto started = Steady::now();
    loop.enqueue(stopSoon);
    // Thirty seconds is the cost of missing the stop. The timer is due after 10 milliseconds, so
    // the ten-second bound separates the outcomes even on a slow machine.
    loop.runFor(30);
    EXPECT_LT(Steady::now() - started, std::chrono::seconds(10)) << "a timer set by the loop's work was missed";

    // The other thread sets its timer once the loop is about to wait with
    // nothing due, so only a wake can end that wait early.
    started = Steady::now();
    std::thread other;
    auto observer = loop.addBeforeWaitingObserver([&] {
        // The observer can run more than once in a run, so the thread is started only if it has
        // not been already.
        if (!other.joinable()) other = std::thread(stopSoon);
    });
    loop.runFor(30);
    loop.removeBeforeWaitingObserver(observer);
    ASSERT_TRUE(other.joinable());
    // A std::thread destroyed while still joinable ends the process, so it is joined before the
    // last expectation.
    other.join();
    EXPECT_LT(Steady::now() - started, std::chrono::seconds(10)) << "a timer set elsewhere did not wake the loop";
}

}  // namespace
