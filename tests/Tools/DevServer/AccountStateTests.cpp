// The app's accounts on the local server: each has a profile of its own
// that every sign-in and token login answers, and what an account did
// (sign-ins, comments, likes, purchases, edits) outlives a restart of the
// server that keeps a state file.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "AccountProfiles.h"
#include "AccountReplies.h"
#include "DevServerTest.h"
#include "Digest.h"
#include "ImageCodec.h"
#include "NSFileManager.h"
#include "Sandbox.h"

namespace {

class AccountStateTest : public DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        // The path has to be set before startServer. Set later, it would come too late for the
        // server already running.
        stateFile = Sandbox::temporaryDirectory() + "/server/state.json";
        startServer();
    }

    // Signs the development account in and returns its profile by value. Each call is a new
    // sign-in, so a test that needs one token throughout keeps the one from its first call.
    Json phoneSignIn() {
        auto call = callKey("LoginByPhone", {{"phone", kDevPhone}, {"pwd", Digest::md5Hex(kDevPassword)}});
        EXPECT_TRUE(call.result->success) << call.result->dataResponse().dump();
        return call.result->dataOriginal();
    }

    // The status of a GET of `url` on the server.
    int statusOf(const std::string& url) {
        // Addresses in replies are absolute, while the client wants a path, so the server's own
        // base is checked and cut off. When no answer comes at all the result is -1, which no HTTP
        // status equals.
        const std::string base = server->webSiteBase();
        EXPECT_EQ(url.rfind(base, 0), 0u) << url;
        httplib::Client client("127.0.0.1", server->port());
        auto response = client.Get(url.substr(base.size()).c_str());
        return response ? response->status : -1;
    }

    // The newest comment under `vid`, as the comment list answers it.
    Json newestComment(int64_t vid) {
        // One comment from position 0 is enough because the list starts with the newest. With an
        // empty list at(0) throws, so the test fails there instead of comparing nothing.
        auto list = callKey("GetVideoCommentList", {{"vid", vid}, {"from", 0}, {"cnt", 1}});
        return list.result->dataOriginal().at(0);
    }

    // The first video that costs something but no more than the coins an account starts with, so
    // that an account which has spent nothing can buy it. Answers 0 when there is none, which the
    // caller has to check.
    int64_t pricedVideo() {
        return server->withCatalogue([](Catalogue& catalogue) {
            for (const auto& video : catalogue.videos())
                if (video.price > 0 && video.price <= Catalogue::kStartingCoins) return video.vid;
            // Written as int64_t{0} because a lambda without a declared return type needs the same
            // type from each return, and the other one gives a vid.
            return int64_t{0};
        });
    }
};

TEST_F(AccountStateTest, ATokenLoginAnswersTheAccountItsSignInAnswered) {
    // This reply is the yardstick: the token login below must give the same profile without a
    // phone number or password.
    const Json signedIn = phoneSignIn();
    const std::string token = signedIn["token"].get<std::string>();
    EXPECT_EQ(signedIn["type"], 0);
    EXPECT_EQ(signedIn["nick"], "开发用户");
    EXPECT_EQ(signedIn["phone"], kDevPhone);

    auto byToken = callKey("LoginByToken", {{"token", token}});
    ASSERT_TRUE(byToken.result->success);
    const Json& configuration = byToken.result->dataOriginal();
    for (const char* key : {"uid", "type", "nick", "gender", "head", "sign", "phone", "boundList", "biAmount"})
        EXPECT_EQ(configuration[key], signedIn[key]) << key;
    EXPECT_EQ(configuration["token"], token);
    // A token login answers more than the profile. The app's settings come in the same object, so
    // the two must not overwrite each other.
    EXPECT_EQ(configuration["showLive"], 1) << "and the configuration around it";

    // A partner account keeps its own type and name.
    auto partner = callKey("LoginByThirdparty", {{"type", 3}, {"tpuid", kDevPartnerUid}, {"nick", "微博用户"}});
    ASSERT_TRUE(partner.result->success);
    auto partnerAgain = callKey("LoginByToken", {{"token", partner.result->dataOriginal()["token"]}});
    // The type sent at the partner sign-in is 3, and it must come back from the token alone, where
    // no type is sent.
    EXPECT_EQ(partnerAgain.result->dataOriginal()["type"], 3);
    EXPECT_EQ(partnerAgain.result->dataOriginal()["nick"], "微博用户");
}

