// The tipping flow against a server on 127.0.0.1: the panel slid up over a
// shade, the checks (sign-in, gift, balance) before anything is sent, one
// request per tip whatever the user taps meanwhile, the new balance from the
// reply or read again when the reply leaves it in doubt, the recharge page
// with the coins missing, the success pop-up and the analytics of a tip.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../Home/LoopbackPageTest.h"
#include "App/ViedoRegistration.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "ButtonTitled.h"
#include "Common/Alert/ZUVAlert.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "FindView.h"
#include "JsonParsing.h"
#include "ToastHUD.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Reward/Model/ZUVGiftMode.h"
#include "UI/Reward/UIViewController+Reward.h"
#include "UI/Reward/ZUVGiftView.h"
#include "UI/Reward/ZUVRewardPopView.h"
#include "UI/Wallet/ZUVCoinBanlaceController.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UIViewController.h"

namespace {

// These paths both script the server's answers and pick out the recorded requests, so a request
// sent elsewhere shows up as a count of 0.
constexpr const char* kRewardVideoPath = "/qvapi/RewardVideo";
constexpr const char* kRewardUserPath = "/qvapi/RewardUser";
constexpr const char* kCoinsPath = "/qvapi/GetUserCoins";
// signIn() builds the token from this number, which is why the request body is expected to carry
// "tok-501".
constexpr int64_t kTipper = 501;

// Runs the tipping code of a real host controller against a scripted server. A test scripts the
// reply, signs in with a local balance, opens the panel on a gift and presses the give button. It
// then compares the recorded requests, the local balance, the callback results in outcomes and
// what is on screen. Time passes through advance(), so animations and time-outs need an explicit
// step.
class RewardFlowTest : public LoopbackPageTest {
protected:
    void SetUp() override {
        LoopbackPageTest::SetUp();
        registerViedoClasses();
        registerResultTransforms();
        // Tests choose gifts by index in this list, not by giftid: index 0 costs 1, index 1 costs
        // 100 and carries goods 31, index 2 costs 520. The missing-coin sums further down rest on
        // these prices.
        Json gifts = Json::array();
        gifts.push_back(gift(1, 1, 0));
        gifts.push_back(gift(5, 100, 31));
        gifts.push_back(gift(7, 520, 0));
        server.replyJson("GET", "/qvapi/GetGiftList", Json{{"errcode", 0}, {"data", {{"giftList", gifts}}}}.dump());
        // A default for the balance request. Tests that expect the balance to be read again script
        // their own number over it.
        answerCoins(0);
        host = UIViewController::create();
        // The host sits inside a navigation controller so that a pushed recharge page can be found
        // as its top view controller.
        navigation = UINavigationController::createWithRootViewController(host);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        video = ZUVViedoInfo::create();
        video->vid = 3001;
        video->uid = 20001;
        video->userNick = "上传者";
    }
    // Drops the fixture's references to the two controllers; video and outcomes stay until the
    // fixture itself is destroyed.
    void releasePages() override {
        host = nullptr;
        navigation = nullptr;
    }

    // The name is derived from the id, so giftid 1 is called "礼物1", the text the success pop-up is
    // checked for.
    static Json gift(int64_t giftid, int64_t price, int64_t goodsid) {
        return {{"giftid", giftid}, {"name", "礼物" + std::to_string(giftid)}, {"img", ""}, {"price", price},
                {"goodsid", goodsid}, {"goodsDes", ""}};
    }
    // Sets the balance as the server knows it, apart from the local one set by signIn(). Giving
    // the two different numbers shows which one the page ended up with.
    void answerCoins(int64_t balance) {
        server.replyJson("GET", kCoinsPath, Json{{"errcode", 0}, {"data", {{"biAmount", balance}}}}.dump());
    }
    void answerReward(const std::string& path, const std::string& body) { server.replyJson("POST", path, body); }

