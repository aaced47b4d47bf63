// The share panel's choices for a video: the signed share link, the shares
// handed to the social library with their parameters and outcomes, copy
// link, block, and the refusals that come first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "ControllerLog.h"
#include "Common/Alert/ZUVAlert.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVNetUrlConfig.h"
#include "DeviceFacts.h"
#include "NSBundle.h"
#include "NSNotificationCenter.h"
#include "Reachability.h"
#include "RequestStubs.h"
#include "SocialPlatform.h"
#include "TestPictures.h"
#include "ToastHUD.h"
#include "UI/Share/ZUVShareView.h"
#include "UIKitTest.h"
#include "UILabel.h"
#include "UIPasteboard.h"
#include "UIViewController.h"
#include "UIWindow.h"
#include "UTF16.h"

namespace {

constexpr const char* kTestSalt = "QvTest123";
constexpr const char* kCover = "http://127.0.0.1:9/media/123.jpg";

// Each test starts from the same state: a window on screen, both partner apps installed, a cover
// that cannot be fetched, and a statistics service that accepts reports. A test then changes only
// what it is about. A stub set later for the same address takes over from the one set here, which
// is how the picture test replaces the failing cover.
class ShareActionsTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        registerViedoClasses();
        registerResultTransforms();
        window = showInKeyWindow(UIViewController::create());
        setSetting("requestSignSalt", kTestSalt);
        NSBundle::mainBundle()->setInfoValue("CFBundleShortVersionString", "2.1.0");
        stubs = RequestStubs::shared();
        // With the cover failing by default, a share falls back to the cover's address in place of
        // a picture. The tests that expect `urlText` to be `kCover` rest on this.
        stubs->stub(RequestStubs::urlStartsWith(kCover), StubbedReply::failure(URLErrorKind::CannotConnectToHost));
        statistics(StubbedReply::json({{"errcode", 0}}));
        social = SocialPlatform::shared();
        social->setWXAppInstalled(true);
        social->setQQInstalled(true);
        video = ZUVViedoInfo::create();
        video->vid = 123;
        video->imgUrl = kCover;
        // The escape holds the two UTF-16 halves of one character in hex: d83d and dde00's tail
        // de00 combine as 0x10000 + (0x3d << 10) + 0x200 = U+1F600, which the expected texts below
        // spell out.
        video->des = "好猫[/d83dde00/]";
        video->userNick = "小明";
        NSNotificationCenter::defaultCenter()->addObserver(
            this, ZUVShareView::kShareVideoSuccessNotification,
            [this](const std::shared_ptr<NSNotification>& note) { told.push_back(note->userInfo().at("vid").json()); });
        NSNotificationCenter::defaultCenter()->addObserver(this, ZUVShareView::kAddBlackNotification,
                                                           [this](const auto&) { ++blocked; });
    }
    void TearDown() override {
        // Both observers capture the fixture, so they must be gone before it is destroyed. One
        // call removes the two, since both were added under `this`.
        NSNotificationCenter::defaultCenter()->removeObserver(this);
        UIKitTest::TearDown();
    }

    void statistics(StubbedReply reply) { stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), std::move(reply)); }
    // An empty string stands for no visible toast, so a leftover label text in a hidden HUD cannot
    // satisfy a test.
    static std::string toast() { return ToastHUD::isVisible() ? ToastHUD::sharedHUD()->statusLabel()->text() : ""; }
    // The values ("v") of the share events that were sent, in order.
    std::vector<std::string> shareEvents() const {
        // An event sent without a "v" still gets an entry, an empty one, so the list's length is
        // the number of share events.
        std::vector<std::string> values;
        for (const auto& request : stubs->requests()) {
            if (request.url.path() != "/qvapi/Statistics") continue;
            // The added ampersands let the first and last parameters match by whole name like
            // those in between. If the query were "e=9&v=1", it becomes "&e=9&v=1&": "&v=" is
            // found at 4, the value starts at 7 and the next ampersand is at 8, which gives "1".
            const std::string query = "&" + request.url.query() + "&";
            if (query.find(std::string("&e=") + ZUVShareView::kShareEvent + "&") == std::string::npos) continue;
            const auto at = query.find("&v=");
            values.push_back(at == std::string::npos ? "" : query.substr(at + 3, query.find('&', at + 3) - at - 3));
        }
        return values;
    }
    std::string base() const { return ZUVNetUrlConfig::addressServer(); }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<RequestStubs> stubs;
    std::shared_ptr<SocialPlatform> social;
    std::shared_ptr<ZUVViedoInfo> video;
    // Holds the vid of each success notification in order of arrival, so a test can check both
    // when and how often success was told.
    std::vector<Json> told;
    int blocked = 0;
};

