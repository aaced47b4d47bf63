// The live partner's signed user data: the signed-in account's, signed
// with the key the partner's kit checks; nothing for a visitor.
#include <gtest/gtest.h>

#include "DataCenter/Login/ZUVLoginToken.h"
#include "DevServerTest.h"
#include "LivePartnerSettings.h"
#include "LivePartnerSignIn.h"
#include "LivePartnerUser.h"

namespace {

using LivePartnerSignInTest = DevServerTest;

TEST_F(LivePartnerSignInTest, TheAccountsPartnerDataIsSignedWithThePartnersKey) {
    setSetting(SettingsKey::livePartnerSignKey, "server-test-key");
    EXPECT_EQ(callKey("YzbLoginSign").result->errcode, LivePartnerSignIn::kNotSignedIn);

    signInNewAccount();
    auto reply = callKey("YzbLoginSign", {{"token", ZUVLoginToken::getToken().value_or("")}});
    ASSERT_TRUE(reply.result->success);
    const LivePartnerUser user = LivePartnerUser::fromJson(reply.result->dataOriginal());
    EXPECT_TRUE(user.xuid.starts_with("dev-live-"));
    EXPECT_FALSE(user.nickname.empty());
    EXPECT_TRUE(user.isSignedWith("server-test-key"));
    EXPECT_FALSE(user.isSignedWith("another-key"));
}

}  // namespace
