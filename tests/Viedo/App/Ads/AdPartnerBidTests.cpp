// The ad partner's bid: the protobuf request as it reaches a real server on
// 127.0.0.1, the acceptance of the response's first ad, and the 5 s limit
// on the virtual clock.
#include <gtest/gtest.h>

#include <google/protobuf/unknown_field_set.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "App/Ads/ZUVLaunchAdInfo.h"
#include "App/Ads/ZUVTouTiaoManager.h"
#include "App/Ads/ad.pb.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DeviceFacts.h"
#include "Digest.h"
#include "LoopbackServer.h"
#include "QuavelTest.h"
#include "Reachability.h"
#include "Settings.h"
#include "UIScreen.h"
#include "URLError.h"

namespace {

// Shared by the endpoint setting in SetUp and the replies registered on the server. A bid finds
// its prepared reply only while the two agree.
constexpr const char* kPartnerBidPath = "/lb/api/online";

// Builds a complete response with one ad, holding the same id and addresses that the first test
// later looks for in the resulting record. Pass std::nullopt as the interaction to leave that
// field off the wire, which differs from sending NoInteraction explicitly.
ad::BidResponse bidWithFirstAd(ad::CreaticeType creative, std::optional<ad::InteractionType> interaction) {
    ad::BidResponse response;
    response.set_requestid("rq-7");
    ad::MaterialMeta* meta = response.add_ads()->mutable_creative();
    meta->set_creativetype(creative);
    if (interaction) meta->set_interactiontype(*interaction);
    meta->mutable_image()->set_url("https://partner.test/splash.jpg");
    meta->set_targeturl("https://partner.test/landing");
    meta->add_showurl("https://partner.test/show1");
    meta->add_showurl("https://partner.test/show2");
    meta->add_clickurl("https://partner.test/click");
    return response;
}

// Filled by the completion and read by the test. `answered` is needed because a null ad and a null
// error look the same before the answer and after an empty one.
struct BidOutcome {
    bool answered = false;
    std::shared_ptr<ZUVLaunchAdInfo> ad;
    std::shared_ptr<NSError> error;
};

// A bid here runs the real path: startBid reads the endpoint setting, the request travels to the
// loopback server, and the completion fills a BidOutcome. Register the reply before starting the
// bid, then pump the loop with runUntilIdle or advance before reading the outcome.
class AdPartnerBidTest : public QuavelTest {
protected:
    void SetUp() override {
        QuavelTest::SetUp();
        // Both ids come back in the request checks, as app().id() and as the id of the ad slot.
        setSetting(SettingsKey::adPartnerAppId, "123");
        setSetting(SettingsKey::adPartnerSlotId, "1234567");
        // The server is a fixture member, so it is already constructed and has its URL when SetUp
        // runs.
        setSetting(SettingsKey::adPartnerEndpoint, server.url(kPartnerBidPath));
        // Five lies above the three-second minimum, so it reaches kpAdShowTime unchanged and shows
        // that the value was read from here.
        ZUVDataManager::sharedDataManager()->setVersionInfo({{"showToutiaoAdTime", 5}});
    }

    void answerBid(const ad::BidResponse& response) {
        LoopbackServer::Reply reply;
        // The ordinary serializer expects every required field to be set, so pass a complete
        // response. Incomplete bytes are built separately in the parse-error test.
        reply.body = response.SerializeAsString();
        reply.headers.set("Content-Type", "application/octet-stream");
        server.reply("POST", kPartnerBidPath, reply);
    }

    // Starts one bid; the outcome fills in when its completion runs.
    std::shared_ptr<BidOutcome> startBid() {
        // The completion holds its own reference, so the outcome stays valid however late the
        // answer comes.
        auto outcome = std::make_shared<BidOutcome>();
        ZUVTouTiaoManager::getTouTiaoAdCompletion([outcome](const auto& ad, const auto& error) {
            // Checked on each call of the completion, so a second answer fails the test even when
            // it arrives long after the first.
            EXPECT_FALSE(outcome->answered) << "one answer per bid";
            outcome->answered = true;
            outcome->ad = ad;
            outcome->error = error;
        });
        // Runs before the loop is pumped, so a completion called from inside
        // getTouTiaoAdCompletion fails here.
        EXPECT_FALSE(outcome->answered) << "the bid answers later, on the main queue";
        return outcome;
    }

