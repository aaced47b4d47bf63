// The local server's stand-in for the ad partner: the client's own bid
// against it wins a splash ad whose picture, page and tracking addresses
// the server serves; what is no bid request is refused.
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

#include "AdPartnerBids.h"
#include "App/Ads/ZUVLaunchAdInfo.h"
#include "App/Ads/ZUVTouTiaoManager.h"
#include "App/Ads/ad.pb.h"
#include "DevServerTest.h"
#include "MediaLinks.h"
#include "NSURL.h"

namespace {

class AdPartnerBidsTest : public DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        // The client is pointed at this server in place of the partner, so its bid travels the
        // real way over HTTP. The address needs the server's base, which is known once the base
        // class has set up.
        setSetting(SettingsKey::adPartnerEndpoint, server->webSiteBase() + AdPartnerBids::kBidPath);
        // The ad's landing page has to exist in the web folder, or following the ad would not
        // answer 200.
        writeFile(web + AdPartnerBids::kLandingPath, "<p>partner</p>");
        // The display time comes from the app's version info and not from the bid. The 4 set here
        // is expected back as the ad's kpAdShowTime.
        ZUVDataManager::sharedDataManager()->setVersionInfo({{"showToutiaoAdTime", 4}});
    }
};

TEST_F(AdPartnerBidsTest, TheClientsBidWinsACatalogueCoverWithTrackingTheServerAnswers) {
    std::shared_ptr<ZUVLaunchAdInfo> won;
    std::shared_ptr<NSError> failure;
    // The callback writes to locals by reference, so runUntilIdle must finish the request before
    // the test leaves this scope.
    ZUVTouTiaoManager::getTouTiaoAdCompletion([&](const auto& ad, const auto& error) {
        won = ad;
        failure = error;
    });
    runUntilIdle();
    ASSERT_TRUE(won) << (failure ? failure->localizedDescription() : "no answer");
    EXPECT_TRUE(won->isTouTiaoAd);
    EXPECT_EQ(won->kpAdShowTime, 4);
    MediaLinks links(server->webSiteBase());
    // The expected cover address is built with MediaLinks on the same base, so both sides follow
    // one rule for such addresses.
    EXPECT_EQ(won->kpAdImgUrl, links.cover(AdPartnerBids::kAdVideo));
    EXPECT_EQ(won->kpAdGoUrl, server->webSiteBase() + AdPartnerBids::kLandingPath);
    EXPECT_FALSE(won->requestId.empty());
    ASSERT_EQ(won->showUrls.size(), 1u);
    ASSERT_EQ(won->clickUrls.size(), 1u);

    httplib::Client client("127.0.0.1", server->port());
    client.set_read_timeout(60, 0);  // a clip is made on its first request: slow on a busy machine
    for (const std::string& url : {won->kpAdImgUrl, won->kpAdGoUrl, won->showUrls[0], won->clickUrls[0]}) {
        auto parsed = NSURL::URLWithString(url);
        ASSERT_TRUE(parsed) << url;
        // The client takes a path with its query, so the question mark is added only when there is
        // a query. Without the query, a tracking call would lose what it carries.
        auto reply = client.Get((parsed->path() + (parsed->query().empty() ? "" : "?" + parsed->query())).c_str());
        ASSERT_TRUE(reply) << url;
        EXPECT_EQ(reply->status, 200) << url;
    }
    auto calls = server->partnerCalls();
    // Five requests were made, but the cover and the landing page are ordinary files and do not
    // count as partner calls: 1 bid + 1 show + 1 click = 3.
    ASSERT_EQ(calls.size(), 3u) << "the bid, then its show and click tracking";
    EXPECT_EQ(calls[0].method, "POST");
    EXPECT_EQ(calls[0].path, AdPartnerBids::kBidPath);
    EXPECT_TRUE(server->apiCalls().empty()) << "the partner's paths are no API calls";
}

TEST_F(AdPartnerBidsTest, ASlotWithoutPicturesGetsNoAdAndOtherBytesAreRefused) {
    // Starts from the client's real request and changes a single thing, so the missing ad can be
    // put down to the accepted types. They are cleared first because adding to a repeated field
    // keeps what is already in it.
    ad::BidRequest request = ZUVTouTiaoManager::getBidRequest();
    request.mutable_adslots(0)->clear_acceptedcreativetypes();
    request.mutable_adslots(0)->add_acceptedcreativetypes(ad::Video);
    httplib::Client client("127.0.0.1", server->port());
    auto reply = client.Post(AdPartnerBids::kBidPath, request.SerializeAsString(), ZUVTouTiaoManager::kBidContentType);
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200);
    ad::BidResponse response;
    ASSERT_TRUE(response.ParseFromString(reply->body));
    // Having no ad to offer is a normal answer: status 200, the request's own id and an empty
    // list.
    EXPECT_EQ(response.requestid(), request.requestid());
    EXPECT_EQ(response.ads_size(), 0);

    // Bytes that are no bid request get a 400 instead, so the client can tell a refusal from an
    // empty offer.
    auto refused = client.Post(AdPartnerBids::kBidPath, "{\"not\": \"protobuf\"}", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
}

}  // namespace
