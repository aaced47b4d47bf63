/*
 * Tests how notifications travel from a post to their observers, and how observers of a changing
 * value are told and let go. Observers are registered with the shared center either as an object
 * with an action name or as a block under an identity, and a post calls those matching its name
 * and sender before it returns. Value observation works through a handle instead: setFraction()
 * reports each change, and the observation lasts as long as its handle is held and valid. Much of
 * the checking is about lifetimes, since neither side may rely on the other still being there.
 */
#include <atomic>
#include <thread>
#include <vector>

#include "NSNotificationCenter.h"
#include "QuavelTest.h"

namespace {

class Listener : public NSObject {
public:
    static std::shared_ptr<Listener> create() { return createObject<Listener>(); }
    // The action receives the notification itself in the sender's place, typed as a plain object.
    // The cast would store null if something else arrived, and the checks that follow would then
    // fail.
    void loginChanged(const NSObjectPtr& sender) {
        received.push_back(std::dynamic_pointer_cast<NSNotification>(sender));
    }
    std::vector<std::shared_ptr<NSNotification>> received;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override {
        static const ActionTable<Listener> actions{{"loginChanged:", &Listener::loginChanged}};
        return actions.find(this, name, handler) || NSObject::lookupAction(name, handler);
    }
};

using NotificationTest = QuavelTest;

TEST_F(NotificationTest, DeliversUserInfoWithJsonAndObjectReferences) {
    auto center = NSNotificationCenter::defaultCenter();
    auto listener = Listener::create();
    auto person = NSObject::create();
    center->addObserver(listener, "loginChanged:", "kLoginOutNotification");
    center->postNotificationName("kLoginOutNotification", nullptr, {{"KeyInfo_Uid", 42}, {"person", person}});
    center->postNotificationName("SomethingElse");
    ASSERT_EQ(listener->received.size(), 1u);
    EXPECT_EQ(listener->received[0]->userInfoValue("KeyInfo_Uid").json(), 42);
    EXPECT_EQ(listener->received[0]->userInfoValue("person").object(), person);
    EXPECT_TRUE(listener->received[0]->userInfoValue("missing").isNull());
}

TEST_F(NotificationTest, SenderFilterIsAWeakIdentity) {
    auto center = NSNotificationCenter::defaultCenter();
    auto sender = NSObject::create();
    auto other = NSObject::create();
    int calls = 0;
    // The address of a local variable serves as the observer's identity. Its value is not used,
    // but it must stay alive and distinct while the registration exists.
    int identity = 0;
    center->addObserver(&identity, "changed", [&](auto&) { ++calls; }, sender);
    center->postNotificationName("changed", other);
    center->postNotificationName("changed", sender);
    EXPECT_EQ(calls, 1);
    sender.reset();  // the filter is weak: the sender goes away
    // A filter whose sender is gone must match nothing. Treating the expired sender as "no filter"
    // would let this post through and raise the count to 2.
    center->postNotificationName("changed", other);
    EXPECT_EQ(calls, 1);
}

TEST_F(NotificationTest, RemovalByNameByIdentityAndDuringAPost) {
    auto center = NSNotificationCenter::defaultCenter();
    int me = 0;
    std::vector<std::string> calls;
    center->addObserver(&me, "a", [&](auto&) { calls.push_back("a"); });
    center->addObserver(&me, "b", [&](auto&) { calls.push_back("b"); });
    // Removal by name leaves the other registrations of the same identity in place, so "b" is
    // still delivered.
    center->removeObserver(&me, "a");
    center->postNotificationName("a");
    center->postNotificationName("b");
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));

    // The first observer removes the second while the post is running.
    int second = 0;
    calls.clear();
    center->addObserver(&me, "c", [&](auto&) {
        calls.push_back("first");
        // The second observer is already registered when the post starts, so the center must check
        // each registration again just before calling it and not work blindly from a list taken at
        // the start.
        center->removeObserver(&second);
    });
    center->addObserver(&second, "c", [&](auto&) { calls.push_back("second"); });
    center->postNotificationName("c");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));

    // Without a name, all registrations of this identity go, including "b" from the first half of
    // the test.
    center->removeObserver(&me);
    EXPECT_EQ(center->observerCount("b"), 0u);
}