    // Replaces the signed-in person through static setters, so calling it again inside a loop also
    // undoes the balance left by the previous tip.
    static void signIn(int64_t balance) {
        ZUVLoginToken::setLoginToken("tok-" + std::to_string(kTipper), kTipper);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        auto myself = ZUVPersonInfo::create();
        myself->uid = kTipper;
        myself->biAmount = balance;
        ZUVPersonInfo::setMyself(myself);
    }
    // Reads the local balance without a null check, so signIn() has to come first.
    static int64_t balance() { return ZUVPersonInfo::getMyself()->biAmount; }

    // Opens the panel for `object` and picks the gift at `index` of the list.
    std::shared_ptr<ZUVGiftView> open(const NSObjectPtr& object, int64_t index) {
        // Each callback adds one entry, so an empty outcomes means the caller was never told
        // anything, which differs from being told false.
        UIViewController_Reward::rewrdObject(*host, object, [this](bool rewarded) { outcomes.push_back(rewarded); });
        // The gift list has to arrive and the slide-up has to end before the gifts are counted or
        // one is picked.
        runUntilIdle();
        advance(0.5);
        auto panel = UIViewController_Reward::giftView(*host);
        EXPECT_TRUE(panel);
        // ASSERT macros need a function returning void, so a missing panel is reported by EXPECT
        // and handed on as null.
        if (!panel) return nullptr;
        EXPECT_EQ(panel->giftsArray().size(), 3u);
        // An index of -1 fails this check and leaves the panel with no gift chosen.
        if (index >= 0 && index < static_cast<int64_t>(panel->giftsArray().size()))
            panel->didSelectItemAtIndexPath(panel->collectionView(), NSIndexPath::indexPathForItem(index, 0));
        return panel;
    }
    void give(const std::shared_ptr<ZUVGiftView>& panel) {
        // Sends the event through the button as a tap would, then lets the request and its reply
        // run. Animations still need advance() afterwards, and a reply that never comes leaves the
        // tip in flight on return.
        panel->giveGiftBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        runUntilIdle();
    }

    // Returns copies in the order received. The list grows through a whole test, so tests that
    // loop compare against a count taken before the round.
    std::vector<LoopbackServer::RecordedRequest> requestsTo(const std::string& path) const {
        std::vector<LoopbackServer::RecordedRequest> found;
        for (const auto& request : server.requests())
            if (request.path == path) found.push_back(request);
        return found;
    }
    // The analytics records of `code` as (value, position, dimensions).
    struct Event {
        std::string value;
        std::string position;
        // Null when the record carried no custom_dim at all.
        Json dimensions;
    };
    // Analytics arrive as ordinary requests whose query holds the code in "e", the value in "v"
    // and the position in "pos". The dimensions are JSON text inside the query and need a parse of
    // their own.
    std::vector<Event> events(const std::string& code) const {
        std::vector<Event> found;
        for (const auto& request : requestsTo("/qvapi/Statistics")) {
            auto pairs = queryPairs(request.query);
            if (queryValue(pairs, "e") != code) continue;
            found.push_back({queryValue(pairs, "v"), queryValue(pairs, "pos"),
                             hasKey(pairs, "custom_dim") ? JsonParsing::parse(queryValue(pairs, "custom_dim")) : Json()});
        }
        return found;
    }
    // The controller still hands out its panel after it has been dismissed, so being attached to a
    // window is what counts, not being non-null.
    bool panelOnScreen() const {
        auto panel = UIViewController_Reward::giftView(*host);
        return panel && panel->window() != nullptr;
    }

