// The server's side of the delivery address: saving needs an account and
// texts of reasonable length; what was saved comes back in the account's
// own details and in its token sign-in, also after a restart, and stays
// the account's own.
#include <gtest/gtest.h>

#include <string>

#include "DataCenter/Login/ZUVLoginToken.h"
#include "DeliveryAddressReplies.h"
#include "DevServerTest.h"

namespace {

class DeliveryAddressRepliesTest : public DevServerTest {
protected:
    // Adds the signed-in account's token to the parameters and leaves them as they are when nobody
    // is signed in.
    Json withToken(Json parameters) {
        if (auto token = ZUVLoginToken::getToken()) parameters["token"] = *token;
        return parameters;
    }
    static Json address(const std::string& text, const std::string& phone = "13812345678",
                        const std::string& man = "张三") {
        return {{"address", text}, {"linkPhone", phone}, {"linkMan", man}};
    }
    // Asks for the given uid with the token of whoever is signed in at the time, so the uid and
    // the asking account can differ. The last test relies on that.
    Json ownDetails(int64_t uid) { return callKey("GetUserDetailInfo", withToken({{"uid", uid}})).result->dataOriginal(); }
};

TEST_F(DeliveryAddressRepliesTest, SavingNeedsAnAccountAndTextsOfReasonableLength) {
    EXPECT_EQ(callKey("ChangeUserAddress", address("北京市,东城区,X")).result->errcode,
              DeliveryAddressReplies::kNotSignedIn);
    const int64_t account = signInNewAccount();
    EXPECT_EQ(ownDetails(account).value("address", std::string("<none>")), "") << "nothing saved yet";

    const std::string longest(DeliveryAddressReplies::kLongestText, 'a');
    // One field at a time is a single character over kLongestText while the other two are
    // acceptable, so each limit is tested by itself.
    for (const Json& tooLong : {address(longest + "b"), address("a,b", longest + "1"), address("a,b", "1", longest + "c")})
        EXPECT_EQ(callKey("ChangeUserAddress", withToken(tooLong)).result->errcode, DeliveryAddressReplies::kRefused);
    EXPECT_EQ(ownDetails(account).value("address", std::string("<none>")), "") << "a refusal keeps nothing";

    EXPECT_TRUE(callKey("ChangeUserAddress", withToken(address("浙江省,杭州市,西湖区,文三路1号"))).result->success);
    const Json details = ownDetails(account);
    EXPECT_EQ(details.value("address", ""), "浙江省,杭州市,西湖区,文三路1号");
    EXPECT_EQ(details.value("linkPhone", ""), "13812345678");
    EXPECT_EQ(details.value("linkMan", ""), "张三");
}

TEST_F(DeliveryAddressRepliesTest, TheAddressComesBackInTheSignInAfterARestartAndIsNobodyElses) {
    // Set before the first start, so that both servers work with the same file and the account and
    // address outlast the restart.
    stateFile = Sandbox::temporaryDirectory() + "/state.json";
    startServer(true);
    const int64_t account = signInNewAccount();
    // Kept from before the restart; the new server must still accept it.
    const std::string token = ZUVLoginToken::getToken().value_or("");
    ASSERT_TRUE(callKey("ChangeUserAddress", withToken(address("北京市,东城区,X号, 2层", "13800000000", "李四")))
                    .result->success);

    startServer(true);
    const Json again = callKey("LoginByToken", {{"token", token}}).result->dataOriginal();
    EXPECT_EQ(again.value("uid", int64_t{0}), account);
    EXPECT_EQ(again.value("address", ""), "北京市,东城区,X号, 2层");
    EXPECT_EQ(again.value("linkMan", ""), "李四");
    EXPECT_EQ(ownDetails(account).value("linkPhone", ""), "13800000000");

    // Signing in a second account replaces the current token. From here on, ownDetails(account)
    // asks for the first account's details as the second one.
    const int64_t other = signInNewAccount();
    EXPECT_EQ(ownDetails(other).value("address", std::string("<none>")), "");
    // Here the key has to be absent altogether, unlike an account's own details, where an address
    // not yet saved comes as an empty text.
    EXPECT_FALSE(ownDetails(account).contains("address")) << "another account's details carry no address";
}

}  // namespace
