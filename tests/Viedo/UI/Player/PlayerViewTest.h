#pragma once
// The fixture of the shared player's tests: sample clips served by a
// loopback server, a key window whose root screen hosts the player the way
// every host installs it, Wi-Fi, and readers of the alerts on screen.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AVAudioSession.h"
#include "ButtonTitled.h"
#include "CMMotionManager.h"
#include "Finger.h"
#include "LoopbackServer.h"
#include "NSURL.h"
#include "Reachability.h"
#include "SampleMedia.h"
#include "TestFiles.h"
#include "UIApplication.h"
#include "UIApplicationDelegate.h"
#include "UIButton.h"
#include "UIKitTest.h"
#include "UIWindow.h"
#include "Common/Alert/ZUVAlert.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "PlayerNotificationLog.h"
#include "UI/Player/ZUVPlayerView.h"

class PlayerViewTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWiFi);
        Reachability::sharedReachability()->setCellularGeneration(ReachabilityCellular4G);
        CMMotionManager::setDeviceGravity({0, -1, 0});
        host = UIViewController::create();
        window = UIWindow::create();
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        hostView = UIView::create(CGRectMake(0, 64, 375, 211));
        host->view()->addSubview(hostView);
        player = ZUVPlayerView::sharedPlayerView();
        log = std::make_unique<PlayerNotificationLog>();
    }
    void TearDown() override {
        log.reset();
        player->stop();
        player = nullptr;
        runUntilIdle();
        CMMotionManager::setDeviceGravity({0, -1, 0});
        UIKitTest::TearDown();
    }

    // A short clip: 3 s at 10 frames a second, sound included.
    static SampleMediaOptions clip(int width, int height, double seconds = 3) {
        SampleMediaOptions options;
        options.width = width;
        options.height = height;
        options.durationSeconds = seconds;
        options.framesPerSecond = 10;
        options.keyFrameIntervalSeconds = 1;
        return options;
    }
    static SampleMediaOptions portrait() { return clip(90, 160); }
    static SampleMediaOptions landscape() { return clip(160, 90); }

    // Serves the clip at `path` and answers its URL.
    NSURL serve(const SampleMediaOptions& options, const std::string& path = "/media/clip.mp4") {
        std::shared_ptr<NSError> error;
        std::string file = SampleMedia::cachedSample(mediaSamplesDir(), options, &error);
        EXPECT_FALSE(file.empty()) << (error ? error->localizedDescription() : "");
        return *NSURL::URLWithString(server.replyFile(path, file, "video/mp4"));
    }

    // A video record whose clip is served.
    std::shared_ptr<ZUVViedoInfo> video(int64_t vid = 7, bool loop = false) {
        auto info = ZUVViedoInfo::create();
        info->vid = vid;
        info->loop = loop;
        return info;
    }

    // The host's setters in the documented order; page play is the home
    // banner's mode (sound by the stored choice), anything else list play.
    void install(const std::optional<NSURL>& url, const std::shared_ptr<ZUVBaseModel>& info, bool pagePlay = false) {
        record = info;  // the player keeps it weakly, as hosts' lists hold their records
        CGRect frame = hostView->bounds();
        player->setTag(ZUVPlayerView::kHostTag);
        player->setFrame(frame);
        if (player->superview() != hostView) hostView->addSubview(player);
        player->imgUrlCover = "";
        player->setUrlViedo(url);
        player->ignoreTopHeight = 0;
        player->dependOldView = hostView;
        player->frameDepend = frame;
        player->setInfoPlay(info);
        player->setControllerPlay(host);
        player->sourceVideo = pagePlay ? ZUVPlaySourceBannerAutoplay : ZUVPlaySourceUser;
        player->setIsPagePlay(pagePlay);
        player->setIsCloseVolume(pagePlay);
        player->setVideoGravity(pagePlay ? AVLayerVideoGravityResizeAspectFill : AVLayerVideoGravityResizeAspect);
    }

    // Plays the clip from the start for a second: it loads, waits for its
    // short first buffer and plays once the buffer is likely to keep up.
    void playClip(const SampleMediaOptions& options, const std::shared_ptr<ZUVBaseModel>& info, bool pagePlay = false) {
        install(serve(options), info, pagePlay);
        runUntilIdle();
        advance(ZUVPlayerView::kBufferingRetrySeconds);
        ASSERT_EQ(player->state(), ZUVPlayerStatePlaying);
        ASSERT_EQ(player->player()->rate(), 1);
    }

    uint64_t hud() { return player->controlView()->typeHud(); }
    double position() const { return CMTimeGetSeconds(player->player()->currentTime()); }

    // The newest alert over the key window or inside the player's overlay.
    std::shared_ptr<ZUVAlert> shownAlert() const {
        std::shared_ptr<ZUVAlert> newest;
        for (const auto& parent : {UIViewPtr(window), UIViewPtr(player->controlView())})
            for (const auto& view : parent->subviews())
                if (auto alert = std::dynamic_pointer_cast<ZUVAlert>(view)) newest = alert;
        return newest;
    }
    // Taps the alert's button titled `title` and lets the alert go.
    void tapAlertButton(const std::string& title) {
        auto alert = shownAlert();
        ASSERT_TRUE(alert);
        advance(0.5);
        auto button = buttonTitled(alert, title);
        ASSERT_TRUE(button) << title;
        finger.tap(button);
        advance(0.5);
    }

    LoopbackServer server;
    std::shared_ptr<ZUVBaseModel> record;
    std::shared_ptr<UIViewController> host;
    std::shared_ptr<UIWindow> window;
    UIViewPtr hostView;
    std::shared_ptr<ZUVPlayerView> player;
    std::unique_ptr<PlayerNotificationLog> log;
    Finger finger;
};