    std::shared_ptr<UIViewController> host;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<ZUVViedoInfo> video;
    // Results passed to the tipping callback, oldest first.
    std::vector<bool> outcomes;
};

// The boundary of the balance check: 1 coin against a price of 1 must pass, leaving 0.
TEST_F(RewardFlowTest, TheBalanceEqualToThePriceTipsTheVideoOnceAndShowsThePopUp) {
    answerReward(kRewardVideoPath, R"({"errcode":0,"data":{"biAmount":0}})");
    signIn(1);
    auto panel = open(video, 0);
    ASSERT_TRUE(panel);
    // Slid up over a shade that covers the whole window.
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // The resting place after the slide: the panel's top is its own height above the bottom edge.
    EXPECT_DOUBLE_EQ(panel->frame().origin.y, screen.height - UIViewController_Reward::kGiftViewHeight);
    auto shade = UIViewController_Reward::shadeView(*host);
    ASSERT_TRUE(shade);
    EXPECT_EQ(shade->superview(), window);
    EXPECT_EQ(shade->frame(), window->bounds());
    EXPECT_EQ(panel->userBiAmmount(), 1);

    give(panel);
    auto sent = requestsTo(kRewardVideoPath);
    ASSERT_EQ(sent.size(), 1u);
    const Json body = JsonParsing::parse(sent[0].body);
    EXPECT_EQ(body["vid"], 3001);
    EXPECT_EQ(body["giftid"], 1);
    EXPECT_EQ(body["token"], "tok-501");
    EXPECT_FALSE(body.contains("uid"));
    // Exactly one callback, and it says true.
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(balance(), 0);
    EXPECT_TRUE(requestsTo(kCoinsPath).empty()) << "the reply told the balance";

    // The panel leaves, the pop-up names the gift over the screen for 1.5 s.
    advance(0.5);
    EXPECT_FALSE(panelOnScreen());
    // The local pointer keeps the shade alive, so its removal from the window can still be
    // checked.
    EXPECT_EQ(shade->superview(), nullptr);
    auto pop = findView<ZUVRewardPopView>(host->view());
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->title(), "礼物1");
    // With the 0.5 s above, 2 s have passed since the tip, enough for the pop-up's 1.5 s and its
    // fade-out.
    advance(1.5);
    EXPECT_EQ(pop->superview(), nullptr);
    // The gift given stays the panel's choice until the next tipping.
    EXPECT_EQ(UIViewController_Reward::giftView(*host)->selectedGift->giftid, 1);
    EXPECT_EQ(requestsTo(kRewardVideoPath).size(), 1u);
}

// Two tips in a row, one to a video and one to a person, must go to different paths with different
// id keys. The balance follows the replies from 10 to 9 to 8.
TEST_F(RewardFlowTest, AVideoSendsItsVidAndAPersonItsUid) {
    answerReward(kRewardVideoPath, R"({"errcode":0,"data":{"biAmount":9}})");
    answerReward(kRewardUserPath, R"({"errcode":0,"data":{"biAmount":8}})");
    signIn(10);
    give(open(video, 0));
    // Long enough for the panel and the pop-up to leave before the next tipping opens.
    advance(2.5);
    auto person = ZUVPersonInfo::create();
    person->uid = 30001;
    person->nick = "主播";
    give(open(person, 0));
    advance(2.5);

    ASSERT_EQ(requestsTo(kRewardVideoPath).size(), 1u);
    ASSERT_EQ(requestsTo(kRewardUserPath).size(), 1u);
    const Json videoBody = JsonParsing::parse(requestsTo(kRewardVideoPath)[0].body);
    const Json personBody = JsonParsing::parse(requestsTo(kRewardUserPath)[0].body);
    EXPECT_EQ(videoBody["vid"], 3001);
    EXPECT_FALSE(videoBody.contains("uid"));
    EXPECT_EQ(personBody["uid"], 30001);
    EXPECT_FALSE(personBody.contains("vid"));
    EXPECT_EQ(balance(), 8);
    EXPECT_EQ(outcomes, (std::vector<bool>{true, true}));

    // "e3043" tells what was tipped, "e3045" the gift.
    auto tips = events("e3043");
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[0].value, "2");
    // The whole object is compared, so an extra key fails too: a video reports its vid with the
    // uploader's uid and name, a person just uid and name.
    EXPECT_EQ(tips[0].dimensions, Json({{"s0004", 3001}, {"s0022", 20001}, {"s0023", "上传者"}}));
    EXPECT_EQ(tips[1].value, "1");
    EXPECT_EQ(tips[1].dimensions, Json({{"s0022", 30001}, {"s0023", "主播"}}));
    auto gifts = events("e3045");
    ASSERT_EQ(gifts.size(), 2u);
    EXPECT_EQ(gifts[0].value, "1");
}