    LoopbackServer server;
};

TEST_F(AdPartnerBidTest, TheRequestOfASignedOutPhoneCarriesEveryFieldAsTheServerDecodesIt) {
    // A quarter second is exact in binary, so the six decimals in the request id come out as
    // .250000 with no rounding. With uid 0 appended, the hashed text ends in .2500000.
    setWallDate(1466000000.25);
    Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWiFi);
    answerBid(bidWithFirstAd(ad::Image, ad::Surfing));
    auto outcome = startBid();
    // Carries the whole exchange through, from sending the request to running the completion.
    runUntilIdle();

    // Asserted rather than expected, since the checks that follow read the last request and need
    // one to exist.
    ASSERT_EQ(server.requestCount(), 1u);
    auto sent = server.lastRequest();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.headers.value("Content-Type"), "application/octest-stream;charset=utf-8");
    EXPECT_FALSE(sent.headers.value("Cookie")) << "the partner gets no signature and no cookie";

    ad::BidRequest request;
    // Parsing also fails when a required field is missing, so success shows that the request is
    // complete as well as well formed.
    ASSERT_TRUE(request.ParseFromString(sent.body));
    EXPECT_EQ(request.requestid(), Digest::md5Hex("1466000000.2500000")) << "server time, then uid 0";
    EXPECT_EQ(request.apiversion(), ZUVStatisticData::getAppVersionCode());
    EXPECT_EQ(request.app().id(), "123");
    EXPECT_EQ(request.app().name(), "Quavel");
    EXPECT_EQ(request.app().version(), ZUVStatisticData::getAppVersionCode());
    // An unset boolean also reads as false. The presence check is what shows that the field was
    // really sent.
    EXPECT_TRUE(request.app().has_ispaidapp());
    EXPECT_FALSE(request.app().ispaidapp());

    const ad::Device& device = request.device();
    EXPECT_EQ(device.did(), ZUVStatisticData::getIDFA());
    EXPECT_EQ(device.type(), ad::Phone);
    EXPECT_EQ(device.os(), ad::Ios);
    EXPECT_EQ(device.osversion(), DeviceFacts::shared()->systemVersion());
    EXPECT_EQ(device.vendor(), "Apple");
    EXPECT_EQ(device.model(), ZUVStatisticData::deviceModel());
    EXPECT_EQ(device.ip(), ZUVStatisticData::getClientIP());
    // Both fields are sent as empty strings rather than left out, unlike the language just below,
    // which must be absent.
    EXPECT_TRUE(device.has_ua() && device.ua().empty());
    EXPECT_TRUE(device.has_mac() && device.mac().empty());
    EXPECT_FALSE(device.has_language());
    EXPECT_TRUE(device.has_conntype());
    EXPECT_EQ(device.conntype(), ad::Wifi);

    // The position is sent as an explicit 0, 0. The getters return 0 for missing fields too, so
    // presence is checked before the values.
    ASSERT_TRUE(request.has_geo());
    EXPECT_TRUE(request.geo().has_latitude() && request.geo().has_longitude());
    EXPECT_EQ(request.geo().latitude(), 0);
    EXPECT_EQ(request.geo().longitude(), 0);
    EXPECT_FALSE(request.has_user());

    ASSERT_EQ(request.adslots_size(), 1);
    const ad::AdSlot& slot = request.adslots(0);
    EXPECT_EQ(slot.id(), "1234567");
    EXPECT_EQ(slot.adtype(), ad::Splash);
    EXPECT_EQ(slot.pos(), ad::FullScreen);
    ASSERT_EQ(slot.acceptedsize_size(), 1);
    EXPECT_EQ(slot.acceptedsize(0).width(), 375u);
    EXPECT_EQ(slot.acceptedsize(0).height(), 540u) << "667 less the 127-point logo band";
    ASSERT_EQ(slot.acceptedcreativetypes_size(), 1);
    EXPECT_EQ(slot.acceptedcreativetypes(0), ad::Image);
    // The list is compared by index, so its order matters as well as its contents.
    ASSERT_EQ(slot.acceptedinteractiontype_size(), 3);
    EXPECT_EQ(slot.acceptedinteractiontype(0), ad::NoInteraction);
    EXPECT_EQ(slot.acceptedinteractiontype(1), ad::Surfing);
    EXPECT_EQ(slot.acceptedinteractiontype(2), ad::InApp);
    EXPECT_FALSE(slot.has_minimumcpm());

    // On the wire the two enumeration lists are one varint per value, not
    // packed into one length-delimited field.
    google::protobuf::UnknownFieldSet wire;
    // A normal protobuf parser accepts packed and unpacked lists alike, so the decoded checks
    // above cannot tell them apart. Parsing into an UnknownFieldSet uses no schema and keeps the
    // wire type of each field.
    ASSERT_TRUE(wire.ParseFromString(sent.body));
    std::string slotBytes;
    // Field 7 of the request holds the ad slot. Just one slot was sent, so at most one match is
    // expected.
    for (int i = 0; i < wire.field_count(); ++i)
        if (wire.field(i).number() == 7) slotBytes = wire.field(i).length_delimited();
    google::protobuf::UnknownFieldSet slotWire;
    ASSERT_TRUE(slotWire.ParseFromString(slotBytes));
    int varints = 0;
    for (int i = 0; i < slotWire.field_count(); ++i) {
        const auto& field = slotWire.field(i);
        // Fields 5 and 6 of the slot are the two enumeration lists. Packed, each would appear once
        // as a length-delimited entry instead of once per value.
        if (field.number() != 5 && field.number() != 6) continue;
        EXPECT_EQ(field.type(), google::protobuf::UnknownField::TYPE_VARINT) << "field " << field.number();
        ++varints;
    }
    // One creative type plus three interaction types make four. The count also keeps the loop from
    // passing when it found neither list.
    EXPECT_EQ(varints, 4);

    ASSERT_TRUE(outcome->answered);
    // From here on the reply side is checked: the values put in by bidWithFirstAd must come out in
    // the launch-ad record.
    ASSERT_TRUE(outcome->ad);
    EXPECT_FALSE(outcome->error);
    EXPECT_TRUE(outcome->ad->isTouTiaoAd);
    EXPECT_EQ(outcome->ad->kpAdType, ZUVLaunchAdTypeWebPage);
    EXPECT_EQ(outcome->ad->kpAdShowTime, 5);
    EXPECT_EQ(outcome->ad->kpAdImgUrl, "https://partner.test/splash.jpg");
    EXPECT_EQ(outcome->ad->kpAdGoUrl, "https://partner.test/landing");
    EXPECT_EQ(outcome->ad->showUrls, (std::vector<std::string>{"https://partner.test/show1", "https://partner.test/show2"}));
    EXPECT_EQ(outcome->ad->clickUrls, std::vector<std::string>{"https://partner.test/click"});
    EXPECT_EQ(outcome->ad->requestId, "rq-7");
}

