/*
 * Tests the live partner kit from sign-in through a room on screen to the exchange of gold coins.
 * The fixture sets the sign key and shows a navigation controller in the key window; tests sign a
 * user in or stay a guest, open rooms from JSON and tap their buttons. What a tap asks for ends up
 * in a recording host, which the kit holds weakly, so a test has to keep its own pointer. Pushes
 * and exchange answers need the clock moved on, and video is served by a loopback server.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "ButtonTitled.h"
#include "ControllerLog.h"
#include "Finger.h"
#include "LivePartnerKit.h"
#include "LivePartnerRoomController.h"
#include "LivePartnerSettings.h"
#include "LoopbackServer.h"
#include "SampleMedia.h"
#include "TestFiles.h"
#include "UIKitTest.h"
#include "UINavigationController.h"
#include "UIWindow.h"

namespace {

constexpr const char* kSignKey = "test-live-partner-key";

// Notes what it is asked and agrees to each follow. The rooms and navigation controllers are held
// strongly, so they live at least as long as the host.
class RecordingHost : public LivePartnerHost {
public:
    void yx_liveKitGoRechargeByThirdPartyCoinAtNav(const std::shared_ptr<UINavigationController>& navigation) override {
        rechargeNavigations.push_back(navigation);
    }
    bool yx_isFollowInLiveRoomVC(const std::shared_ptr<UIViewController>& room, const std::string& memberID) override {
        followRooms.push_back(room);
        followMembers.push_back(memberID);
        return true;
    }

    std::vector<std::shared_ptr<UINavigationController>> rechargeNavigations;
    std::vector<std::shared_ptr<UIViewController>> followRooms;
    std::vector<std::string> followMembers;
};

class LivePartnerKitTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        // Set before a test signs anyone in: signedUser signs with the same key by default, and
        // the two have to match.
        setSetting(SettingsKey::livePartnerSignKey, kSignKey);
        kit = LivePartnerKit::shared();
        navigation = UINavigationController::createWithRootViewController(UIViewController::create());
        window = showInKeyWindow(navigation);
    }

    // The sign is worked out last, from fields already filled in; a field changed afterwards no
    // longer fits it.
    static LivePartnerUser signedUser(const std::string& key = kSignKey) {
        LivePartnerUser user{"dev-live-20001", "http://127.0.0.1/a.jpg", "1", "", "小鹿", ""};
        user.sign = user.signWith(key);
        return user;
    }

    // The member id is a number here and reaches the host as the text "880001". Tests add or
    // replace single fields of the result.
    static Json room(const std::string& playurl, int64_t status = LivePartnerRoom::kOnAir) {
        return {{"memberid", 880001}, {"nickname", "小鹿的直播间"}, {"online", 1268}, {"status", status},
                {"title", "晚间一起做手工"}, {"playurl", playurl}};
    }

    // Returns when the push is over, so the controller can be compared with the top of the stack
    // and its buttons can be tapped.
    std::shared_ptr<LivePartnerRoomController> open(const Json& liveData) {
        auto controller = kit->openRoom(liveData, navigation);
        advance(1);  // the push's animation
        runUntilIdle();
        return controller;
    }

    std::shared_ptr<LivePartnerKit> kit;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UIWindow> window;
};

TEST_F(LivePartnerKitTest, OnlyTheSignOfThePartnersKeySignsTheUserIn) {
    EXPECT_TRUE(kit->signIn(signedUser()));
    EXPECT_TRUE(kit->isSignedIn());
    EXPECT_EQ(kit->user()->nickname, "小鹿");

    LivePartnerUser altered = signedUser();
    altered.nickname = "别人";
    // Three ways to fail: signed with another key, changed after signing, and not signed at all.
    const std::vector<LivePartnerUser> refused = {signedUser("another-key"), altered,
                                                  LivePartnerUser{"x", "", "", "", "n", ""}};
    for (const auto& user : refused) {
        EXPECT_FALSE(kit->signIn(user)) << user.sign;
        EXPECT_FALSE(kit->isSignedIn()) << "a refused sign also ends the earlier sign-in";
        // Signs in again so that the next turn starts signed in; without this, the check that a
        // refusal ends the sign-in would pass by itself.
        kit->signIn(signedUser());
    }

    setSetting(SettingsKey::livePartnerSignKey, "");
    LivePartnerUser emptyKey = signedUser("");
    EXPECT_FALSE(kit->signIn(emptyKey)) << "without a key nothing is signed";
}

TEST_F(LivePartnerKitTest, FieldsCannotBeShiftedBetweenEachOtherUnderOneSign) {
    // Joined without a mark between fields, both users would read "abc" and share one sign, so a
    // sign for one would also fit the other.
    LivePartnerUser a{"ab", "c", "", "", "", ""};
    LivePartnerUser b{"a", "bc", "", "", "", ""};
    EXPECT_NE(a.signedText(), b.signedText());
    EXPECT_NE(a.signWith(kSignKey), b.signWith(kSignKey));
}

TEST_F(LivePartnerKitTest, AGuestRoomHasNeitherFollowNorGoldCoin) {
    auto host = std::make_shared<RecordingHost>();
    kit->setHost(host);
    auto controller = open(room("rtmp://example.invalid/live"));
    ASSERT_TRUE(controller);
    EXPECT_EQ(navigation->topViewController(), controller);
    EXPECT_TRUE(controller->isGuest());
    EXPECT_FALSE(controller->followButton());
    EXPECT_FALSE(controller->goldCoinButton());
    EXPECT_EQ(controller->nicknameLabel()->text(), "小鹿的直播间");
    EXPECT_EQ(controller->onlineLabel()->text(), "1268 在线");
    EXPECT_EQ(controller->badgeLabel()->text(), LivePartnerRoomController::kOnAirBadge);
    EXPECT_EQ(controller->stateLabel()->text(), LivePartnerRoomController::kEndedText) << "no http address plays";
    EXPECT_FALSE(controller->player());
    // A guest has no buttons to tap, so the handlers are called directly: they have to hold back
    // by themselves, even with a host set.
    controller->followTapped();
    controller->goldCoinTapped();
    EXPECT_TRUE(host->followMembers.empty());
    EXPECT_TRUE(host->rechargeNavigations.empty());
}

TEST_F(LivePartnerKitTest, ASignedRoomAsksTheHostAndNothingWithoutOne) {
    kit->signIn(signedUser());
    auto controller = open(room("", LivePartnerRoom::kReplay));
    ASSERT_TRUE(controller->followButton());
    ASSERT_TRUE(controller->goldCoinButton());
    EXPECT_EQ(controller->badgeLabel()->text(), LivePartnerRoomController::kReplayBadge);

    controller->followTapped();  // no host yet: nothing happens
    EXPECT_FALSE(controller->isFollowed());

    // The host is set after the room was opened, so the room has to look it up at the tap and not
    // keep what it found on opening.
    auto host = std::make_shared<RecordingHost>();
    kit->setHost(host);
    Finger().tap(buttonTitled(controller->view(), LivePartnerRoomController::kFollowTitle));
    EXPECT_EQ(host->followMembers, std::vector<std::string>{"880001"});
    EXPECT_EQ(host->followRooms.front(), controller);
    EXPECT_TRUE(controller->isFollowed());
    EXPECT_EQ(controller->followButton()->currentTitle(), LivePartnerRoomController::kFollowedTitle);

    Finger().tap(buttonTitled(controller->view(), LivePartnerRoomController::kGoldCoinTitle));
    ASSERT_EQ(host->rechargeNavigations.size(), 1u);
    EXPECT_EQ(host->rechargeNavigations.front(), navigation);

    // This pointer was the last strong one, so the host is destroyed here and the next tap has to
    // cope with none.
    host.reset();  // held weakly: a gone host is no host
    controller->goldCoinTapped();
    EXPECT_FALSE(kit->host());

    Finger().tap(buttonTitled(controller->view(), LivePartnerRoomController::kCloseTitle));
    advance(1);
    runUntilIdle();
    EXPECT_NE(navigation->topViewController(), controller);
}

TEST_F(LivePartnerKitTest, TheFollowButtonStartsFromTheRoomAndTheHostHasTheLastWord) {
    // "isfocus" as partners send it: a number, a flag or text.
    const std::vector<std::pair<Json, bool>> flags = {{1, true}, {true, true}, {"1", true}, {0, false},
                                                      {"0", false}, {nullptr, false}, {Json::array(), false}};
    kit->signIn(signedUser());
    // Each turn pushes one more room onto the same stack; what counts is the state the new one
    // opens with.
    for (const auto& [flag, followed] : flags) {
        Json liveData = room("", LivePartnerRoom::kReplay);
        liveData["isfocus"] = flag;
        auto controller = open(liveData);
        EXPECT_EQ(controller->isFollowed(), followed) << flag.dump();
        EXPECT_EQ(controller->followButton()->currentTitle(),
                  followed ? LivePartnerRoomController::kFollowedTitle : LivePartnerRoomController::kFollowTitle)
            << flag.dump();
    }
    Json followed = room("", LivePartnerRoom::kReplay);
    followed["isfocus"] = 1;
    kit->signOut();
    EXPECT_FALSE(open(followed)->isFollowed()) << "a guest follows nobody";

    // A host that settles the state while it is asked (say, it refused at
    // once) keeps it; one that settles later overrides the shown flip.
    class SettlingHost : public RecordingHost {
    public:
        bool yx_isFollowInLiveRoomVC(const std::shared_ptr<UIViewController>& room, const std::string& memberID) override {
            RecordingHost::yx_isFollowInLiveRoomVC(room, memberID);
            // The room already shows followed, so this sets true over true. Comparing the value
            // before and after the question would miss it; the room has to notice the call itself,
            // or its own flip would turn the state to unfollowed.
            if (settleAtOnce) std::static_pointer_cast<LivePartnerRoomController>(room)->setFollowed(true);
            return true;
        }
        bool settleAtOnce = true;
    };
    auto host = std::make_shared<SettlingHost>();
    kit->setHost(host);
    kit->signIn(signedUser());
    auto controller = open(followed);
    controller->followTapped();
    EXPECT_TRUE(controller->isFollowed()) << "settled as followed while asked";
    // From here the host only agrees. The tap flips followed to unfollowed, and the later
    // setFollowed(true) stands for an answer that comes in afterwards.
    host->settleAtOnce = false;
    controller->followTapped();
    EXPECT_FALSE(controller->isFollowed()) << "shown unfollowed at once";
    controller->setFollowed(true);
    EXPECT_EQ(controller->followButton()->currentTitle(), LivePartnerRoomController::kFollowedTitle);
}

TEST_F(LivePartnerKitTest, BadRoomsOpenWithoutACrash) {
    // Null, an array, a number as address, text as status, a negative count, and texts of 5,000
    // characters and more. Each has to give a room that shows the ended text.
    const std::vector<Json> rooms = {nullptr, Json::array(), {{"playurl", 7}}, {{"status", "x"}, {"online", -5}},
                                     {{"nickname", std::string(5000, 'n')}, {"playurl", "http://" + std::string(5000, 'a')}}};
    for (const Json& liveData : rooms) {
        auto controller = open(liveData);
        ASSERT_TRUE(controller) << liveData.dump();
        EXPECT_EQ(controller->stateLabel()->text(), LivePartnerRoomController::kEndedText) << liveData.dump();
        EXPECT_LE(controller->nicknameLabel()->text().size(), LivePartnerRoom::kLongestText);
        // rfind from position 0 matches only at the start, so npos means that the count of -5 is
        // not shown with its minus sign.
        EXPECT_EQ(controller->onlineLabel()->text().rfind("-", 0), std::string::npos);
    }
    // The address is an ordinary http one, so the refusal comes from the missing navigation
    // controller alone.
    EXPECT_FALSE(kit->openRoom(room("http://127.0.0.1/x.ts"), nullptr)) << "no navigation, no room";
}

TEST_F(LivePartnerKitTest, APictureThatCannotLoadShowsTheFailure) {
    LoopbackServer server;
    LoopbackServer::Reply gone;
    gone.status = 404;
    gone.body = "gone";
    server.reply("GET", "/live/none.ts", gone);
    auto controller = open(room(server.url("/live/none.ts")));
    // The player exists at first because the address looks playable; the 404 shows only once the
    // request is answered, so the text is waited for. It differs from the ended text.
    ASSERT_TRUE(controller->player());
    ASSERT_TRUE(runUntil([&] { return controller->stateLabel()->text() == LivePartnerRoomController::kFailedText; }));
}

TEST_F(LivePartnerKitTest, AnOnAirRoomPlaysItsLiveStreamUntilTheStreamStops) {
    SampleMediaOptions options;
    options.width = 90;
    options.height = 160;
    options.durationSeconds = 1;
    options.transportStream = true;
    std::shared_ptr<NSError> error;
    const std::string path = SampleMedia::cachedSample(mediaSamplesDir(), options, &error);
    ASSERT_FALSE(path.empty());
    std::ifstream in(path, std::ios::binary);
    // The body stays open after the append, so the stream goes on even when the sample's one
    // second has been sent. It closes at end() below.
    auto body = std::make_shared<LoopbackServer::GrowingBody>();
    body->append({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    LoopbackServer server;
    LoopbackServer::Reply stream;
    stream.growing = body;
    server.reply("GET", "/live/a.ts", stream);

    auto controller = open(room(server.url("/live/a.ts")));
    ASSERT_TRUE(controller->player());
    ASSERT_TRUE(controller->player()->currentItem()->isLiveStream());
    ASSERT_TRUE(runUntil([&] { return controller->stateLabel()->isHidden(); })) << controller->stateLabel()->text();
    EXPECT_TRUE(controller->playerLayer()->isReadyForDisplay());

    body->end();
    ASSERT_TRUE(runUntil([&] {
        // The check itself moves the clock on by 0.1 s each time, so playback can run out after
        // the body has ended.
        advance(0.1);
        return controller->stateLabel()->text() == LivePartnerRoomController::kEndedText;
    }));
    EXPECT_FALSE(controller->stateLabel()->isHidden());

    // A replay's address is a file, never read as a stream.
    auto replay = open(room(server.url("/live/a.ts"), LivePartnerRoom::kReplay));
    ASSERT_TRUE(replay->player());
    EXPECT_FALSE(replay->player()->currentItem()->isLiveStream());
}

TEST_F(LivePartnerKitTest, ExchangesAnswerAsScriptedAfterTheirDelay) {
    struct Case {
        LivePartnerKit::ExchangeAnswer answer;
        std::optional<std::string> status;  // none: cancelled
        // Tells Never from Cancel, which both have no status: Cancel calls back once with an empty
        // answer, Never does not call back.
        bool answers = true;
    };
    const std::vector<Case> cases = {{LivePartnerKit::ExchangeAnswer::Success, "success"},
                                     {LivePartnerKit::ExchangeAnswer::Failure, "failed"},
                                     {LivePartnerKit::ExchangeAnswer::Cancel, std::nullopt},
                                     {LivePartnerKit::ExchangeAnswer::Never, std::nullopt, false}};
    std::set<std::string> orders;
    for (const Case& c : cases) {
        kit->setExchangeAnswer(c.answer);
        int calls = 0;
        std::optional<Json> answer;
        // The callback refers to locals of this turn, so an answer has to arrive before the turn
        // ends.
        kit->exchange({250, 50}, [&](const std::optional<Json>& result) {
            ++calls;
            answer = result;
        });
        // Running until idle empties the queue without waiting out the exchange's delay, so a call
        // counted here would have come too early.
        runUntilIdle();
        EXPECT_EQ(calls, 0) << "a partner answers over the network, never at once";
        advance(LivePartnerKit::kExchangeSeconds);
        runUntilIdle();
        EXPECT_EQ(calls, c.answers ? 1 : 0);
        if (!c.answers) continue;
        EXPECT_EQ(answer.has_value(), c.status.has_value());
        if (!answer) continue;
        auto read = LivePartnerExchangeResult::read(*answer);
        ASSERT_TRUE(read) << answer->dump();
        EXPECT_EQ(read->status, *c.status);
        EXPECT_EQ(read->goldCoin, 250);
        EXPECT_EQ(read->money, 50);
        // insert reports false for an id already in the set. Success and failure both get this
        // far, so a failed exchange has an order id too.
        EXPECT_TRUE(orders.insert(read->orderid).second) << "every exchange has a fresh order";
    }
}

TEST_F(LivePartnerKitTest, AResultMissingAFieldIsNoResult) {
    const Json whole = {{"data", {{"orderid", "o-1"}, {"money", 50}}}, {"goldCoin", 250}, {"status", "success"}};
    EXPECT_TRUE(LivePartnerExchangeResult::read(whole));
    for (const auto& path : {"/data/orderid", "/data/money", "/goldCoin", "/status", "/data"}) {
        Json cut = whole;
        // The field is set to null, not removed. Cutting "/data" takes the order id and the money
        // away together.
        cut[Json::json_pointer(path)] = nullptr;
        EXPECT_FALSE(LivePartnerExchangeResult::read(cut)) << path;
    }
    EXPECT_FALSE(LivePartnerExchangeResult::read(Json::array()));

    // The raw result replaces the scripted answer and lacks everything but the status. The kit
    // passes it on unchecked, so whoever receives an answer has to put it through read.
    kit->setExchangeRawResult(Json{{"status", "success"}});
    std::optional<Json> answer;
    kit->exchange({1, 1}, [&](const std::optional<Json>& result) { answer = result; });
    advance(LivePartnerKit::kExchangeSeconds);
    runUntilIdle();
    ASSERT_TRUE(answer) << "handed over as the partner sent it";
    EXPECT_FALSE(LivePartnerExchangeResult::read(*answer));
}

TEST_F(LivePartnerKitTest, AnotherRunOfTheKitNeverRepeatsAnOrderId) {
    // The server books an order once per id: a kit made afresh (the app
    // started again) must not hand out the ids of an earlier one.
    auto orderOf = [this](const std::shared_ptr<LivePartnerKit>& partner) {
        // Stays empty when there is no answer or it cannot be read, which the check on the first
        // order catches.
        std::string order;
        partner->exchange({60, 6}, [&](const std::optional<Json>& result) {
            if (auto read = result ? LivePartnerExchangeResult::read(*result) : std::nullopt) order = read->orderid;
        });
        advance(LivePartnerKit::kExchangeSeconds);
        runUntilIdle();
        return order;
    };
    // create() gives a kit of its own instead of the shared one. If ids were merely counted from
    // the start in each kit, both would hand out the same first id.
    const std::string first = orderOf(LivePartnerKit::create());
    const std::string second = orderOf(LivePartnerKit::create());
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
}

}  // namespace
