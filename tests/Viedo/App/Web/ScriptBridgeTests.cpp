// The web page's script bridge with the scripted engine: what each
// "SuperCall" opens and records, what each "RetSuperCall" answers and to
// which pages, and the messages it ignores.
#include <gtest/gtest.h>

#include "App/Router/ZUVJumpTool.h"
#include "App/Web/ZUVWebBridge.h"
#include "Common/PopView/ZUVPopTool.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "JsonParsing.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/ZUVThemeCarouselController.h"
#include "UI/PersonalCenter/Controllers/ZUVOtherCenterController.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Wallet/ZUVCoinBanlaceController.h"
#include "WKFrameInfo.h"
#include "WebPageTestFixture.h"

namespace {

// The text of a single-quoted script literal as a script reads it (the
// escapes the bridge writes, and \uXXXX in general).
std::string readLiteral(const std::string& literal) {
    // The literal is walked once from just inside the opening quote to just before the closing
    // one. Malformed input yields a text in angle brackets instead of an exception, so the
    // caller's comparison fails and prints the reason.
    std::string text;
    if (literal.size() < 2 || literal.front() != '\'' || literal.back() != '\'') return "<not a literal>";
    for (size_t i = 1; i + 1 < literal.size(); ++i) {
        char c = literal[i];
        if (c == '\'' || c == '\n' || c == '\r') return "<breaks out at " + std::to_string(i) + ">";
        if (c != '\\') {
            text += c;
            continue;
        }
        // Stepping over the backslash here means the escaped character never meets the bare quote
        // check above, so \' reads as a quote while a lone ' is reported.
        char next = literal[++i];
        switch (next) {
            case 'n': text += '\n'; break;
            case 'r': text += '\r'; break;
            case 't': text += '\t'; break;
            case 'u': {
                // With i on the 'u', the next four characters are the hexadecimal code. Adding 4
                // leaves i on the last digit, and the loop's own increment then moves past it.
                unsigned code = std::stoul(literal.substr(i + 1, 4), nullptr, 16);
                i += 4;
                if (code < 0x80) {
                    text += static_cast<char>(code);
                } else {  // only U+2028 and U+2029 come escaped above ASCII
                    // Builds the three-byte UTF-8 form. For 0x2028 the top bits give 0xE2, the
                    // middle six bits are zero and give 0x80, and the low six, 0x28, give 0xA8.
                    text += static_cast<char>(0xE0 | (code >> 12));
                    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    text += static_cast<char>(0x80 | (code & 0x3F));
                }
                break;
            }
            // The remaining escapes stand for the character itself, which covers the quotes, the
            // backslash and the slash of <\/.
            default: text += next; break;
        }
    }
    return text;
}

// The argument text of "function('<literal>')".
std::string callbackArgument(const std::string& script, const std::string& function) {
    // The search from position 0 only tests the prefix, and an empty script fails it before back()
    // is reached. For Callback_X('ok'), 16 characters with a 10-character name, the substring
    // starts at 11 and is 4 long: the literal with its quotes.
    if (script.rfind(function + "(", 0) != 0 || script.back() != ')') return "<not a call of " + function + ">";
    return readLiteral(script.substr(function.size() + 1, script.size() - function.size() - 2));
}

// Each test starts with one page of the app's own site already pushed and loaded. Tests that
// expect nothing to open compare the navigation depth with the one noted at that moment.
class ScriptBridgeTest : public WebPageTestFixture {
protected:
    void SetUp() override {
        // The base set-up has to run first, since it installs the scripted engine, the site's
        // pages and the site setting that openPage and the bridge's site check rely on.
        WebPageTestFixture::SetUp();
        // A person's centre opened from the page loads the person and the videos.
        for (const char* key : {"/qvapi/GetUserDetailInfo", "/qvapi/GetVideosForUser"})
            stubs->stub(RequestStubs::pathIs(key), StubbedReply::json(Json{{"errcode", -1}, {"errmsg", "busy"}}));
        page = openPage(kFirst, "活动");
        // Taken after the push, so the count includes the page itself and an equal count later
        // means no screen was added.
        depthBefore = navigation->viewControllers().size();
    }