// Calls the request builders directly, without a server, so each piece can be checked against
// changing global state.
TEST_F(AdPartnerBidTest, TheRequestIdNamesTheSignedInUserAndTheDeviceFollowsTheNetworkAndTheScreen) {
    setWallDate(1466000000);
    // The offset is added to the wall clock: 1466000000 + 30 gives 1466000030.000000, and the uid
    // 41 follows with no separator, hence the ending .00000041.
    ZUVLoginToken::setclientTimeAndServerTimeOffset(30);
    auto myself = ZUVPersonInfo::create();
    myself->uid = 41;
    ZUVPersonInfo::setMyself(myself);
    EXPECT_EQ(ZUVTouTiaoManager::getBidRequest().requestid(), Digest::md5Hex("1466000030.00000041"));

    struct NetworkCase {
        ReachabilityStatus status;
        ReachabilityCellularGeneration generation;
        ad::ConnectionType expected;
    };
    // The generation counts only on a cellular connection. WiFi paired with 2G must still give
    // Wifi, and an unreachable network paired with 4G must give ConnUnKnown.
    const std::vector<NetworkCase> networks = {
        {ReachabilityStatusViaWiFi, ReachabilityCellular2G, ad::Wifi},
        {ReachabilityStatusViaWWAN, ReachabilityCellular4G, ad::Mobile4G},
        {ReachabilityStatusViaWWAN, ReachabilityCellular3G, ad::Mobile3G},
        {ReachabilityStatusViaWWAN, ReachabilityCellular2G, ad::Mobile2G},
        {ReachabilityStatusViaWWAN, ReachabilityCellularUnknown, ad::ConnUnKnown},
        {ReachabilityStatusNotReachable, ReachabilityCellular4G, ad::ConnUnKnown},
    };
    for (const auto& network : networks) {
        Reachability::sharedReachability()->setStatus(network.status);
        Reachability::sharedReachability()->setCellularGeneration(network.generation);
        ad::Device device = ZUVTouTiaoManager::getDevice();
        // The type is set even when it is unknown, so the partner receives an explicit value
        // rather than a missing field.
        EXPECT_TRUE(device.has_conntype());
        EXPECT_EQ(device.conntype(), network.expected) << network.status << " " << network.generation;
    }

    struct ScreenCase {
        double width, height;
        uint32_t acceptedHeight;
    };
    // The band taken off the height depends on the screen: 480 - 90 = 390 on the shortest one, but
    // 1024 - 127 = 897 and 736 - 127 = 609 on the taller ones.
    for (const auto& screen : std::vector<ScreenCase>{{320, 480, 390}, {768, 1024, 897}, {414, 736, 609}}) {
        UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, screen.width, screen.height));
        // The slots are built anew from the current screen bounds on each call, which is why
        // changing the bounds is enough.
        auto slots = ZUVTouTiaoManager::getAdSlots();
        ASSERT_EQ(slots.size(), 1u);
        EXPECT_EQ(slots[0].acceptedsize(0).width(), static_cast<uint32_t>(screen.width));
        EXPECT_EQ(slots[0].acceptedsize(0).height(), screen.acceptedHeight) << screen.height;
    }
    // The main screen is shared state. It goes back to 375 by 667, the size from which the first
    // test derives its 540.
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
}