TEST_F(AccountStateTest, EveryAccountHasANameAndAServedPicture) {
    const int64_t visitor = signInNewAccount();
    const std::string visitorToken = ZUVLoginToken::getToken().value_or("");
    // The lambda returns the number itself, so nothing refers into the catalogue once
    // withCatalogue is done.
    const int64_t vid = server->withCatalogue([](Catalogue& catalogue) { return catalogue.videos().front().vid; });
    ASSERT_TRUE(callKey("PublishComment", {{"vid", vid}, {"content", "路过"}, {"token", visitorToken}}).result->success);
    Json comment = newestComment(vid);
    EXPECT_EQ(comment["uid"], visitor);
    // The expected name is built with the server's own helper from the visitor's id, so the test
    // holds if the wording of such names changes.
    EXPECT_EQ(comment["nick"], AccountProfiles::ownName(AccountProfiles::kVisitorNick, std::to_string(visitor)));
    EXPECT_EQ(statusOf(comment["head"]), 200);

    // A phone registered during the run is named after its number; its
    // picture is drawn like everybody's.
    const std::string phone = "13912345678";
    // The steps depend on each other: a code is asked for, the number is registered with that
    // code, and then it can sign in with the digest it registered.
    ASSERT_TRUE(callKey("SendPhoneCode", {{"phone", phone}, {"type", 1}}).result->success);
    const std::string digest = Digest::md5Hex("secret1");
    ASSERT_TRUE(callKey("RegisterByPhone", {{"phone", phone}, {"pwd", digest}, {"code", kDevSmsCode}}).result->success);
    auto registered = callKey("LoginByPhone", {{"phone", phone}, {"pwd", digest}});
    ASSERT_TRUE(registered.result->success);
    // The name ends in the last four digits, so 13912345678 gives 5678.
    EXPECT_EQ(registered.result->dataOriginal()["nick"], "用户5678");
    const std::string head = registered.result->dataOriginal()["head"];
    ASSERT_EQ(statusOf(head), 200);
    httplib::Client client("127.0.0.1", server->port());
    auto picture = client.Get(head.substr(server->webSiteBase().size()).c_str());
    ASSERT_TRUE(picture);
    // A status of 200 could also come with a page of text, so the body is decoded to prove that it
    // is a picture.
    EXPECT_TRUE(ImageCodec::decode(std::vector<std::uint8_t>(picture->body.begin(), picture->body.end())));
}

TEST_F(AccountStateTest, TheAccountsProfileEditsAreKept) {
    const std::string token = phoneSignIn()["token"].get<std::string>();
    auto renamed = callKey("ChangeUserNick", {{"nick", "新名字"}, {"token", token}});
    ASSERT_TRUE(renamed.result->success) << renamed.result->dataResponse().dump();
    // A flag of 0 means the name was accepted. A taken name gives 1 further down.
    EXPECT_EQ(renamed.result->dataOriginal()["flag"], 0);
    EXPECT_EQ(renamed.result->dataOriginal()["yzb_login_sign"]["nickname"], "新名字");
    // The edit is answered with a signed block. Its sign is checked for being present, not for its
    // value.
    EXPECT_FALSE(renamed.result->dataOriginal()["yzb_login_sign"].value("sign", "").empty());
    auto gender = callKey("UserSetGender", {{"gender", 2}, {"token", token}});
    ASSERT_TRUE(gender.result->success);
    // The signed block carries the gender as text, while the token login below gives it as a
    // number.
    EXPECT_EQ(gender.result->dataOriginal()["yzb_login_sign"]["sex"], "2");
    // Asking again by token shows that the edits were stored and not merely echoed in their own
    // replies.
    auto again = callKey("LoginByToken", {{"token", token}});
    EXPECT_EQ(again.result->dataOriginal()["nick"], "新名字");
    EXPECT_EQ(again.result->dataOriginal()["gender"], 2);

    // A catalogue person's name is taken; an empty or long one, or no
    // account, is refused.
    const std::string taken = server->withCatalogue([](Catalogue& catalogue) { return catalogue.people()[3].nick; });
    // A taken name is reported by the flag in the reply's data, unlike the refusals below, which
    // come as error codes.
    EXPECT_EQ(callKey("ChangeUserNick", {{"nick", taken}, {"token", token}}).result->dataOriginal()["flag"], 1);
    // A single space counts as empty, so the name is not judged by its length alone.
    EXPECT_EQ(callKey("ChangeUserNick", {{"nick", " "}, {"token", token}}).result->errcode,
              AccountReplies::kNickRefused);
    // 21 letters are already too many.
    EXPECT_EQ(callKey("ChangeUserNick", {{"nick", std::string(21, 'a')}, {"token", token}}).result->errcode,
              AccountReplies::kNickRefused);
    EXPECT_EQ(callKey("UserSetGender", {{"gender", 3}, {"token", token}}).result->errcode,
              AccountReplies::kGenderRefused);
    // The name would do. The call fails because no token says whose name to change.
    EXPECT_EQ(callKey("ChangeUserNick", {{"nick", "别人"}}).result->errcode, AccountReplies::kNotSignedIn);
}