// Gift index 1 carries goodsid 31, which is reported as "e3046" unless the version info sets
// hideDuobaoBtn to 1.
TEST_F(RewardFlowTest, ASnatchGiftReportsItsGoodsUnlessTheSnatchEntriesAreHidden) {
    answerReward(kRewardVideoPath, R"({"errcode":0,"data":{"biAmount":900}})");
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        ZUVDataManager::sharedDataManager()->setVersionInfo({{"hideDuobaoBtn", hidden ? 1 : 0}});
        // Records of the first round are still in the list during the second, so the check is on
        // the increase: 1 when shown, 0 when hidden.
        const std::size_t before = events("e3046").size();
        // The first tip left 900, so the second round starts again from 1000.
        signIn(1000);
        give(open(video, 1));
        advance(2.5);
        auto goods = events("e3046");
        ASSERT_EQ(goods.size(), before + (hidden ? 0 : 1));
        if (!hidden) {
            EXPECT_EQ(goods.back().value, "31");
        }
    }
    // The other two records do not depend on the setting: one of each per tip, over two rounds.
    EXPECT_EQ(events("e3043").size(), 2u);
    EXPECT_EQ(events("e3045").size(), 2u);
}

// 30 coins against a price of 100: nothing is sent, and the alert's button leads to the recharge
// page with 100 - 30 = 70 missing.
TEST_F(RewardFlowTest, AShortBalanceOffersTheRechargePageWithTheCoinsMissing) {
    signIn(30);
    auto panel = open(video, 1);
    give(panel);
    EXPECT_TRUE(requestsTo(kRewardVideoPath).empty());
    auto alert = findView<ZUVAlert>(window);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleDesc(), std::optional<std::string>("提示"));
    EXPECT_EQ(alert->message(), std::optional<std::string>("您的Pivra币不足，请前往充值"));
    EXPECT_TRUE(panelOnScreen()) << "the panel waits behind the alert";

    ASSERT_TRUE(buttonTitled(alert, "我要充值"));
    buttonTitled(alert, "我要充值")->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    advance(1);
    auto recharge = std::dynamic_pointer_cast<ZUVCoinBanlaceController>(navigation->topViewController());
    ASSERT_TRUE(recharge);
    EXPECT_EQ(recharge->needBiAmount, 70);
    // The route tells the alert apart from the panel's own recharge button, which uses "A33:103";
    // the analytics position must match it.
    EXPECT_EQ(recharge->route, "A33:104");
    EXPECT_FALSE(panelOnScreen());
    auto taps = events("e3001");
    ASSERT_FALSE(taps.empty());
    EXPECT_EQ(taps.back().position, "A33:104");
    // Going to recharge is neither a success nor a failure, so the callback stays silent.
    EXPECT_TRUE(outcomes.empty());
    EXPECT_TRUE(requestsTo(kRewardVideoPath).empty());
}

TEST_F(RewardFlowTest, ThePanelsRechargeButtonAsksForWhatTheChosenGiftLacks) {
    struct Case {
        const char* name;
        int64_t gift;  // -1: none chosen
        int64_t missing;
    };
    // With 30 coins, no gift and a price of 1 both give 0, never a negative number; the price of
    // 520 gives 520 - 30 = 490.
    for (const Case& c : {Case{"no gift", -1, 0}, Case{"a gift within the balance", 0, 0}, Case{"a dearer gift", 2, 490}}) {
        SCOPED_TRACE(c.name);
        signIn(30);
        auto panel = open(video, c.gift);
        panel->plusBanlaceBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        advance(1);
        auto recharge = std::dynamic_pointer_cast<ZUVCoinBanlaceController>(navigation->topViewController());
        ASSERT_TRUE(recharge);
        EXPECT_EQ(recharge->needBiAmount, c.missing);
        EXPECT_EQ(recharge->route, "A33:103");
        EXPECT_FALSE(panelOnScreen());
        EXPECT_EQ(events("e3001").back().position, "A33:103");
        // Puts the host back on top so the next case opens its panel from the same place.
        navigation->popViewControllerAnimated(false);
        advance(1);
    }
    EXPECT_TRUE(outcomes.empty());
}

