#pragma once
// The fixture of the feed row's tests: the API client's fixture with the
// API server on a real loopback server (the row's requests go over the
// wire), a key window for toasts and pops, a signed-in viewer, and a row
// 375 points wide holding a fresh video record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../DataCenter/ZUVStatisticData/StatisticTest.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "LoopbackServer.h"
#include "NSNotificationCenter.h"
#include "ToastHUD.h"
#include "UI/Feed/ZUVFollowViedoCell.h"
#include "UIWindow.h"

class FeedRowTest : public StatisticTest {
public:
    static constexpr int64_t kViewer = 501;
    static constexpr int64_t kUploader = 777;
    static constexpr int64_t kVid = 4242;
    static constexpr const char* kToken = "tok-501";
    static constexpr const char* kDone = R"({"errcode":0})";
    static constexpr const char* kRefused = R"({"errcode":-1,"errmsg":"refused"})";

protected:
    void SetUp() override {
        StatisticTest::SetUp();
        setSetting(SettingsKey::apiBaseProduction, server.url("/qvapi"));
        server.replyJson("GET", "/qvapi/Statistics", kDone);
        ZUVLoginToken::setLoginToken(kToken, kViewer);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        auto myself = ZUVPersonInfo::create();
        myself->uid = kViewer;
        ZUVPersonInfo::setMyself(myself);
        window = UIWindow::create(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        video = makeVideo(kVid);
        row = ZUVBaseCell::cellFromTableView<ZUVFollowViedoCell>(nullptr);
        row->setFrame(CGRectMake(0, 0, 375, 700));
        window->addSubview(row);
        row->setItem(video);
    }

    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(this);
        if (row) row->removeFromSuperview();
        row.reset();
        window.reset();
        server.stop();
        StatisticTest::TearDown();
    }

    static std::shared_ptr<ZUVViedoInfo> makeVideo(int64_t vid) {
        auto made = ZUVViedoInfo::create();
        made->vid = vid;
        made->uid = kUploader;
        made->userNick = "阿星";
        made->width = 16;
        made->height = 9;
        return made;
    }

    // The key answered with `json` (errcode 0: done).
    void answer(const std::string& key, const char* json) { server.replyJson("GET", "/qvapi/" + key, json); }
    // The key's connection breaks before its reply is through.
    void breakConnection(const std::string& key) {
        LoopbackServer::Reply cut;
        cut.body = kDone;
        cut.cutAfter = 0;
        server.reply("GET", "/qvapi/" + key, cut);
    }

    // The requests to a key that reached the server.
    std::vector<LoopbackServer::RecordedRequest> sentTo(const std::string& key) const {
        std::vector<LoopbackServer::RecordedRequest> found;
        for (const auto& request : server.requests())
            if (request.path == "/qvapi/" + key) found.push_back(request);
        return found;
    }

    static std::string toast() { return ToastHUD::isVisible() ? ToastHUD::sharedHUD()->statusLabel()->text() : ""; }
    // Lets the toast of an earlier step go.
    void clearToast() {
        advance(3);
        ASSERT_EQ(toast(), "");
    }

    LoopbackServer server;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUVViedoInfo> video;
    std::shared_ptr<ZUVFollowViedoCell> row;
};