    // Sends one message from the default page. The engine must report that the name has a handler,
    // which says nothing about whether the bridge acted on the body; advancing the clock then lets
    // pushes and answers finish before the test looks.
    void post(const char* name, const Json& body) {
        EXPECT_TRUE(engineOf(page).postMessage(name, body));
        advance(1);
    }

    // Refers to the engine's live list for the default page only; tests that open a further page
    // read that page's engine instead.
    const std::vector<std::string>& scripts() { return engineOf(page).evaluatedScripts; }

    // Kept by the fixture so that messages can still be sent from this page after another screen
    // covers it.
    std::shared_ptr<ZUVWebViewController> page;
    size_t depthBefore = 0;
};

TEST_F(ScriptBridgeTest, SuperCallsOneToThreeOpenTheNamedScreens) {
    post("SuperCall", {{"cmd", 1}, {"vid", 901}});
    auto play = top<ZUVPlayController>();
    ASSERT_TRUE(play);
    EXPECT_EQ(play->infoViedo()->vid, 901);

    // Commands and ids arrive from scripts in several shapes, so this call sends both as strings,
    // and the next one sends the id as the floating number 33.0, which counts as 33.
    post("SuperCall", {{"cmd", "2"}, {"topic_id", "15"}});
    auto topic = top<ZUVThemeCarouselController>();
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->infoTopic()->tid, 15);

    post("SuperCall", {{"cmd", 3}, {"uid", 33.0}});
    auto centre = top<ZUVOtherCenterController>();
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->userInfo()->uid, 33);
    EXPECT_EQ(centre->route, "");
    EXPECT_NE(loggedText().find("ShowVideo发送给iOS的数据"), std::string::npos);
}

TEST_F(ScriptBridgeTest, AnIdThatIsMissingOrNoPositiveWholeNumberOpensNothing) {
    // Covers a missing id, zero, a negative, text with no digits or with trailing letters, a
    // fraction, null, a list, digits beyond 64 bits, and a boolean.
    const std::vector<Json> bodies = {
        {{"cmd", 1}},
        {{"cmd", 1}, {"vid", 0}},
        {{"cmd", 1}, {"vid", -4}},
        {{"cmd", 1}, {"vid", "abc"}},
        {{"cmd", 1}, {"vid", "12abc"}},
        {{"cmd", 1}, {"vid", 1.5}},
        {{"cmd", 1}, {"vid", nullptr}},
        {{"cmd", 1}, {"vid", Json::array({3})}},
        {{"cmd", 2}, {"topic_id", "99999999999999999999"}},
        {{"cmd", 3}, {"uid", false}},
    };
    // The depth is compared once after all the bodies, so a single screen opened by one of them is
    // enough to fail the test.
    for (const auto& body : bodies) post("SuperCall", body);
    EXPECT_EQ(navigation->viewControllers().size(), depthBefore);
}

TEST_F(ScriptBridgeTest, TheSignedInUsersOwnCentreDoesNotOpen) {
    signIn(33);
    post("SuperCall", {{"cmd", 3}, {"uid", 33}});
    EXPECT_EQ(navigation->viewControllers().size(), depthBefore);
}

