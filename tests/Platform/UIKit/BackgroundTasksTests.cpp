#include <vector>

#include "UIApplication.h"
#include "UIKitTest.h"

namespace {

using BackgroundTasksTest = UIKitTest;

TEST_F(BackgroundTasksTest, TasksStayOpenUntilEndedAndExpireOnlyWhenAsked) {
    auto application = UIApplication::sharedApplication();
    std::vector<int> expired;
    UIBackgroundTaskIdentifier first = UIBackgroundTaskInvalid;
    first = application->beginBackgroundTaskWithExpirationHandler([&] {
        expired.push_back(1);
        application->endBackgroundTask(first);
    });
    UIBackgroundTaskIdentifier second =
        application->beginBackgroundTaskWithExpirationHandler([&] { expired.push_back(2); });
    UIBackgroundTaskIdentifier third = application->beginBackgroundTaskWithExpirationHandler(nullptr);
    EXPECT_NE(first, UIBackgroundTaskInvalid);
    EXPECT_NE(first, second);

    advance(600);  // time alone expires nothing
    EXPECT_TRUE(expired.empty());
    application->endBackgroundTask(third);
    application->endBackgroundTask(UIBackgroundTaskInvalid);  // nothing to end
    EXPECT_EQ(application->backgroundTasks().open(), (std::vector<UIBackgroundTaskIdentifier>{first, second}));

    application->backgroundTasks().expireAll();
    EXPECT_EQ(expired, (std::vector<int>{1, 2}));
    // The first handler ended its task; the second did not.
    EXPECT_EQ(application->backgroundTasks().open(), std::vector<UIBackgroundTaskIdentifier>{second});
}

}  // namespace
