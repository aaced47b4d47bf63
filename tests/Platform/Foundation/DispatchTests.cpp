/*
 * Tests the dispatch queues in both ways they can run. In test mode global jobs run on the main
 * loop, in a known order; PoolDispatchTest turns that off, so that they run on worker threads.
 * Either way results come back through the main queue, and a test has to call runUntilIdle()
 * before it looks at them. The exit test works together with the destructor function at the end,
 * which holds a job back until the static objects of the process are gone.
 */
#include <atomic>
#include <cstdlib>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "DispatchQueue.h"
#include "NSRunLoop.h"
#include "QuavelTest.h"

namespace {

using DispatchTest = QuavelTest;

TEST_F(DispatchTest, GlobalJobsRunInOrderOnTheMainLoopInTestMode) {
    std::vector<int> results;
    for (int i = 0; i < 5; ++i) {
        dispatchToGlobalThenMain([] {}, [&results, i] { results.push_back(i); });
    }
    // Queuing alone runs nothing: both the work and its result wait for the loop.
    EXPECT_TRUE(results.empty());
    runUntilIdle();
    EXPECT_EQ(results, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(DispatchTest, SerialQueueKeepsOrderAndSyncRunsOnTheCallersThread) {
    auto queue = DispatchQueue::createSerial("test.serial");
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) queue->async([&order, i] { order.push_back(i); });
    runUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));

    auto caller = std::this_thread::get_id();
    std::thread::id ranOn;
    bool wasCurrent = false;
    // sync() returns after its block has run, so the block can write to plain locals that are read
    // right below.
    queue->sync([&] {
        ranOn = std::this_thread::get_id();
        wasCurrent = queue->isCurrent();
    });
    EXPECT_EQ(ranOn, caller);
    EXPECT_TRUE(wasCurrent);
    EXPECT_FALSE(queue->isCurrent());
}

TEST_F(DispatchTest, SyncOntoTheQueueItIsRunningOnAborts) {
    auto queue = DispatchQueue::createSerial("database");
    // The inner sync would wait for the block it is called from, so the queue aborts and names
    // itself instead of hanging. EXPECT_DEATH runs this in a child process, and the test itself
    // goes on.
    EXPECT_DEATH(queue->sync([&] { queue->sync([] {}); }), "sync onto queue \"database\"");
}

TEST_F(DispatchTest, MainQueueSyncFromTheMainThreadAborts) {
    EXPECT_DEATH(DispatchQueue::main()->sync([] {}), "sync onto queue");
}

class PoolDispatchTest : public QuavelTest {
protected:
    void SetUp() override {
        QuavelTest::SetUp();
        // The mode belongs to the class DispatchQueue and not to one queue, so it would carry over
        // into later tests if TearDown() did not put it back.
        DispatchQueue::setGlobalJobsRunOnMainLoop(false);
    }
    void TearDown() override {
        DispatchQueue::setGlobalJobsRunOnMainLoop(true);
        QuavelTest::TearDown();
    }
};

TEST_F(PoolDispatchTest, PoolResultsComeBackOnTheMainThreadAndIdleWaitsForThem) {
    // Atomic because several workers may add to it at once; arrived needs no lock, since it is
    // filled on the main thread.
    std::atomic<int> workedOffMain{0};
    std::vector<int> arrived;
    auto main = std::this_thread::get_id();
    for (int i = 0; i < 8; ++i) {
        dispatchToGlobalThenMain(
            [&] {
                if (std::this_thread::get_id() != main) ++workedOffMain;
            },
            [&arrived, &main, i] {
                EXPECT_EQ(std::this_thread::get_id(), main);
                arrived.push_back(i);
            });
    }
    runUntilIdle();
    EXPECT_EQ(workedOffMain, 8);
    // Just the number is compared, because jobs on the pool may finish in any order.
    EXPECT_EQ(arrived.size(), 8u);
}

TEST_F(PoolDispatchTest, SerialQueueSyncFromManyThreadsNeverOverlaps) {
    auto queue = DispatchQueue::createSerial("counter");
    // These are plain ints: the queue alone keeps the threads apart. Two blocks at once could
    // bring inside to 2, and maxInside would keep that.
    int inside = 0, maxInside = 0, total = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                queue->sync([&] {
                    maxInside = std::max(maxInside, ++inside);
                    ++total;
                    --inside;
                });
                queue->async([&] { ++total; });
            }
        });
    }
    // Once the threads are joined, all their async blocks have been queued, and runUntilIdle() can
    // wait for them.
    for (auto& t : threads) t.join();
    runUntilIdle();
    queue->sync([] {});
    EXPECT_EQ(maxInside, 1);
    // 4 threads times 200 rounds times 2 additions, one from sync and one from async, make 1600.
    EXPECT_EQ(total, 1600);
}

TEST_F(PoolDispatchTest, MainQueueSyncFromAWorkerRunsOnTheMainThread) {
    auto main = std::this_thread::get_id();
    std::thread::id ranOn;
    bool done = false;
    DispatchQueue::global()->async([&] {
        // The worker waits here until the main thread runs the block, which happens inside
        // runUntilIdle(). The async comes after it, so done also tells that ranOn has been set.
        DispatchQueue::main()->sync([&] { ranOn = std::this_thread::get_id(); });
        DispatchQueue::main()->async([&] { done = true; });
    });
    runUntilIdle();
    EXPECT_TRUE(done);
    EXPECT_EQ(ranOn, main);
}

// A pool job still running when the app ends: the process's static objects
// are destroyed around it, and then it hands its result to the main queue.
struct JobOutlivingExit {
    // Counted down by finishJobOutlivingExit(), which lets the job go on.
    std::latch released{1};
    // Counted down by the job as its last step, so that the end of the process can wait for it.
    std::latch finished{1};
};
JobOutlivingExit* jobOutlivingExit = nullptr;  // never freed: read at the very end

TEST(DispatchAtExitTest, AJobStillRunningAfterTheStaticsAreGoneCanStillUseTheQueues) {
    // The statement runs in a child process, whose std::exit(0) destroys the statics while the job
    // still waits. Status 0 therefore means that the job came through; a crash or the job's own
    // status 2 fails the test.
    EXPECT_EXIT(
        {
            DispatchQueue::setGlobalJobsRunOnMainLoop(false);
            DispatchQueue::main();  // in use before the end, as in the app
            jobOutlivingExit = new JobOutlivingExit;
            DispatchQueue::global()->async([job = jobOutlivingExit] {
                job->released.wait();
                DispatchQueue::main()->async([] {});
                // GoogleTest's own statics are gone too: a wrong answer shows in the status.
                if (!DispatchQueue::global()->isCurrent()) std::_Exit(2);
                job->finished.count_down();
            });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

// Runs after every static destructor of the process (these run from the
// exit handlers, this from the executable's own finalisers): lets the job
// above go on only then, and waits for it.
__attribute__((destructor)) static void finishJobOutlivingExit() {
    // Null in a process that has not run the exit test's statement, which then ends without
    // waiting.
    if (!jobOutlivingExit) return;
    jobOutlivingExit->released.count_down();
    // Without this wait the process could end with status 0 before the job has touched the queues.
    jobOutlivingExit->finished.wait();
}