// Both refusals happen at the give button: the panel itself opens even when signed out.
TEST_F(RewardFlowTest, NoSignInOrNoGiftSendsNothing) {
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    auto panel = open(video, 0);
    give(panel);
    advance(0.5);
    EXPECT_FALSE(panelOnScreen());
    EXPECT_TRUE(findView<ZUVLoginRegisterView>(window)) << "the sign-in pop-up instead";

    signIn(100);
    // The earlier panel had gift 0 chosen, so this also shows that a new opening starts without
    // the old choice.
    panel = open(video, -1);
    give(panel);
    EXPECT_EQ(ToastHUD::sharedHUD()->statusLabel()->text(), "你还没有选中任何礼物！");
    EXPECT_TRUE(panelOnScreen());

    // A tap on the shade closes the panel without a word to the caller.
    UIViewController_Reward::dismissRewardGiftLists(*host);
    advance(0.5);
    EXPECT_FALSE(panelOnScreen());
    EXPECT_TRUE(requestsTo(kRewardVideoPath).empty());
    EXPECT_TRUE(outcomes.empty());
}

TEST_F(RewardFlowTest, WhenTheReplyLeavesTheBalanceInDoubtItIsReadAgain) {
    struct Case {
        const char* name;
        std::string reply;  // empty: the connection is cut after the request
        // Success or refusal follows from errcode alone; a lost or unreadable reply tells the
        // caller nothing, because the tip may or may not have gone through.
        std::vector<bool> outcomes;
        const char* toast;  // null: the pop-up of a success
    };
    const Case cases[] = {
        {"a refusal", R"({"errcode":-33,"errmsg":"Pivra币不足","data":null})", {false}, "打赏失败"},
        {"a cut connection", "", {}, "网络失败"},
        {"an HTML error page", "<html><body>502 Bad Gateway</body></html>", {}, "网络失败"},
        {"data that is no object", R"({"errcode":0,"data":[1,2]})", {true}, nullptr},
        {"no biAmount", R"({"errcode":0,"data":{}})", {true}, nullptr},
        {"a text biAmount", R"({"errcode":0,"data":{"biAmount":"5"}})", {true}, nullptr},
        {"a negative biAmount", R"({"errcode":0,"data":{"biAmount":-5}})", {true}, nullptr},
        {"a biAmount beyond 64 bits", R"({"errcode":0,"data":{"biAmount":123456789012345678901234567890}})", {true}, nullptr},
    };
    // The number drops by one per case, from 39 to 32, so it never equals the previous case's
    // balance, the 50 signed in with or an amount in a reply.
    int64_t serverBalance = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        --serverBalance;
        answerCoins(serverBalance);
        LoopbackServer::Reply reply;
        if (c.reply.empty()) {
            // A valid balance of 1 that is cut off on the way, so 1 must not end up as the
            // balance.
            reply.body = R"({"errcode":0,"data":{"biAmount":1}})";
            reply.cutAfter = 3;
        } else {
            reply.body = c.reply;
        }
        // Even the HTML page is labelled as JSON, so it has to be turned down by its content.
        reply.headers.set("Content-Type", "application/json");
        server.reply("POST", kRewardVideoPath, reply);
        const std::size_t sentBefore = requestsTo(kRewardVideoPath).size();
        const std::size_t coinsBefore = requestsTo(kCoinsPath).size();
        outcomes.clear();
        signIn(50);

        give(open(video, 0));
        // Late enough for the panel to be gone, early enough for the pop-up still to be there.
        advance(0.5);
        EXPECT_EQ(requestsTo(kRewardVideoPath).size(), sentBefore + 1) << "never sent again";
        EXPECT_EQ(requestsTo(kCoinsPath).size(), coinsBefore + 1);
        EXPECT_EQ(balance(), serverBalance) << "the server's balance, not the reply's";
        EXPECT_EQ(outcomes, c.outcomes);
        EXPECT_FALSE(panelOnScreen());
        if (c.toast) {
            EXPECT_EQ(ToastHUD::sharedHUD()->statusLabel()->text(), c.toast);
        } else {
            EXPECT_TRUE(findView<ZUVRewardPopView>(host->view()));
        }
        // Lets the pop-up leave, so the next case cannot find this one's.
        advance(2);
    }
}

