// The server's side of downloads and shares: the daily download allowance
// per account, the videos whose files misbehave on purpose, and the share
// page's checksum check.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "DataCenter/Login/ZUVLoginToken.h"
#include "DevServerTest.h"
#include "Digest.h"
#include "DownloadReplies.h"
#include "SharePage.h"

namespace {

// Adds a deliberately missing video and an allowance helper to the server fixture. SetUp starts
// the server through the virtual serverOptions(), so the override applies from the first start on.
class DownloadRepliesTest : public DevServerTest {
protected:
    DevServer::Options serverOptions() const override {
        DevServer::Options options = DevServerTest::serverOptions();
        options.mediaFaults.notFound = 3002;
        return options;
    }

    // "cntAvailable" of one allowance request, -1 when it was refused.
    int64_t available(int64_t vid = 3001) {
        Json parameters = {{"myuid", account}, {"vid", vid}};
        // A visitor has no stored token and sends none, which the server refuses; available()
        // turns that into -1.
        if (auto token = ZUVLoginToken::getToken()) parameters["token"] = *token;
        auto call = callKey("GetDownCountAvailable", parameters);
        if (!call.result->success) return -1;
        EXPECT_EQ(call.result->dataOriginal().value("cntMax", int64_t{0}), DownloadReplies::kDailyDownloads);
        return call.result->dataOriginal().value("cntAvailable", int64_t{-1});
    }

    // 0 until a test signs in and stores the id here.
    int64_t account = 0;
};

TEST_F(DownloadRepliesTest, TheAllowanceFallsToZeroAndStartsAgainOnTheServiceDay) {
    EXPECT_EQ(available(), -1);  // a visitor
    // 15:00 UTC is 23:00 of the service's day.
    setWallDate(1465916400);
    // Set before the restart, because serverOptions() reads it when the server is made. The port
    // is kept, as the client has already made a call and holds on to its API address.
    stateFile = Sandbox::temporaryDirectory() + "/state.json";
    startServer(true);
    account = signInNewAccount();
    // The reply gives the count before the request itself is taken off, so the first answer is the
    // full 5.
    for (int64_t left : {5, 4, 3}) EXPECT_EQ(available(), left);
    // The count outlives a restart of the server.
    startServer(true);
    // Goes on from 3 to 2. The fifth request gets 1, the sixth and seventh 0: the count does not
    // go below zero.
    for (int64_t left : {2, 1, 0, 0}) EXPECT_EQ(available(), left);

    advance(3600);  // 16:00 UTC: the service's next day
    EXPECT_EQ(available(), 5);
}

TEST_F(DownloadRepliesTest, TheSharePageSaysWhetherTheLinksChecksumHolds) {
    // The template has to be in the web folder before the server that uses it starts.
    writeFile(web + "/" + SharePage::kTemplateFile, "{{title}}|{{cover}}|{{verdict}}");
    startServer();
    // The pair holds copies of the id and title, so they can be used after the catalogue access
    // has ended.
    auto [vid, title] = server->withCatalogue(
        [](Catalogue& catalogue) { return std::pair{catalogue.videos().front().vid, catalogue.videos().front().title}; });
    const std::string query = "vid=" + std::to_string(vid) + "&cid=0&ver=1.0.0";
    // The sum covers the path without its leading slash, the query in the order sent and the
    // constant; the sum parameter is left out.
    const std::string sum = Digest::md5Hex("sharepage/share.html?" + query + kSalt);

    httplib::Client client("127.0.0.1", server->port());
    auto good = client.Get("/sharepage/share.html?" + query + "&sum=" + sum);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->status, 200);
    EXPECT_EQ(good->body, SharePage::htmlEscaped(title) + "|" + server->webSiteBase() + "/media/cover/" +
                              std::to_string(vid) + ".jpg|" + SharePage::kChecksumHolds);

    // A sum of zeros, a good sum with cid changed from 0 to 2, and no sum at all.
    for (std::string target : {"/sharepage/share.html?" + query + "&sum=" + std::string(32, '0'),
                               "/sharepage/share.html?vid=" + std::to_string(vid) + "&cid=2&ver=1.0.0&sum=" + sum,
                               "/sharepage/share.html?" + query}) {
        auto bad = client.Get(target);
        ASSERT_TRUE(bad);
        EXPECT_NE(bad->body.find(SharePage::kChecksumFails), std::string::npos) << target;
    }
    auto unknown = client.Get("/sharepage/share.html?vid=99&cid=0&ver=1&sum=" + sum);
    ASSERT_TRUE(unknown);
    // The text before the first "|" is the template's title.
    EXPECT_EQ(unknown->body.substr(0, unknown->body.find('|')), SharePage::kUnknownVideo);
    EXPECT_EQ(SharePage::htmlEscaped("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;");
}

TEST_F(DownloadRepliesTest, TheVideoTheSwitchNamesIsNotFound) {
    httplib::Client client("127.0.0.1", server->port());
    auto missing = client.Get("/media/video/3002.mp4");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(MediaFaults::fromSettings({{"ignoreRange", 3001}, {"notFound", "3002"}, {"slow", -4}}).ignoreRange, 3001);
    // A number given as a string is not converted: it leaves the switch at 0, as missing settings
    // do.
    EXPECT_EQ(MediaFaults::fromSettings({{"notFound", "3002"}}).notFound, 0);
    EXPECT_EQ(MediaFaults::fromSettings(nullptr).slow, 0);
}

}  // namespace
