// The local server's sign-out, which hands the device a fresh visitor
// account, and the profile picture upload, served back and answered as the
// account's picture from then on.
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

class AccountSessionRepliesTest : public DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        startServer();
    }

    // Sends the password as its MD5 digest, as the login call expects it. The reply is returned by
    // value, so it outlives the call it came from. The check is an EXPECT because an ASSERT cannot
    // be used in a function that returns a value.
    Json signInPhone() {
        auto call = callKey("LoginByPhone", {{"phone", kDevPhone}, {"pwd", Digest::md5Hex(kDevPassword)}});
        EXPECT_TRUE(call.result->success);
        return call.result->dataOriginal();
    }

    // Posts the bytes as a file and hands back the finished call. The result is there only after
    // runUntilIdle, so the copy must be taken after it. The file name and type claim a JPEG
    // whatever the bytes are, which lets a test send something that is no picture.
    Call uploadAvatar(const std::string& token, std::vector<uint8_t> bytes) {
        auto call = std::make_shared<Call>();
        ZUVDataManager::sharedDataManager()->postFileType(
            0, {{"token", token}}, {ZUVUploadFile::create(std::move(bytes), "img", "userIcon.jpg", "image/jpeg")},
            call->completion());
        runUntilIdle();
        return *call;
    }
};

TEST_F(AccountSessionRepliesTest, ASignOutAnswersAFreshVisitorAndEndsTheToken) {
    // A missing token and an unknown one are refused with the same code.
    EXPECT_EQ(callKey("Logout").result->errcode, UserCenterReplies::kNotSignedIn);
    EXPECT_EQ(callKey("Logout", {{"token", "never-issued"}}).result->errcode, UserCenterReplies::kNotSignedIn);

    const Json account = signInPhone();
    const std::string token = account.value("token", "");
    auto call = callKey("Logout", {{"token", token}});
    ASSERT_TRUE(call.result->success) << call.result->dataResponse().dump();
    const Json& visitor = call.result->dataOriginal();
    EXPECT_EQ(visitor["type"], 7);
    EXPECT_GT(visitor.value("uid", int64_t{0}), 0);
    // Signing out must not hand the same account back under another type.
    EXPECT_NE(visitor["uid"], account["uid"]);
    EXPECT_FALSE(visitor.contains("token")) << "the app keeps no token for the visitor";
    EXPECT_EQ(visitor.value("nick", "").rfind("游客", 0), 0u) << visitor.dump();
    for (const char* key : {"UpType", "cosUpload"}) EXPECT_TRUE(visitor.contains(key)) << key;

    // The token worked until the sign-out, so this refusal shows that the server dropped it. A
    // second sign-out with it is refused too.
    EXPECT_EQ(callKey("GetUserCoins", {{"token", token}}).result->errcode, UserCenterReplies::kNotSignedIn)
        << "the signed-out token stands for nobody";
    EXPECT_EQ(callKey("Logout", {{"token", token}}).result->errcode, UserCenterReplies::kNotSignedIn);
}

TEST_F(AccountSessionRepliesTest, AnUploadedAvatarIsServedAndBecomesTheAccountsPicture) {
    const std::string token = signInPhone().value("token", "");
    // The encoded bytes are kept, as they are compared later with what the server sends back.
    auto jpeg = UIImageJPEGRepresentation(UIImage::imageFilledWithColor(UIColor::blueColor(), CGSizeMake(8, 8)), 0.6);
    auto call = uploadAvatar(token, jpeg);
    ASSERT_TRUE(call.result && call.result->success) << call.result->dataResponse().dump();
    const std::string url = call.result->dataOriginal().value("url", "");
    ASSERT_EQ(url.rfind(server->webSiteBase() + "/media/upload/", 0), 0u) << url;
    httplib::Client client("127.0.0.1", server->port());
    // The HTTP client already knows host and port and wants just the path, so the base checked
    // above is cut off the address.
    auto served = client.Get(url.substr(server->webSiteBase().size()).c_str());
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    // Byte for byte the same: the picture is stored as sent, not encoded anew.
    EXPECT_EQ(served->body, std::string(jpeg.begin(), jpeg.end()));
    // Signs in again, because the reply from before the upload still holds the old picture.
    EXPECT_EQ(signInPhone()["head"], url) << "later sign-ins answer the new picture";

    // The upload still calls itself image/jpeg, so the refusal has to come from the bytes
    // themselves.
    EXPECT_EQ(uploadAvatar(token, {'n', 'o', 't'}).result->errcode, -8) << "no picture";
    // Here the picture is good and the account is what is lacking.
    EXPECT_EQ(uploadAvatar("", jpeg).result->errcode, UserCenterReplies::kNotSignedIn);
}

}  // namespace
