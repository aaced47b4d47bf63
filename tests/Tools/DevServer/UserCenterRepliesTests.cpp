// The user centres' replies on the local server: a person's details, an
// account's own details with its coins and bound kinds, the coin figures,
// the centre's drawn background, and the background upload served back and
// answered from then on.
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

#include "DataCenter/Network/ZUVUploadFile.h"
#include "DevServerTest.h"
#include "Digest.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UserCenterReplies.h"

namespace {

// Talks to the local server the way the app does and checks what comes back. signInPhone has to
// run before a test reads uid, because it stores the account's id there and hands back the token
// for the later calls. upload sends a picture through the shared data manager and pumps the loop
// until the answer is in. Picture addresses found in the replies are then fetched with a plain
// HTTP client, so the tests cover the files behind the addresses as well as the replies.
class UserCenterRepliesTest : public DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        startServer();
    }

    // Sends the password as its MD5 hex. If the reply lacks a field, uid becomes 0 and the token
    // is empty, and the test goes on.
    std::string signInPhone() {
        auto call = callKey("LoginByPhone", {{"phone", kDevPhone}, {"pwd", Digest::md5Hex(kDevPassword)}});
        EXPECT_TRUE(call.result->success);
        uid = call.result->dataOriginal().value("uid", int64_t{0});
        return call.result->dataOriginal().value("token", "");
    }

    // Sends any bytes under the same file name and JPEG type, so a different answer for different
    // bytes comes from their content. The Call is copied after runUntilIdle, when the completion
    // has had its chance to fill it.
    Call upload(const std::string& token, std::vector<uint8_t> bytes) {
        auto call = std::make_shared<Call>();
        ZUVDataManager::sharedDataManager()->postFileType(
            1, {{"token", token}}, {ZUVUploadFile::create(std::move(bytes), "img", "backImage.jpg", "image/jpeg")},
            call->completion());
        runUntilIdle();
        return *call;
    }

    // Stays 0 until signInPhone has run.
    int64_t uid = 0;
};

TEST_F(UserCenterRepliesTest, DetailsOfAPersonAndOfTheAccountItself) {
    const int64_t person = server->withCatalogue([](Catalogue& catalogue) { return catalogue.people()[2].uid; });
    auto other = callKey("GetUserDetailInfo", {{"uid", person}});
    ASSERT_TRUE(other.result->success);
    EXPECT_EQ(other.result->dataOriginal()["uid"], person);
    EXPECT_TRUE(other.result->dataOriginal().contains("fansCount"));
    EXPECT_FALSE(other.result->dataOriginal().contains("biAmount")) << "coins are the owner's to see";
    EXPECT_EQ(callKey("GetUserDetailInfo", {{"uid", 99}}).result->errcode, UserCenterReplies::kUnknownUser);

    const std::string token = signInPhone();
    auto own = callKey("GetUserDetailInfo", {{"uid", uid}, {"token", token}});
    ASSERT_TRUE(own.result->success) << own.result->dataResponse().dump();
    const Json& data = own.result->dataOriginal();
    EXPECT_EQ(data["uid"], uid);
    for (const char* key : {"address", "linkMan", "linkPhone", "boundList", "biAmount", "rewardPrice", "winMoney"})
        EXPECT_TRUE(data.contains(key)) << key;
    EXPECT_TRUE(data["boundList"].is_object());

    auto coins = callKey("GetUserCoins", {{"token", token}});
    ASSERT_TRUE(coins.result->success);
    // Compares the two replies with each other instead of with a fixed number, so the account's
    // starting coins may change without breaking the test.
    EXPECT_EQ(coins.result->dataOriginal()["biAmount"], data["biAmount"]);
    EXPECT_EQ(coins.result->dataOriginal()["MaxVideoUploadNumPerDay"], UserCenterReplies::kMaxUploadsPerDay);
    EXPECT_EQ(callKey("GetUserCoins").result->errcode, UserCenterReplies::kNotSignedIn);
}

// A centre whose owner set no background shows one of the photographs the
// build drew, never a still of a video.
TEST_F(UserCenterRepliesTest, WithoutABackgroundOfTheirOwnPeopleHaveADrawnPhotograph) {
    const std::string token = signInPhone();
    const int64_t person = server->withCatalogue([](Catalogue& catalogue) { return catalogue.people()[2].uid; });
    httplib::Client client("127.0.0.1", server->port());
    // Covers the signed-in account and another person; uid is valid here because signInPhone ran
    // first.
    for (int64_t shown : {uid, person}) {
        const std::string url =
            callKey("GetUserDetailInfo", {{"uid", shown}, {"token", token}}).result->dataOriginal().value("backImgUrl", "");
        // rfind with position 0 can match at the very start alone, which makes this a prefix
        // check. It has to be an ASSERT, since the substr below cuts off the site's base and
        // relies on it being there.
        ASSERT_EQ(url.rfind(server->webSiteBase() + "/media/drawn/background-", 0), 0u) << url;
        auto served = client.Get(url.substr(server->webSiteBase().size()).c_str());
        ASSERT_TRUE(served);
        EXPECT_EQ(served->status, 200) << url;
        EXPECT_EQ(served->get_header_value("Content-Type"), "image/png");
    }
}

TEST_F(UserCenterRepliesTest, AnUploadedBackgroundIsServedAndAnswered) {
    const std::string token = signInPhone();
    auto jpeg = UIImageJPEGRepresentation(UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(8, 8)), 0.6);
    auto call = upload(token, jpeg);
    ASSERT_TRUE(call.result && call.result->success) << call.result->dataResponse().dump();
    const std::string url = call.result->dataOriginal().value("url", "");
    ASSERT_EQ(url.rfind(server->webSiteBase() + "/media/upload/", 0), 0u) << url;
    httplib::Client client("127.0.0.1", server->port());
    auto served = client.Get(url.substr(server->webSiteBase().size()).c_str());
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    // Byte for byte: the server must hand back the upload as it came, without encoding it again.
    EXPECT_EQ(served->body, std::string(jpeg.begin(), jpeg.end()));
    EXPECT_EQ(callKey("GetUserDetailInfo", {{"uid", uid}, {"token", token}}).result->dataOriginal()["backImgUrl"], url);

    // The token, file name and type are the ones that worked above, so it is the three bytes that
    // are refused.
    EXPECT_EQ(upload(token, {'n', 'o', 't'}).result->errcode, -8) << "no picture";
    EXPECT_EQ(upload("", jpeg).result->errcode, UserCenterReplies::kNotSignedIn);
}

}  // namespace