TEST_F(AccountStateTest, WhatAnAccountDidOutlivesARestartOfTheServer) {
    const Json signedIn = phoneSignIn();
    const std::string token = signedIn["token"].get<std::string>();
    const int64_t vid = server->withCatalogue([](Catalogue& catalogue) { return catalogue.videos()[4].vid; });
    const int64_t priced = pricedVideo();
    // Stops here if the catalogue has no video the account can afford, as buying vid 0 would prove
    // nothing.
    ASSERT_GT(priced, 0);
    ASSERT_TRUE(callKey("PublishComment", {{"vid", vid}, {"content", "重启前写的"}, {"token", token}}).result->success);
    ASSERT_TRUE(callKey("LikeVideo", {{"vid", vid}, {"token", token}}).result->success);
    ASSERT_TRUE(callKey("BuyVideo", {{"vid", priced}, {"token", token}}).result->success);
    ASSERT_TRUE(callKey("ChangeUserNick", {{"nick", "改过名"}, {"token", token}}).result->success);
    // The comment and the video are read after the last change and before the restart, so that
    // they hold all that has to survive.
    const Json commentBefore = newestComment(vid);
    auto videoBefore = callKey("GetVideoDetailsMore", {{"vids", std::to_string(vid)}, {"token", token}});
    const Json before = videoBefore.result->dataOriginal().at(0);
    const int64_t account = signedIn["uid"].get<int64_t>();
    const int64_t balance = server->withCatalogue([&](Catalogue& c) { return c.coins(account); });
    // The purchase must really have cost coins. With an untouched balance, the comparison after
    // the restart would also pass for an account that had lost its history.
    ASSERT_LT(balance, Catalogue::kStartingCoins);
    // The file is there while the server still runs, so saving does not wait for an orderly stop.
    ASSERT_TRUE(NSFileManager::fileExistsAtPath(stateFile));

    // From here on, what the server knows of this account can come only from the state file. The
    // token is deliberately not renewed by another sign-in.
    startServer(true);

    auto byToken = callKey("LoginByToken", {{"token", token}});
    ASSERT_TRUE(byToken.result->success);
    const Json& restored = byToken.result->dataOriginal();
    EXPECT_EQ(restored["token"], token) << "the token still stands for its account";
    EXPECT_EQ(restored["uid"], account);
    EXPECT_EQ(restored["type"], 0);
    EXPECT_EQ(restored["nick"], "改过名");
    EXPECT_EQ(restored["boundList"], signedIn["boundList"]);
    EXPECT_EQ(restored["biAmount"], balance);
    // The whole comment is compared, so its author's name and picture and its other fields must
    // come back unchanged too.
    EXPECT_EQ(newestComment(vid), commentBefore);
    auto videoAfter = callKey("GetVideoDetailsMore", {{"vids", std::to_string(vid)}, {"token", token}});
    const Json after = videoAfter.result->dataOriginal().at(0);
    for (const char* key : {"time", "likeCount", "likeFlag", "commentCount", "favorCount"})
        EXPECT_EQ(after[key], before[key]) << key;
    auto bought = callKey("GetVideoDetailsMore", {{"vids", std::to_string(priced)}, {"token", token}});
    // For its buyer a video's price is answered below zero, which sets it apart from a free one at
    // 0.
    EXPECT_LT(bought.result->dataOriginal().at(0)["price"], 0) << "bought";

    // Accounts opened later get ids of their own, and a token never issued
    // is still answered as a visitor.
    auto fresh = callKey("LoginByToken", {{"token", ""}});
    // An empty token opens a new account. Its id must be above the old one, or after a restart two
    // accounts could share an id.
    EXPECT_GT(fresh.result->dataOriginal()["uid"], signedIn["uid"]);
    auto stranger = callKey("LoginByToken", {{"token", "0123abcd"}});
    EXPECT_FALSE(stranger.result->dataOriginal().contains("token"));
    // A token that is not empty but unknown opens no account: the answer has uid 0 and no token to
    // keep.
    EXPECT_EQ(stranger.result->dataOriginal()["uid"], 0);
}