TEST_F(ShareActionsTest, TheLinkIsSignedOverThePathAndQueryWithTheConstant) {
    const std::string query = "/sharepage/share.html?vid=123&cid=0&ver=2.1.0";
    EXPECT_EQ(ZUVShareView::urlShareForInfo(*video), base() + query + "&sum=aa8031e049495f4de694c75f7f8f82b7");
    // The idiom changes cid from 0 to 2. As cid is part of the signed query, the checksum changes
    // with it.
    DeviceFacts::shared()->setIdiom(DeviceFacts::IdiomPad);
    EXPECT_EQ(ZUVShareView::urlShareForInfo(*video),
              base() + "/sharepage/share.html?vid=123&cid=2&ver=2.1.0&sum=72564338d19e4df3e23c7cf7afa8d92a");
    // The expected query below has cid=0, so the phone idiom must be back before the loop.
    DeviceFacts::shared()->setIdiom(DeviceFacts::IdiomPhone);

    // The base follows the share domain switch; the checksum does not.
    const std::vector<std::pair<Json, std::string>> domains = {
        {"http://s.quavel.test", "http://s.quavel.test"},
        {"https://s.quavel.test", "https://s.quavel.test"},
        {"s.quavel.test", "http://s.quavel.test"},
        {nullptr, base()},
    };
    auto manager = ZUVDataManager::sharedDataManager();
    for (const auto& [domain, expected] : domains) {
        manager->setVersionInfo({{"fenxiangDomain", domain}});
        EXPECT_EQ(ZUVShareView::urlShareForInfo(*video), expected + query + "&sum=aa8031e049495f4de694c75f7f8f82b7")
            << domain;
    }
}

TEST_F(ShareActionsTest, EachTargetGetsItsPlatformKindAndTextsAndTheCoverUrlWhenThereIsNoPicture) {
    const std::string link = ZUVShareView::urlShareForInfo(*video);
    const std::string title = "【Quavel】好猫\U0001F600";
    const std::string text = "分享自 @“小明”的Quavel，走过路过不要错过啊！";
    struct Case {
        ZUVShareType type;
        int64_t platform;
        int64_t kind;
        std::string name;
    };
    for (const Case& c : {Case{ZUVShareTypeMoments, 23, 6, "朋友圈"}, Case{ZUVShareTypeWeChat, 22, 6, "微信"},
                          Case{ZUVShareTypeQQ, 24, 3, "QQ"}, Case{ZUVShareTypeQzone, 6, 3, "QQ空间"},
                          Case{ZUVShareTypeWeibo, 1, 2, "微博"}}) {
        SCOPED_TRACE(c.name);
        // The recorded shares pile up over the loop, so each round compares with the count before
        // it: one choice must add exactly one share.
        const std::size_t before = social->shares().size();
        ZUVShareView::shareInfo(video, c.type);
        runUntilIdle();
        // This is a copy of the list, and `sent` refers into it, so it has to outlive the checks
        // below.
        const auto shares = social->shares();
        ASSERT_EQ(shares.size(), before + 1);
        const SocialShareParameters& sent = shares.back().parameters;
        EXPECT_EQ(shares.back().platform, c.platform);
        EXPECT_EQ(sent.contentType, c.kind);
        EXPECT_EQ(ZUVShareView::getSharePlatform(c.platform), c.name);
        // Weibo takes a single text with the description and the link inside it, leaves title and
        // url empty, and carries the cover as `image`. The other four targets get the link in
        // `url` and the cover as `thumbnail`.
        if (c.type == ZUVShareTypeWeibo) {
            EXPECT_EQ(sent.text, "分享自@“小明”的Quavel，“好猫\U0001F600”，走过路过不要错过啊!#看Quavel，每天一笑# " + link);
            EXPECT_EQ(sent.title, "");
            EXPECT_EQ(sent.url, "");
            EXPECT_EQ(sent.image.urlText, kCover);
            EXPECT_TRUE(sent.throughClient);
        } else {
            EXPECT_EQ(sent.text, text);
            EXPECT_EQ(sent.title, title);
            EXPECT_EQ(sent.url, link);
            EXPECT_EQ(sent.thumbnail.urlText, kCover);
            EXPECT_FALSE(sent.thumbnail.image);
        }
        EXPECT_EQ(toast(), ZUVShareView::kShareSucceededText);
        ASSERT_FALSE(shareEvents().empty());
        // The reported value equals the state handed to a completion: "1" for success here, "2"
        // for failure in the test further down.
        EXPECT_EQ(shareEvents().back(), "1");
    }
    // A platform number that no target uses gives an empty name.
    EXPECT_EQ(ZUVShareView::getSharePlatform(5), "");
}

