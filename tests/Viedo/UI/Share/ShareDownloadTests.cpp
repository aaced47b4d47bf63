// The share panel's download choice: the sign-in and repeat checks, the
// daily allowance's answers, and the task it starts.
#include <gtest/gtest.h>

#include "App/ViedoRegistration.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "NSNotificationCenter.h"
#include "RequestStubs.h"
#include "ToastHUD.h"
#include "UI/Share/WWWDownloadManager.h"
#include "UI/Share/ZUVShareView.h"
#include "UIKitTest.h"
#include "UILabel.h"

namespace {

// Every test gets a video with a file and a cover on the stubbed media address. What the allowance
// service answers is left to each test, through `allowance` or a stub of its own.
class ShareDownloadTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        registerViedoClasses();
        registerResultTransforms();
        stubs = RequestStubs::shared();
        // The video's file answers long after the test ends.
        StubbedReply slow = StubbedReply::bytes("", "video/mp4");
        // The delay keeps a started task in its downloading state while the test looks at it.
        slow.delay = 3600;
        stubs->stub(RequestStubs::urlStartsWith("http://127.0.0.1:9/media/"), slow);
        stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json({{"errcode", 0}}));
        video = ZUVViedoInfo::create();
        video->vid = 3001;
        video->mp4Url = "http://127.0.0.1:9/media/3001.mp4";
        video->imgUrl = "http://127.0.0.1:9/media/3001.jpg";
        video->des = "猫";
        NSNotificationCenter::defaultCenter()->addObserver(this, ZUVShareView::kDidStartDownloadNotification,
                                                           [this](const auto&) {
                                                               ++started;
                                                               // The task count is taken inside the handler, at the
                                                               // moment of the notification. Read after the run, it
                                                               // could not show which came first, the notification
                                                               // or the task.
                                                               tasksWhenStarted = WWWDownloadManager::sharedManager()
                                                                                      ->allTasks()
                                                                                      .size();
                                                           });
    }
    void TearDown() override {
        // The handler captures the fixture and must not outlive it.
        NSNotificationCenter::defaultCenter()->removeObserver(this);
        UIKitTest::TearDown();
    }

    // The daily maximum is fixed at 5, the number that turns up in the refusal toast; only what is
    // left of it varies.
    void allowance(int64_t available) {
        stubs->stub(RequestStubs::pathIs("/qvapi/GetDownCountAvailable"),
                    StubbedReply::json({{"errcode", 0}, {"data", {{"cntMax", 5}, {"cntAvailable", available}}}}));
    }
    static void signIn() {
        ZUVLoginToken::setLoginToken("token-1", 7);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    }
    static std::string toast() { return ToastHUD::isVisible() ? ToastHUD::sharedHUD()->statusLabel()->text() : ""; }
    std::size_t allowanceRequests() const {
        std::size_t count = 0;
        // The comparison counts as 1 or 0, so the sum is the number of matching requests.
        for (const auto& request : stubs->requests()) count += request.url.path() == "/qvapi/GetDownCountAvailable";
        return count;
    }

    std::shared_ptr<RequestStubs> stubs;
    std::shared_ptr<ZUVViedoInfo> video;
    int started = 0;
    std::size_t tasksWhenStarted = 0;
};

TEST_F(ShareDownloadTest, WithAllowanceLeftTheTaskStartsWithTheVideosUserInfo) {
    signIn();
    allowance(3);
    ZUVShareView::shareInfo(video, ZUVShareTypeDownload);
    runUntilIdle();
    // This check gives the next one its meaning: `tasksWhenStarted` is also 0 when the handler
    // never ran.
    EXPECT_EQ(started, 1);
    EXPECT_EQ(tasksWhenStarted, 0u) << "told before the task exists";
    auto manager = WWWDownloadManager::sharedManager();
    ASSERT_EQ(manager->allTasks().size(), 1u);
    auto task = manager->allTasks()[0];
    EXPECT_EQ(task->identifier, "3001");
    EXPECT_EQ(task->urlString, video->mp4Url);
    EXPECT_EQ(task->userInfo, (Json{{"imgUrl", video->imgUrl}, {"mp4Url", video->mp4Url}, {"vid", 3001}, {"des", "猫"}}));
    EXPECT_EQ(task->downloadState(), WWWDownloadStateDownloading);
    EXPECT_TRUE(manager->downloadEnabled);

    // A second choice of the same video is refused before any request.
    ZUVShareView::shareInfo(video, ZUVShareTypeDownload);
    runUntilIdle();
    EXPECT_EQ(toast(), ZUVShareView::kRepeatDownloadText);
    // The count still stands at the first choice's one request, so the repeat was recognised from
    // the existing task without asking the service.
    EXPECT_EQ(allowanceRequests(), 1u);
}

TEST_F(ShareDownloadTest, NoAllowanceOrNoAnswerStartsNothing) {
    signIn();
    allowance(0);
    ZUVShareView::shareInfo(video, ZUVShareTypeDownload);
    runUntilIdle();
    // The number in the text is the reply's `cntMax`, not the count left, which is 0.
    EXPECT_EQ(toast(), "每天最多下载5个视频");
    stubs->stub(RequestStubs::pathIs("/qvapi/GetDownCountAvailable"), StubbedReply::failure(URLErrorKind::TimedOut));
    // The same video can be chosen again and again in this test without the repeat toast, because
    // no earlier attempt left a task behind.
    ZUVShareView::shareInfo(video, ZUVShareTypeDownload);
    runUntilIdle();
    EXPECT_EQ(toast(), ZUVShareView::kNetworkErrorText);
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(WWWDownloadManager::sharedManager()->allTasks().empty());

    // A reply whose count is no number tells nothing: no task.
    for (const Json& data : {Json::array({{{"cntAvailable", 3}}}), Json{{"cntMax", 5}, {"cntAvailable", "3"}},
                             Json{{"cntMax", 5}}, Json("3")}) {
        // The four shapes are an array instead of an object, a count given as a string, no count
        // at all, and a bare string. A string "3" is not converted to a number; all four end in
        // the network error toast.
        stubs->stub(RequestStubs::pathIs("/qvapi/GetDownCountAvailable"),
                    StubbedReply::json({{"errcode", 0}, {"data", data}}));
        ZUVShareView::shareInfo(video, ZUVShareTypeDownload);
        runUntilIdle();
        EXPECT_EQ(toast(), ZUVShareView::kNetworkErrorText) << data;
    }
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(WWWDownloadManager::sharedManager()->allTasks().empty());

    // Signed out: no request at all.
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    // Only the login state has changed; the token set by `signIn` is not cleared here.
    ZUVShareView::shareInfo(video, ZUVShareTypeDownload);
    runUntilIdle();
    // One request for the used-up allowance, one for the timeout and four for the malformed
    // replies make 6. The signed-out choice adds none.
    EXPECT_EQ(allowanceRequests(), 6u);
}

}  // namespace