TEST_F(AccountStateTest, TheSavedStateHoldsNoTokenAndADamagedOneStartsAfresh) {
    const std::string token = phoneSignIn()["token"].get<std::string>();
    auto saved = NSFileManager::stringContentsAtPath(stateFile);
    ASSERT_TRUE(saved);
    // The token itself is not in the file, although the server still recognises it after a
    // restart.
    EXPECT_EQ(saved->find(token), std::string::npos);
    EXPECT_EQ(saved->find(Digest::md5Hex(kDevPassword)), std::string::npos)
        << "the development password is the settings', not the state's";
    // The word struct is needed because stat is also the name of the function called next.
    struct stat status {};
    ASSERT_EQ(stat(stateFile.c_str(), &status), 0);
    // The mask 077 keeps the bits of group and others: a mode of 0600 gives 0 and passes, 0644
    // leaves 044 and fails.
    EXPECT_EQ(status.st_mode & 077, 0u) << "only its user reads it";

    // Three kinds of damage: text cut off in the middle, valid JSON that is no object, and the
    // expected keys with values of the wrong type. The last two get past the JSON parser and must
    // be caught when the values are read.
    for (const char* damaged : {"{\"sessions\": ", "[1, 2]", "{\"sessions\": {\"x\": 5}, \"catalogue\": {\"likes\": 3}}"}) {
        // The port is noted before the server goes, so that its successor answers at the address
        // the client already uses. The old server must be gone before the file is written, or a
        // save of its own could replace the damaged text.
        const int port = server->port();
        server.reset();
        ASSERT_TRUE(NSFileManager::writeAtomically(stateFile, std::string(damaged)));
        server = std::make_unique<DevServer>(serverOptions());
        ASSERT_TRUE(server->start(port));
        auto byToken = callKey("LoginByToken", {{"token", token}});
        ASSERT_TRUE(byToken.result->success) << damaged;
        // The token was good before the damage. Now it stands for nobody, and the login still
        // succeeds as a visitor's.
        EXPECT_EQ(byToken.result->dataOriginal()["uid"], 0) << damaged;
        EXPECT_TRUE(callKey("GetHomePage").result->success) << damaged;
    }
}

TEST_F(AccountStateTest, TheDevelopmentAccountHasItsOwnVideosAndFavouritesKeptOverARestart) {
    const Json signedIn = phoneSignIn();
    const std::string token = signedIn["token"].get<std::string>();
    const int64_t account = signedIn["uid"].get<int64_t>();
    // Lists the vids a call answers about the account, in the order of the reply. The second
    // argument is the token of whoever asks. When it is empty the parameter is left out, so the
    // question comes from a stranger.
    auto vidsOf = [&](const char* key, const std::string& asking) {
        std::vector<int64_t> vids;
        Json parameters = {{"uid", account}, {"from", 0}, {"cnt", 20}};
        if (!asking.empty()) parameters["token"] = asking;
        auto call = callKey(key, parameters);
        EXPECT_TRUE(call.result->success);
        for (const Json& video : call.result->dataOriginal()) vids.push_back(video["vid"].get<int64_t>());
        return vids;
    };
    const std::vector<int64_t> own = vidsOf("GetVideosForUser", token);
    ASSERT_EQ(own.size(), static_cast<std::size_t>(Catalogue::kStarterVideos));
    // The same list asked without a token is one shorter than the owner's.
    EXPECT_EQ(vidsOf("GetVideosForUser", "").size(), own.size() - 1) << "the private one is the owner's";
    const std::vector<int64_t> favoured = vidsOf("GetUserFavorVideos", token);
    ASSERT_EQ(favoured.size(), static_cast<std::size_t>(Catalogue::kStarterFavours));
    auto details = callKey("GetUserDetailInfo", {{"uid", account}, {"token", token}});
    // The counts on the profile must agree with the lists, and are read before the deletions below
    // change both.
    EXPECT_EQ(details.result->dataOriginal()["videoCount"], Catalogue::kStarterVideos);
    EXPECT_EQ(details.result->dataOriginal()["favorCount"], Catalogue::kStarterFavours);

    // One entry is removed from the front of each list, so the restart has to keep removals and
    // not just additions. Starter content that was simply filled in again would bring both entries
    // back.
    ASSERT_TRUE(callKey("DeleteViedo", {{"vids", std::to_string(own[0])}, {"token", token}}).result->success);
    ASSERT_TRUE(callKey("VideoUnFavor", {{"vid", favoured[0]}, {"token", token}}).result->success);
    startServer(true);

    // The vectors are compared element by element, so the remaining entries must also keep their
    // order.
    EXPECT_EQ(vidsOf("GetVideosForUser", token), std::vector<int64_t>(own.begin() + 1, own.end()));
    EXPECT_EQ(vidsOf("GetUserFavorVideos", token), std::vector<int64_t>(favoured.begin() + 1, favoured.end()));
}

}  // namespace