// A reply held back keeps the tip in flight while the test tries to send another in three ways.
// The time-out must then free the flow without a second request.
TEST_F(RewardFlowTest, WhileATipIsOutNothingMoreIsSent) {
    LoopbackServer::Reply held;
    held.neverAnswer = true;
    server.reply("POST", kRewardVideoPath, held);
    // Differs from the 50 held locally, so a final 49 proves that the balance was read again.
    answerCoins(49);
    signIn(50);
    auto panel = open(video, 0);
    give(panel);
    ASSERT_TRUE(UIViewController_Reward::rewardInFlight(*host));
    // The loading HUD "正在打赏" covers the window.
    auto hud = ZUVProgressHUD::createHud();
    EXPECT_EQ(hud->title(), "正在打赏");
    EXPECT_TRUE(hud->shadeView() && hud->shadeView()->window());
    // The three ways in: the button, the give call itself and a new tipping on the same host.
    give(panel);
    UIViewController_Reward::giveGift(*host);
    // This callback stores the opposite value; were the second tipping accepted, its entry would
    // break the empty outcomes expected at the end.
    UIViewController_Reward::rewrdObject(*host, video, [this](bool rewarded) { outcomes.push_back(!rewarded); });
    EXPECT_EQ(UIViewController_Reward::giftView(*host), panel) << "a second tipping waits for the first";
    runUntilIdle();
    EXPECT_EQ(requestsTo(kRewardVideoPath).size(), 1u);

    // The time-out ends it as a lost reply: the balance is read again.
    advance(30);
    EXPECT_FALSE(UIViewController_Reward::rewardInFlight(*host));
    EXPECT_EQ(requestsTo(kRewardVideoPath).size(), 1u);
    EXPECT_EQ(balance(), 49);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(ToastHUD::sharedHUD()->statusLabel()->text(), "网络失败");
}

TEST_F(RewardFlowTest, ABalanceIsReadOnlyFromAWholeNumberWithin64Bits) {
    using UIViewController_Reward::replyBalance;
    // Zero is a real balance and must not be confused with no value.
    EXPECT_EQ(replyBalance(Json{{"biAmount", 0}}), 0);
    EXPECT_EQ(replyBalance(Json{{"biAmount", INT64_MAX}}), INT64_MAX);
    // One above the signed maximum still fits uint64_t, so the parsed number is valid JSON but
    // would turn negative if simply cast.
    EXPECT_EQ(replyBalance(Json{{"biAmount", static_cast<uint64_t>(INT64_MAX) + 1}}), std::nullopt);
    EXPECT_EQ(replyBalance(Json{{"biAmount", -1}}), std::nullopt);
    EXPECT_EQ(replyBalance(Json{{"biAmount", 2.5}}), std::nullopt);
    EXPECT_EQ(replyBalance(Json{{"biAmount", "7"}}), std::nullopt);
    EXPECT_EQ(replyBalance(Json{{"other", 7}}), std::nullopt);
    // An array has no keys to look up, so the type has to be checked before biAmount is.
    EXPECT_EQ(replyBalance(Json::array({7})), std::nullopt);
}

}  // namespace