TEST_F(ScriptBridgeTest, RechargeOpensTheBalancePageAndRecordsWhetherTheUserIsAVip) {
    // The balance page asks for its products when it shows.
    stubs->stub(RequestStubs::pathIs("/qvapi/GetRechargeRankList"),
                StubbedReply::json({{"errcode", 0}, {"data", Json::array()}}));
    // Nobody is signed in for this first call, which is why its event carries v as 0; the second
    // call, after the sign-in, carries 1.
    post("SuperCall", {{"cmd", 4}, {"biAmount", 120}});
    auto recharge = top<ZUVCoinBanlaceController>();
    ASSERT_TRUE(recharge);
    EXPECT_EQ(recharge->needBiAmount, 120);
    // The page that sent the message becomes the balance page's delegate.
    EXPECT_EQ(recharge->delegate(), std::static_pointer_cast<ZUVCoinBanlaceControllerDelegate>(page));
    // Without this pop the first balance page would still be on top, and the check after the
    // second message could pass without a new one.
    navigation->popViewControllerAnimated(false);

    signIn(5, 700);  // level 2
    post("SuperCall", {{"cmd", 4}, {"biAmount", "30"}});
    ASSERT_TRUE(top<ZUVCoinBanlaceController>());
    auto events = eventQueries(ZUVWebViewController::kBridgeEvent);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(queryValue(events[0], "v"), "0");
    EXPECT_EQ(queryValue(events[1], "v"), "1");
    EXPECT_EQ(queryValue(events[1], "pos"), "A42:102");
    EXPECT_FALSE(hasKey(events[1], "route"));
}

TEST_F(ScriptBridgeTest, TheVipPageOpensForTheSignedInUserAndOtherwiseTheSignInPopUp) {
    post("SuperCall", {{"cmd", 5}});
    auto popUp = ZUVPopTool::shareInstance()->containerView();
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->window(), window);
    // The container may hold other views besides the card, so the flag is collected over all its
    // subviews.
    bool cardShown = false;
    for (const auto& view : popUp->subviews()) cardShown |= std::dynamic_pointer_cast<ZUVLoginRegisterView>(view) != nullptr;
    EXPECT_TRUE(cardShown) << "the sign-in card is up";
    // The pop-up tool is a shared instance, so the card is taken down before the signed-in half of
    // the test begins.
    ZUVPopTool::shareInstance()->hideAnimated(false, nullptr);
    EXPECT_TRUE(eventQueries(ZUVWebViewController::kBridgeEvent).empty());
    EXPECT_EQ(navigation->viewControllers().size(), depthBefore);

    auto myself = signIn(5);
    post("SuperCall", {{"cmd", 5}});
    auto vip = top<ZUVWebViewController>();
    ASSERT_TRUE(vip);
    // The top screen would match this type even if nothing had opened, because the calling page is
    // a web page too. Only the inequality proves that a new one was pushed.
    ASSERT_NE(vip, page);
    // The new page carries the signed-in user's own record, the same object and not an equal one.
    EXPECT_EQ(vip->userInfo(), myself);
    EXPECT_EQ(vip->url()->absoluteString(), "https://www.quavel.test/app/vip/vip.html");
    auto events = eventQueries(ZUVWebViewController::kBridgeEvent);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(queryValue(events[0], "v"), "2");
    EXPECT_EQ(queryValue(events[0], "pos"), "A42:102");
}

TEST_F(ScriptBridgeTest, OtherNamesBodiesAndCommandsDoNothing) {
    post("SuperCall", Json::array({1, 2}));
    post("SuperCall", "cmd=1&vid=3");
    post("SuperCall", {{"cmd", 6}, {"vid", 3}});
    post("RetSuperCall", {{"cmd", 103}});
    post("RetSuperCall", 100);
    // Sent directly and not through post(), because here the engine must report that no handler
    // has this name.
    EXPECT_FALSE(engineOf(page).postMessage("OtherCall", Json({{"cmd", 1}, {"vid", 3}})));
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), depthBefore);
    EXPECT_TRUE(scripts().empty());
}

