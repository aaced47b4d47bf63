/*
 * Checks when the shared KeptThreads reuses a thread and when it needs another: loops run in turn
 * must leave the thread count unchanged, while two overlapping loops must be able to make progress
 * together.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "KeptThreads.h"

namespace {

TEST(KeptThreadsTest, ALoopAfterAnotherRunsOnTheThreadKeptFromIt) {
    KeptThreads& threads = KeptThreads::shared();
    std::atomic<int> ran = 0;
    threads.run([&] { ++ran; })->wait();
    int kept = threads.threadCount();
    for (int i = 0; i < 5; ++i) threads.run([&] { ++ran; })->wait();
    EXPECT_EQ(ran, 6);
    EXPECT_EQ(threads.threadCount(), kept) << "no new thread for loops one after another";
}

TEST(KeptThreadsTest, LoopsAtTheSameTimeEachGetAThread) {
    // The first loop waits for the second: on one shared thread it would
    // wait out its time limit instead.
    std::mutex mutex;
    std::condition_variable changed;
    bool secondRan = false;
    bool firstSawSecond = false;
    auto first = KeptThreads::shared().run([&] {
        std::unique_lock lock(mutex);
        // The predicate is tested before sleeping, so a notify sent before this wait began is not
        // lost.
        firstSawSecond = changed.wait_for(lock, std::chrono::seconds(20), [&] { return secondRan; });
    });
    auto second = KeptThreads::shared().run([&] {
        std::lock_guard lock(mutex);
        secondRan = true;
        changed.notify_all();
    });
    // Both loops hold references to this function's locals, so both must finish before it returns.
    first->wait();
    second->wait();
    EXPECT_TRUE(firstSawSecond);
}

}  // namespace