TEST_F(NotificationTest, ADeadSelectorObserverIsSkippedAndTokensRemoveBlocks) {
    auto center = NSNotificationCenter::defaultCenter();
    auto listener = Listener::create();
    center->addObserver(listener, "loginChanged:", "x");
    // This was the only strong reference. The center does not keep its selector observers alive,
    // so the listener is destroyed here while still registered.
    listener.reset();
    center->postNotificationName("x");  // must not crash
    EXPECT_EQ(center->observerCount("x"), 0u);

    int calls = 0;
    // A block has no observer object, so the returned token is the identity to remove it by.
    auto token = center->addObserverForName("y", nullptr, [&](auto&) { ++calls; });
    center->postNotificationName("y");
    center->removeObserver(token.get());
    center->postNotificationName("y");
    EXPECT_EQ(calls, 1);
}

TEST_F(NotificationTest, PostsFromManyThreadsRunOnThePostingThread) {
    auto center = NSNotificationCenter::defaultCenter();
    std::atomic<int> onPoster{0};
    int me = 0;
    std::mutex m;
    center->addObserver(&me, "ping", [&](const std::shared_ptr<NSNotification>& n) {
        std::lock_guard lock(m);
        // The post carries the hash of the posting thread's id, and the block compares it with the
        // thread it runs on. Delivery handed to another thread would not be counted. Four threads
        // with 50 posts each must give exactly 200.
        if (n->userInfoValue("thread").json() == std::hash<std::thread::id>()(std::this_thread::get_id()))
            ++onPoster;
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            auto id = std::hash<std::thread::id>()(std::this_thread::get_id());
            for (int i = 0; i < 50; ++i) center->postNotificationName("ping", nullptr, {{"thread", id}});
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(onPoster, 200);
    center->removeObserver(&me);
}

class Progress : public NSObject {
public:
    static std::shared_ptr<Progress> create() { return createObject<Progress>(); }
    // The old value is saved and the new one stored before the change is reported, so an observer
    // that reads the object during the call already sees the new state.
    void setFraction(double value) {
        double old = fraction;
        fraction = value;
        didChangeValueForKey("fraction", old, value);
    }
    // Supplies the value for an initial report, when no change has happened yet. Other keys read
    // as null.
    Value valueForKey(const std::string& key) const override {
        return key == "fraction" ? Value(fraction) : Value();
    }
    double fraction = 0.25;
};

TEST_F(NotificationTest, ObservationGivesNewOldAndInitialValuesAndEndsExactlyOnce) {
    auto progress = Progress::create();
    std::vector<std::string> seen;
    auto observation = progress->observeValueForKeyPath(
        "fraction", NSKeyValueObservingOptionNew | NSKeyValueObservingOptionOld | NSKeyValueObservingOptionInitial,
        [&](const KeyValueChange& change) {
            // Each entry reads new/old. The initial report has no old value and gives "initial
            // 0.25/null"; the change to 0.5 then gives "0.5/0.25".
            seen.push_back((change.isInitial ? "initial " : "") + change.newValue.json().dump() + "/" +
                           change.oldValue.json().dump());
        });
    progress->setFraction(0.5);
    EXPECT_EQ(seen, (std::vector<std::string>{"initial 0.25/null", "0.5/0.25"}));
    EXPECT_TRUE(observation->isValid());
    observation->invalidate();
    observation->invalidate();  // a second removal is harmless
    progress->setFraction(0.75);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_FALSE(progress->isObserved("fraction"));
}

TEST_F(NotificationTest, ObservationOutlivingTheObservedObjectEndsQuietly) {
    auto progress = Progress::create();
    int calls = 0;
    auto observation = progress->observeValueForKeyPath("fraction", NSKeyValueObservingOptionNew,
                                                        [&](const KeyValueChange&) { ++calls; });
    {
        auto scoped = progress->observeValueForKeyPath("fraction", NSKeyValueObservingOptionNew,
                                                       [&](const KeyValueChange&) { calls += 100; });
    }  // the handle's destruction removes it
    progress->setFraction(1);
    EXPECT_EQ(calls, 1);
    // The observed object goes first. The handle must notice this, and its own destruction
    // afterwards must not reach for the dead object.
    progress.reset();
    EXPECT_FALSE(observation->isValid());
    observation.reset();
}

}  // namespace