TEST_F(ScriptBridgeTest, TheUserRecordGoesToTheOwnSiteWithTheTokenAndOnlineOnlyForTheSignedInUser) {
    auto person = ZUVPersonInfo::create();
    person->uid = 5;
    // The name holds a single and a double quote, a line break, U+2028 and a closing script tag,
    // so the answer has to survive both the JSON and the script escaping.
    person->nick = "it's \"me\"\nline\u2028two</script>";
    person->head = "https://img.quavel.test/5.png";
    person->gender = 2;
    person->growValue = 640;
    person->token = "tok-5";
    auto withPerson = openPage(kFirst, "", person);
    auto& engine = engineOf(withPerson);

    struct Case {
        bool signedIn;
        int64_t signedInUid;
        bool online;
    };
    // The order matters, as a sign-in stays in force for the following rounds: nobody first, then
    // user 6, then user 5. Only the last matches the page's person, so only there is online true.
    for (const Case& c : {Case{false, 0, false}, Case{true, 6, false}, Case{true, 5, true}}) {
        if (c.signedIn) signIn(c.signedInUid);
        engine.postMessage("RetSuperCall", Json({{"cmd", 100}}));
        advance(1);
        ASSERT_FALSE(engine.evaluatedScripts.empty());
        std::string text = callbackArgument(engine.evaluatedScripts.back(), ZUVWebBridge::kUserInfoCallback);
        Json answer = JsonParsing::parse(text);
        ASSERT_TRUE(answer.is_object()) << text;
        // The whole object is compared, so an extra or a missing field fails as well as a wrong
        // value.
        EXPECT_EQ(answer, Json({{"uid", 5},
                                {"nick", person->nick},
                                {"head", person->head},
                                {"gender", 2},
                                {"growvalue", 640},
                                {"token", "tok-5"},
                                {"online", c.online}}))
            << "signed in as " << c.signedInUid;
    }
    // Nothing in the script can end it or the page's script block.
    const std::string& script = engine.evaluatedScripts.back();
    EXPECT_EQ(script.find('\n'), std::string::npos);
    EXPECT_EQ(script.find("</"), std::string::npos);
    EXPECT_EQ(script.find("\u2028"), std::string::npos);
}

TEST_F(ScriptBridgeTest, APageWithoutAPersonGetsAnEmptyRecord) {
    // Somebody is signed in on purpose: the record describes the page's person and is not filled
    // in from the signed-in user. Numbers fall back to 0, while nick, head and token are left out
    // altogether.
    signIn(5);
    post("RetSuperCall", {{"cmd", 100}});
    ASSERT_EQ(scripts().size(), 1u);
    Json answer = JsonParsing::parse(callbackArgument(scripts()[0], ZUVWebBridge::kUserInfoCallback));
    EXPECT_EQ(answer, Json({{"uid", 0}, {"gender", 0}, {"growvalue", 0}, {"online", false}}));
}

TEST_F(ScriptBridgeTest, TheDeviceModelGoesToAnyPageTheDeviceIdOnlyToTheOwnSite) {
    post("RetSuperCall", {{"cmd", 101}});
    post("RetSuperCall", {{"cmd", 102}});
    ASSERT_EQ(scripts().size(), 2u);
    EXPECT_EQ(callbackArgument(scripts()[0], ZUVWebBridge::kDeviceModelCallback), ZUVStatisticData::deviceModel());
    EXPECT_EQ(callbackArgument(scripts()[1], ZUVWebBridge::kDeviceIdCallback), ZUVStatisticData::getIDFV());
    EXPECT_FALSE(ZUVStatisticData::getIDFV().empty());

    auto person = ZUVPersonInfo::create();
    person->uid = 5;
    person->token = "tok-5";
    auto other = openPage(kOther, "", person);
    // The signed-in user is the page's person, so the site remains the reason for withholding the
    // record.
    signIn(5);
    auto& engine = engineOf(other);
    // Three refused requests come before the one that is answered. They also give the log three
    // chances to repeat its note, which must appear once.
    engine.postMessage("RetSuperCall", Json({{"cmd", 100}}));
    engine.postMessage("RetSuperCall", Json({{"cmd", 102}}));
    engine.postMessage("RetSuperCall", Json({{"cmd", 100}}));
    engine.postMessage("RetSuperCall", Json({{"cmd", 101}}));
    advance(1);
    ASSERT_EQ(engine.evaluatedScripts.size(), 1u) << "only the model";
    EXPECT_EQ(engine.evaluatedScripts[0].rfind(ZUVWebBridge::kDeviceModelCallback, 0), 0u);
    std::string logged = loggedText();
    size_t first = logged.find("outside the app's web site");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(logged.find("outside the app's web site", first + 1), std::string::npos) << "logged once";
    // The log is captured at its most verbose level, so this covers the debug output too.
    EXPECT_EQ(logged.find("tok-5"), std::string::npos);
}

