/*
 * Drives the shared application state through launches, interruptions and trips to the background,
 * and checks which notifications it posts and in what order. The fixture observes five application
 * notifications and writes each down together with the state at that moment, which shows whether a
 * move posts before or after the state changes. The second test adds a transition handler that
 * writes to the same list, so the order between handler and observers can be read from it.
 */
#include <functional>
#include <string>
#include <vector>

#include "ApplicationState.h"
#include "NSNotificationCenter.h"
#include "QuavelTest.h"

namespace {

class ApplicationStateTest : public QuavelTest {
protected:
    void SetUp() override {
        QuavelTest::SetUp();
        for (const char* name : {UIApplicationDidBecomeActiveNotification, UIApplicationWillResignActiveNotification,
                                 UIApplicationDidEnterBackgroundNotification,
                                 UIApplicationWillEnterForegroundNotification, UIApplicationWillTerminateNotification})
            NSNotificationCenter::defaultCenter()->addObserver(this, name, [this](const auto& notification) {
                // The state is read while the notification is being delivered, not afterwards:
                // "will" entries should show the old state and "did" entries the new one.
                heard.push_back(notification->name() + "@" + stateName(ApplicationState::shared()->state()));
            });
    }

    void TearDown() override {
        // The observers capture this fixture, so they must go before it is destroyed; one call
        // with the same key removes all five.
        NSNotificationCenter::defaultCenter()->removeObserver(this);
        QuavelTest::TearDown();
    }

    static std::string stateName(UIApplicationState state) {
        switch (state) {
            case UIApplicationStateActive: return "active";
            case UIApplicationStateInactive: return "inactive";
            case UIApplicationStateBackground: return "background";
        }
        // Reached only by a value outside the enum. The switch has no default, so a compiler can
        // warn when a state is added.
        return "?";
    }

    std::vector<std::string> heard;
};

TEST_F(ApplicationStateTest, MovesPostTheApplicationNotificationsInThePhonesOrder) {
    auto app = ApplicationState::shared();
    EXPECT_EQ(app->state(), UIApplicationStateInactive);  // launching

    struct Step {
        const char* move;
        std::function<void()> run;
        std::vector<std::string> expected;
        UIApplicationState after;
    };
    // The rows run in order on one shared object, so each starts in the state the row before it
    // left; moving a row changes what it should expect. Asking for the state already held posts
    // nothing. Going from active to background first posts the resign notification while still
    // active, and coming back posts the foreground one while still in the background. Termination
    // posts its notification but leaves the state as it was.
    const std::vector<Step> steps{
        {"launch ends", [&] { app->becomeActive(); },
         {"UIApplicationDidBecomeActiveNotification@active"}, UIApplicationStateActive},
        {"active again", [&] { app->becomeActive(); }, {}, UIApplicationStateActive},
        {"home button",
         [&] { app->enterBackground(); },
         {"UIApplicationWillResignActiveNotification@active", "UIApplicationDidEnterBackgroundNotification@background"},
         UIApplicationStateBackground},
        {"background again", [&] { app->enterBackground(); }, {}, UIApplicationStateBackground},
        {"back to the app",
         [&] { app->becomeActive(); },
         {"UIApplicationWillEnterForegroundNotification@background", "UIApplicationDidBecomeActiveNotification@active"},
         UIApplicationStateActive},
        {"incoming call", [&] { app->resignActive(); },
         {"UIApplicationWillResignActiveNotification@active"}, UIApplicationStateInactive},
        {"call declined", [&] { app->becomeActive(); },
         {"UIApplicationDidBecomeActiveNotification@active"}, UIApplicationStateActive},
        {"enter foreground while active", [&] { app->enterForeground(); }, {}, UIApplicationStateActive},
        {"killed", [&] { app->terminate(); },
         {"UIApplicationWillTerminateNotification@active"}, UIApplicationStateActive},
    };
    for (const auto& step : steps) {
        // Drops what earlier rows heard, so each row compares only its own notifications.
        heard.clear();
        step.run();
        EXPECT_EQ(heard, step.expected) << step.move;
        EXPECT_EQ(app->state(), step.after) << step.move;
    }
}

TEST_F(ApplicationStateTest, TheApplicationHearsOfAMoveBeforeObserversAndIsTheSender) {
    auto app = ApplicationState::shared();
    auto application = NSObject::create();
    app->setSender(application);
    // Writes into the list the observers use; separate lists could not show that the handler comes
    // first each time.
    app->setTransitionHandler([&](ApplicationState::Transition transition) {
        heard.push_back(std::string("delegate ") + ApplicationState::notificationName(transition));
    });
    NSObjectPtr sender;
    // The address of the local variable serves as the observer key, so removing it leaves the
    // fixture's own observers alone.
    NSNotificationCenter::defaultCenter()->addObserver(
        &sender, UIApplicationDidEnterBackgroundNotification,
        [&](const auto& notification) { sender = notification->object(); });

    app->becomeActive();
    app->enterBackground();
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "delegate UIApplicationDidBecomeActiveNotification",
                         "UIApplicationDidBecomeActiveNotification@active",
                         "delegate UIApplicationWillResignActiveNotification",
                         "UIApplicationWillResignActiveNotification@active",
                         "delegate UIApplicationDidEnterBackgroundNotification",
                         "UIApplicationDidEnterBackgroundNotification@background",
                     }));
    EXPECT_EQ(sender, application);
    // The block writes to a local variable, so it has to be removed before the test returns.
    NSNotificationCenter::defaultCenter()->removeObserver(&sender);
}

}  // namespace