TEST_F(AdPartnerBidTest, OnlyAnAcceptableFirstAdIsTaken) {
    struct Case {
        const char* what;
        ad::BidResponse response;
        bool accepted;
    };
    // Adds an acceptable ad behind the first one. A rejection then shows that the search stops at
    // the first ad and does not fall through to a usable second. The response is taken by value,
    // so the caller's copy is untouched.
    auto withGoodSecondAd = [](ad::BidResponse response) {
        *response.add_ads() = bidWithFirstAd(ad::Image, ad::Surfing).ads(0);
        return response;
    };
    // Acceptance needs both an Image creative and one of the three interactions offered in the
    // request: none, Surfing or InApp. Download and DiaLing fail on the interaction alone, since
    // their creative is a picture.
    const std::vector<Case> cases = {
        {"picture opening a page", bidWithFirstAd(ad::Image, ad::Surfing), true},
        {"picture without interaction", bidWithFirstAd(ad::Image, ad::NoInteraction), true},
        {"picture opening an app page", bidWithFirstAd(ad::Image, ad::InApp), true},
        {"interaction left out (reads as none)", bidWithFirstAd(ad::Image, std::nullopt), true},
        {"gif first", withGoodSecondAd(bidWithFirstAd(ad::Gif, ad::Surfing)), false},
        {"html first", withGoodSecondAd(bidWithFirstAd(ad::Html, ad::Surfing)), false},
        {"video first", withGoodSecondAd(bidWithFirstAd(ad::Video, ad::Surfing)), false},
        {"download first", withGoodSecondAd(bidWithFirstAd(ad::Image, ad::Download)), false},
        {"dialling", bidWithFirstAd(ad::Image, ad::DiaLing), false},
        {"no ads", [] { ad::BidResponse r; r.set_requestid("rq-7"); return r; }(), false},
    };
    for (const auto& c : cases) {
        std::shared_ptr<NSError> error;
        auto adInfo = ZUVTouTiaoManager::adinfoFromReplyBody(c.response.SerializeAsString(), "endpoint", &error);
        EXPECT_EQ(adInfo != nullptr, c.accepted) << c.what;
        // A readable response without a usable ad is not a failure: the result is null and the
        // error stays null too. Callers can tell it from the unreadable replies in the next test,
        // which do set an error.
        EXPECT_FALSE(error) << c.what;
    }
}

TEST_F(AdPartnerBidTest, BytesThatAreNoCompleteResponseGiveNoAdAndTheParseError) {
    ad::BidResponse withoutId = bidWithFirstAd(ad::Image, ad::Surfing);
    // Dropping the id leaves a message that the ordinary serializer does not accept, hence the
    // partial serializer in the table below.
    withoutId.clear_requestid();
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The empty body is a special case: zero bytes are valid protobuf for a message with no
    // fields, so it fails only because the request id is missing. The truncated bytes stop inside
    // the ad.
    const std::vector<Case> cases = {
        {"missing request id", withoutId.SerializePartialAsString()},
        {"garbage", std::string("\xff\xfe not a bid \x07", 15)},
        {"truncated", bidWithFirstAd(ad::Image, ad::Surfing).SerializeAsString().substr(0, 20)},
        {"empty body", ""},
    };
    for (const auto& c : cases) {
        std::shared_ptr<NSError> error;
        EXPECT_FALSE(ZUVTouTiaoManager::adinfoFromReplyBody(c.bytes, "endpoint", &error)) << c.what;
        EXPECT_TRUE(URLError::isKind(error, URLErrorKind::CannotParseResponse)) << c.what;
    }

    // An out-of-range creative type on the wire: the field stays unset.
    ad::MaterialMeta meta;
    std::string creativeBytes = std::string("\x08\x63", 2);  // field 1, varint 99
    // The parse succeeds although 99 names no creative type. Protobuf sets such a value aside as
    // an unknown field, so has_creativetype stays false.
    ASSERT_TRUE(meta.ParseFromString(creativeBytes));
    EXPECT_FALSE(meta.has_creativetype());
    ad::BidResponse outOfRange;
    outOfRange.set_requestid("rq-7");
    *outOfRange.add_ads()->mutable_creative() = meta;
    std::shared_ptr<NSError> error;
    EXPECT_FALSE(ZUVTouTiaoManager::adinfoFromReplyBody(outOfRange.SerializeAsString(), "endpoint", &error));
    // The response itself is complete, so an unrecognised creative type counts as an unacceptable
    // ad and not as a parse error.
    EXPECT_FALSE(error);
}