TEST_F(ScriptBridgeTest, OnlyTheOwnSitesMainFrameOpensScreensAndGetsTheSecrets) {
    // An own page may embed frames: one of another site, one of its own.
    // Neither opens a screen or gets the token or the device id; the
    // device model is no secret.
    signIn(5);
    auto& engine = engineOf(page);
    // The second argument tells whether it is the main frame. The frames are a foreign subframe, a
    // subframe of the own site, and a main frame whose origin is the text null, so neither the
    // right origin nor being the main frame is enough alone.
    for (const auto& frame : {WKFrameInfo::withOrigin("https://ads.example.net", false),
                              WKFrameInfo::withOrigin(kSite, false), WKFrameInfo::withOrigin("null", true)}) {
        engine.postMessage("SuperCall", Json({{"cmd", 1}, {"vid", 901}}), frame);
        engine.postMessage("SuperCall", Json({{"cmd", 4}}), frame);
        engine.postMessage("RetSuperCall", Json({{"cmd", 100}}), frame);
        engine.postMessage("RetSuperCall", Json({{"cmd", 102}}), frame);
        engine.postMessage("RetSuperCall", Json({{"cmd", 101}}), frame);
    }
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), depthBefore);
    // Of the five messages each of the three frames sends, only the device model request is
    // answered, which makes three scripts.
    ASSERT_EQ(scripts().size(), 3u);
    for (const auto& script : scripts()) EXPECT_EQ(script.rfind(ZUVWebBridge::kDeviceModelCallback, 0), 0u);
    EXPECT_NE(loggedText().find("a message from a frame outside the app's web site (https://ads.example.net)"),
              std::string::npos);

    // The main frame of the own site, the same messages.
    post("RetSuperCall", {{"cmd", 102}});
    EXPECT_EQ(scripts().size(), 4u);
    post("SuperCall", {{"cmd", 1}, {"vid", 901}});
    EXPECT_TRUE(top<ZUVPlayController>());

    // Another site's page opens nothing.
    auto other = openPage(kOther);
    // Uses the other page's engine and expects that page to stay on top.
    engineOf(other).postMessage("SuperCall", Json({{"cmd", 1}, {"vid", 902}}));
    advance(1);
    EXPECT_EQ(navigation->topViewController(), other);
}

TEST_F(ScriptBridgeTest, AFollowedLinkToAnotherSiteLosesTheAnswers) {
    web->addPage("http://www.quavel.test/app/plain.html", ScriptedPage::titled("Plain"));
    // The handlers stay registered after the page navigates, as post() checks, so the silence
    // comes from judging the page's current address and not the one it was opened with.
    engineOf(page).clickLink(kOther);
    advance(2);
    post("RetSuperCall", {{"cmd", 102}});
    engineOf(page).clickLink("http://www.quavel.test/app/plain.html");
    advance(2);
    post("RetSuperCall", {{"cmd", 102}});
    EXPECT_TRUE(scripts().empty()) << "another host, then plain HTTP on the own host";
    // Two steps back are needed, first from the plain HTTP page to the other site and then to the
    // first page, where answers resume.
    page->performAction("backAction");
    advance(2);
    page->performAction("backAction");
    advance(2);
    post("RetSuperCall", {{"cmd", 102}});
    EXPECT_EQ(scripts().size(), 1u) << "back on the own site";
}

}  // namespace