TEST_F(ShareActionsTest, AFetchedCoverGoesAsA200PointThumbnail) {
    // The source is wider than it is tall, so the square result below cannot come from plain
    // scaling, which would turn 640 x 360 into 200 x 112.5.
    auto picture = UIImage::imageWithCGImage(
        TestPictures::centreSquarePicture(640, 360, {255, 0, 0, 255}, {0, 0, 255, 255}));
    const auto png = UIImagePNGRepresentation(picture);
    stubs->stub(RequestStubs::urlStartsWith(kCover), StubbedReply::bytes(std::string(png.begin(), png.end()), "image/png"));
    ZUVShareView::shareInfo(video, ZUVShareTypeWeChat);
    runUntilIdle();
    const auto shares = social->shares();
    ASSERT_EQ(shares.size(), 1u);
    auto thumbnail = std::dynamic_pointer_cast<UIImage>(shares[0].parameters.thumbnail.image);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->size(), CGSizeMake(200, 200));
    // A share carries either the picture or its address: once the image is there, the address
    // stays empty.
    EXPECT_EQ(shares[0].parameters.thumbnail.urlText, "");
}

TEST_F(ShareActionsTest, SuccessIsToldAfterItsReportAndFailureIsReportedWithoutTelling) {
    StubbedReply slow = StubbedReply::failure(URLErrorKind::TimedOut);  // the report fails, late
    slow.delay = 2;
    statistics(slow);
    std::vector<int64_t> states;
    // The state and the toast come as soon as the social library answers, while the notification
    // waits for the statistics report. At 0.5 seconds the first two are there and `told` is still
    // empty; at 2.5 seconds the report has failed and the vid is told all the same.
    ZUVShareView::shareInfoCompletion(video, ZUVShareTypeWeChat,
                                      [&](int64_t state, const Json&, const auto&, const auto&) {
                                          states.push_back(state);
                                      });
    advance(0.5);
    EXPECT_EQ(states, std::vector<int64_t>{1});
    EXPECT_EQ(toast(), ZUVShareView::kShareSucceededText);
    EXPECT_TRUE(told.empty()) << "not before the report has ended";
    advance(2);
    EXPECT_EQ(told, std::vector<Json>{Json(123)});

    // A prompt reply replaces the slow one, so the failed share's report ends without a further
    // wait.
    statistics(StubbedReply::json({{"errcode", 0}}));
    social->setShareAnswer(SocialSharePlatformQQFriend, {SocialPlatform::ShareAnswer::Failed, "refused"});
    ZUVShareView::shareInfoCompletion(video, ZUVShareTypeQQ, [&](int64_t state, const Json&, const auto&, const auto&) {
        states.push_back(state);
    });
    runUntilIdle();
    // `states` is kept from the first share, so exactly one new entry, 2, belongs to the refused
    // one.
    EXPECT_EQ(states, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(toast(), ZUVShareView::kShareFailedText);
    // The single entry is the one from the earlier success; a failed share adds none.
    EXPECT_EQ(told.size(), 1u);
    ASSERT_FALSE(shareEvents().empty());
    EXPECT_EQ(shareEvents().back(), "2");
}

TEST_F(ShareActionsTest, RefusalsComeInOrderAndLeaveNothingBehind) {
    // A missing partner app is said first, even for a paid video.
    video->price = -5;
    // With both apps missing and a price set, the order of checks shows in the toast. The WeChat
    // and QQ targets stop at the missing app, while Weibo and copy link need neither app and so
    // get as far as the price.
    social->setWXAppInstalled(false);
    social->setQQInstalled(false);
    struct Case {
        ZUVShareType type;
        std::string toast;
    };
    for (const Case& c : {Case{ZUVShareTypeMoments, ZUVShareView::kNoWeChatText},
                          Case{ZUVShareTypeWeChat, ZUVShareView::kNoWeChatText},
                          Case{ZUVShareTypeQQ, ZUVShareView::kNoQQText}, Case{ZUVShareTypeQzone, ZUVShareView::kNoQQText},
                          Case{ZUVShareTypeWeibo, ZUVShareView::kPaidShareText},
                          Case{ZUVShareTypeCopyLink, ZUVShareView::kPaidShareText}}) {
        ZUVShareView::shareInfo(video, c.type);
        runUntilIdle();
        EXPECT_EQ(toast(), c.toast) << c.type;
    }
    EXPECT_TRUE(social->shares().empty());

    // No network: one toast before anything else.
    Reachability::sharedReachability()->setStatus(ReachabilityStatusNotReachable);
    // The video is still paid and the apps are still missing, yet the network toast is the one
    // shown.
    ZUVShareView::shareInfo(video, ZUVShareTypeBlock);
    runUntilIdle();
    EXPECT_EQ(toast(), ZUVShareView::kNoNetworkText);
    Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWiFi);

    // Something that is no video reports failure once and shows nothing.
    std::vector<int64_t> states;
    ZUVShareView::shareInfoCompletion(ZUVAlert::create("", "", {}, {}), ZUVShareTypeWeibo,
                                      [&](int64_t state, const Json&, const auto&, const auto&) {
                                          states.push_back(state);
                                      });
    // Neither a video nor a completion is given here, and the call must simply return. The one
    // state expected below therefore comes from the alert passed as a video.
    ZUVShareView::shareInfoCompletion(nullptr, ZUVShareTypeReport, nullptr);
    runUntilIdle();
    EXPECT_EQ(states, std::vector<int64_t>{2});
    EXPECT_TRUE(social->shares().empty());
}