TEST_F(AdPartnerBidTest, APartnerAdStaysAtLeastThreeSeconds) {
    // Values below 3 are raised and those in range pass through. 1 << 40 must stop at the largest
    // int32_t; plain narrowing would keep its low 32 bits, which are all zero.
    for (const auto& [switchValue, expected] : std::vector<std::pair<int64_t, int32_t>>{
             {1, 3}, {3, 3}, {8, 8}, {int64_t(1) << 40, 2147483647}}) {
        // The setting is read on each conversion, so a new value applies to the next ad without
        // any reset.
        ZUVDataManager::sharedDataManager()->setVersionInfo({{"showToutiaoAdTime", switchValue}});
        auto adInfo = ZUVTouTiaoManager::adinfoFromBidResponse(bidWithFirstAd(ad::Image, ad::Surfing));
        ASSERT_TRUE(adInfo);
        EXPECT_EQ(adInfo->kpAdShowTime, expected) << switchValue;
    }
}

TEST_F(AdPartnerBidTest, APartnerThatDoesNotAnswerIsGivenUpAfterFiveSeconds) {
    LoopbackServer::Reply silent;
    silent.neverAnswer = true;
    server.reply("POST", kPartnerBidPath, silent);
    auto outcome = startBid();
    runUntilIdle();
    // The request did reach the server, so the later failure comes from waiting and not from a
    // failed connection.
    EXPECT_EQ(server.requestCount(), 1u);
    // The two steps bracket the limit: still waiting at 4.9 s, given up at 5.0 s.
    advance(4.9);
    EXPECT_FALSE(outcome->answered);
    advance(0.1);
    ASSERT_TRUE(outcome->answered);
    EXPECT_FALSE(outcome->ad);
    EXPECT_TRUE(URLError::isKind(outcome->error, URLErrorKind::TimedOut));
    advance(10);  // nothing more arrives (the startBid completion checks)
}

// The three bids run one after another against the same server, so the request count at the end
// covers all of them.
TEST_F(AdPartnerBidTest, FailedExchangesGiveNoAdWithTheirError) {
    server.replyJson("POST", kPartnerBidPath, "{}", 500);
    auto refused = startBid();
    runUntilIdle();
    ASSERT_TRUE(refused->answered);
    EXPECT_FALSE(refused->ad);
    // The status decides before the body does: "{}" is no bid response either, yet the error
    // reported is HTTPStatus and not CannotParseResponse.
    EXPECT_TRUE(URLError::isKind(refused->error, URLErrorKind::HTTPStatus));

    // Plain HTTP reaches only this device: an outside endpoint must be https.
    setSetting(SettingsKey::adPartnerEndpoint, "http://ads.partner.test/lb/api/online");
    // The endpoint setting is read when a bid starts, so the change above already applies to this
    // one.
    auto insecure = startBid();
    runUntilIdle();
    ASSERT_TRUE(insecure->answered);
    EXPECT_FALSE(insecure->ad);
    EXPECT_TRUE(URLError::isKind(insecure->error, URLErrorKind::InsecureConnection));

    // Without an endpoint the launch still hears back, and nothing is sent.
    setSetting(SettingsKey::adPartnerEndpoint, "");
    auto unconfigured = startBid();
    runUntilIdle();
    ASSERT_TRUE(unconfigured->answered);
    EXPECT_FALSE(unconfigured->ad);
    // Any error will do here; what matters is that the completion runs, so a launch waiting for it
    // is not left hanging.
    EXPECT_TRUE(unconfigured->error);
    // Still the one request of the refused bid, so the later two added nothing.
    EXPECT_EQ(server.requestCount(), 1u);
}

}  // namespace
