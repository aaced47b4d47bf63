#pragma once
// The fixture of the play screen's tests: the app's window and navigation
// controller, Wi-Fi, covers and videos that are not there, no ads, and the
// screen opened from a list with its video's reply answered after a delay.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../../App/RouterTestFixture.h"
#include "ButtonTitled.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "NSIndexPath.h"
#include "NSNotificationCenter.h"
#include "PlayScreenReply.h"
#include "Reachability.h"
#include "UIButton.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Player/ZUVPlayerConfig.h"
#include "UI/Player/ZUVPlayerView.h"

class PlayScreenTest : public RouterTestFixture {
protected:
    static constexpr double kReplyDelay = 1;

    void SetUp() override {
        RouterTestFixture::SetUp();
        Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWiFi);
        // Covers, avatars and the videos themselves are not there.
        stubs->stub(RequestStubs::urlStartsWith("http://127.0.0.1:9/"),
                    StubbedReply::failure(URLErrorKind::CannotConnectToHost));
        stubs->stub(RequestStubs::pathIs("/qvapi/GetAdInfoForVideo"),
                    StubbedReply::json({{"errcode", 0}, {"data", Json::array()}}));
        // The gift panel of a tip asks for the gifts.
        stubs->stub(RequestStubs::pathIs("/qvapi/GetGiftList"),
                    StubbedReply::json({{"errcode", 0}, {"data", {{"giftList", Json::array()}}}}));
        NSNotificationCenter::defaultCenter()->addObserver(this, KeyNotification_PlayStop_ZUVPlayerConfig,
                                                           [this](const auto&) { ++playerStops; });
    }

    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(this);
        if (SingletonRegistry::exists<ZUVPlayerView>()) ZUVPlayerView::sharedPlayerView()->stop();
        RouterTestFixture::TearDown();
    }

    // The next "GetVideoInfoWithFirstPage" answers this after kReplyDelay.
    void answerVideo(const Json& reply) {
        StubbedReply stubbed = StubbedReply::json(reply);
        stubbed.delay = kReplyDelay;
        stubs->stub(RequestStubs::pathIs("/qvapi/GetVideoInfoWithFirstPage"), stubbed);
    }

    // A screen for a record holding the id and the size only, pushed from the list.
    std::shared_ptr<ZUVPlayController> openFromList(int64_t vid = 3001) {
        auto video = ZUVViedoInfo::create();
        video->vid = vid;
        video->width = 640;
        video->height = 360;
        video->mp4Url = "http://127.0.0.1:9/media/" + std::to_string(vid) + ".mp4";
        auto play = ZUVPlayController::create();
        play->setInfoViedo(video);
        play->route = "A01";
        navigation->pushViewController(play, true);
        advance(0.5);
        return play;
    }

    int64_t sections(const std::shared_ptr<ZUVPlayController>& play) {
        return play->numberOfSectionsInTableView(play->tableView());
    }
    int64_t rows(const std::shared_ptr<ZUVPlayController>& play, int64_t section) {
        return play->numberOfRowsInSection(play->tableView(), section);
    }
    template <class Cell>
    std::shared_ptr<Cell> cellAt(const std::shared_ptr<ZUVPlayController>& play, int64_t section, int64_t row) {
        return std::dynamic_pointer_cast<Cell>(
            play->cellForRowAtIndexPath(play->tableView(), NSIndexPath::indexPathForRow(row, section)));
    }

    // The newest view of that class straight in the window.
    template <class View>
    std::shared_ptr<View> shownInWindow() const {
        std::shared_ptr<View> newest;
        for (const auto& view : window->subviews())
            if (auto found = std::dynamic_pointer_cast<View>(view)) newest = found;
        return newest;
    }

    // Taps the button titled `title` under `root`; false when there is none.
    bool tapTitled(const UIViewPtr& root, const std::string& title) {
        auto button = buttonTitled(root, title);
        if (!button) return false;
        button->sendActionsForControlEvents(UIControlEventTouchUpInside);
        runUntilIdle();
        return true;
    }

    // Signs `uid` in with a stored token, so the data centre's login id is it.
    void signInAccount(int64_t uid) {
        signIn(uid);
        ZUVLoginToken::setLoginToken("tok-" + std::to_string(uid), uid);
    }

    // A loaded screen for the full reply.
    std::shared_ptr<ZUVPlayController> openLoaded(const PlayScreenReply& reply = PlayScreenReply()) {
        answerVideo(reply.json());
        auto play = openFromList(reply.vid);
        advance(kReplyDelay + ZUVPlayController::kHeaderLayoutDelay);
        window->layoutIfNeeded();
        return play;
    }

    int playerStops = 0;
};