TEST_F(ShareActionsTest, CopyLinkPutsTheLinkOnThePasteboardAndBlockAsksFirst) {
    // The checks follow without running the loop, so the pasteboard and the toast must be set
    // before the call returns.
    ZUVShareView::shareInfo(video, ZUVShareTypeCopyLink);
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), ZUVShareView::urlShareForInfo(*video));
    EXPECT_EQ(toast(), ZUVShareView::kCopiedText);

    ZUVShareView::shareInfo(video, ZUVShareTypeBlock);
    auto alert = std::dynamic_pointer_cast<ZUVAlert>(window->subviews().back());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), ZUVShareView::kBlockMessage);
    // The alert is left unanswered: until the user confirms, no notification goes out and the
    // video is not blacklisted.
    EXPECT_EQ(blocked, 0);
    EXPECT_FALSE(ZUVDataManager::sharedDataManager()->isVideoInBlackList(123));
}

TEST_F(ShareActionsTest, AHugeDescriptionWithBrokenEscapesSharesACutTitle) {
    // Three broken escapes in a row: half a surrogate pair, digits that are not hex, and a full
    // pair that lacks its closing "/]". About a million further characters then force the cut.
    video->des = "[/d83d/][/zzzz/][/d83dde00" + std::string(1 << 20, 'x');
    ZUVShareView::shareInfo(video, ZUVShareTypeWeChat);
    runUntilIdle();
    const auto shares = social->shares();
    ASSERT_EQ(shares.size(), 1u);
    const std::string title = shares[0].parameters.title;
    // The lone half of a pair is no character; the rest stays as written.
    EXPECT_TRUE(title.starts_with("【Quavel】\uFFFD[/zzzz/][/d83dde00xxx")) << title.substr(0, 40);
    // The limit counts UTF-16 units of the description after decoding, with the prefix on top: 8 +
    // 512 = 520. The 512 are 1 for the replacement character, 8 and 10 for the two escapes kept as
    // written, and 493 for the x's.
    EXPECT_EQ(UTF16::length(title), UTF16::length("【Quavel】") + 512);
}

}  // namespace
