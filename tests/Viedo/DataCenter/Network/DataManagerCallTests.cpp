/*
 * Runs the data manager's calls from key to completion against stubbed replies. A test stubs a
 * path, starts a call, lets the queue run, and then checks the request that went out, the result
 * and the completion. Completions arrive only once the queue runs, so runUntilIdle has to come
 * between starting a call and judging its outcome; the crash posts are sent at once and need no
 * such wait. Reachability, the response cache, the signed-in user and the transform table are
 * shared state that steers an answer, so tests set them up before the call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "ApiClientTest.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVBaseClient.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "DataCenter/Network/ZUVUploadFile.h"
#include "JsonBytes.h"
#include "JsonValue.h"
#include "Keychain.h"
#include "NSNotificationCenter.h"
#include "Reachability.h"
#include "Sandbox.h"
#include "URLCache.h"
#include "URLError.h"

namespace {

using DataManagerCallTest = ApiClientTest;

std::shared_ptr<ZUVDataManager> manager() { return ZUVDataManager::sharedDataManager(); }

// The manager puts its own myuid over whatever the caller passes: the 5 below becomes 42 for the
// signed-in user and 0 when there is none. Other parameters, such as the token, go through
// unchanged.
TEST_F(DataManagerCallTest, MyUidIsAlwaysTheSignedInUsersOrZero) {
    stubs->stub(RequestStubs::pathIs("/qvapi/GetUserCoins"), StubbedReply::json({{"errcode", 0}}));
    auto signedIn = ZUVPersonInfo::create();
    signedIn->uid = 42;
    struct Case {
        std::shared_ptr<ZUVPersonInfo> myself;
        std::string query;
    };
    for (const auto& c : {Case{signedIn, "myuid=42"}, Case{nullptr, "myuid=0"}}) {
        ZUVPersonInfo::setMyself(c.myself);
        Json parameters = {{"myuid", 5}, {"token", "t"}};
        Call call;
        manager()->getDataFromKey("GetUserCoins", parameters, call.completion());
        runUntilIdle();
        EXPECT_EQ(lastRequest().url.query(), c.query + "&token=t");
        EXPECT_EQ(parameters["myuid"], 5);  // the caller's own dictionary is left alone
    }
}

// A transform works on the result before the caller sees it. The shared order list records which
// of the two ran first, for a good reply and for a timeout.
TEST_F(DataManagerCallTest, TheTransformRunsBeforeTheCompletionAlsoAfterAFailure) {
    std::vector<std::string> order;
    ZUVResultTransforms::registerTransform("changeHomePageData", [&order](ZUVResult& result) {
        order.push_back("transform");
        // Reads the reply through dataOriginal and writes to data, the field the completion looks
        // at. After a timeout there is no title to find, so data becomes an empty text.
        result.data = Value(JsonValue::stringValue(JsonValue::member(result.dataOriginal(), "title")));
    });
    // With the network known to be up, the call goes to the stub first instead of asking the
    // cache.
    Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWiFi);
    struct Case {
        StubbedReply reply;
        bool success;
        std::string data;
    };
    const std::vector<Case> cases = {
        {StubbedReply::json({{"errcode", 0}, {"data", {{"title", "精选"}}}}), true, "精选"},
        {StubbedReply::failure(URLErrorKind::TimedOut), false, ""},
    };
    for (const auto& c : cases) {
        // Without this, the stub of the previous case would still be there to answer the same
        // path.
        stubs->removeAll();
        stubs->stub(RequestStubs::pathIs("/qvapi/GetHomePage"), c.reply);
        URLCache::sharedURLCache()->removeAllCachedResponses();  // no stored reply to fall back on
        order.clear();
        Value seen;
        manager()->getDataFromKey("GetHomePage", {}, [&](bool success, const auto& result, const auto&) {
            order.push_back("completion");
            EXPECT_EQ(success, c.success);
            seen = result->data;
        });
        runUntilIdle();
        // Both entries must appear once and in this order, so a transform that is skipped after a
        // failure shows up as well as one that runs late.
        EXPECT_EQ(order, (std::vector<std::string>{"transform", "completion"}));
        EXPECT_EQ(seen.json(), c.data);
    }

    // A name nobody registered is ignored.
    stubs->stub(RequestStubs::pathIs("/qvapi/GetTopicVideos"), StubbedReply::json({{"errcode", 0}, {"data", 1}}));
    Call call;
    manager()->getDataFromKey("GetTopicVideos", {}, call.completion());
    runUntilIdle();
    ASSERT_EQ(call.completions, 1);
    EXPECT_TRUE(call.result->success);
    // No transform filled data, so it stays null although the reply carried 1.
    EXPECT_TRUE(call.result->data.isNull());
}

TEST_F(DataManagerCallTest, TheTransformTableListsEachNameOnceSorted) {
    // Starts from the names already in the table, so the test holds whatever they are, as long as
    // they sort between the two added below.
    std::vector<std::string> expected = ZUVResultTransforms::registeredNames();
    // The last name is registered twice and out of order; it must still be listed once, at the
    // end.
    for (const char* name : {"zzLastTransform", "aaFirstTransform", "zzLastTransform"})
        ZUVResultTransforms::registerTransform(name, [](ZUVResult&) {});
    expected.insert(expected.begin(), "aaFirstTransform");
    expected.push_back("zzLastTransform");
    EXPECT_EQ(ZUVResultTransforms::registeredNames(), expected);
}

// The notification needs both a successful reply and a uid among the parameters. Each failing case
// below leaves out one of these: an errcode of 3, no connection, or a vid in place of the uid. A
// reply without any errcode still counts as success.
TEST_F(DataManagerCallTest, TheFollowNotificationFollowsOnlyASuccessfulCallWithAUid) {
    struct Case {
        std::string key;
        Json parameters;
        StubbedReply reply;
        bool posted;
    };
    const std::vector<Case> cases = {
        {"FollowUser", {{"uid", "77"}}, StubbedReply::json({{"errcode", 0}}), true},
        {"UnFollowUser", {{"uid", 78}}, StubbedReply::json({{"errmsg", "ok"}}), true},
        {"FollowUser", {{"uid", 77}}, StubbedReply::json({{"errcode", 3}}), false},
        {"FollowUser", {{"uid", 77}}, StubbedReply::failure(URLErrorKind::NotConnectedToInternet), false},
        {"FollowUser", {{"vid", 77}}, StubbedReply::json({{"errcode", 0}}), false},
    };
    std::vector<std::shared_ptr<NSNotification>> posted;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        KeyNotification_FollowUnFollow, nullptr, [&](const auto& note) { posted.push_back(note); });
    for (const auto& c : cases) {
        stubs->removeAll();
        stubs->stub(RequestStubs::pathIs("/qvapi/" + c.key), c.reply);
        // The observer stays registered through the loop, so notes from the previous case have to
        // be cleared.
        posted.clear();
        bool completed = false;
        manager()->getDataFromKey(c.key, c.parameters, [&](bool, const auto&, const auto&) {
            completed = true;
            // Observers hear of the change only after the caller's completion has run, so the list
            // must still be empty at this point.
            EXPECT_TRUE(posted.empty()) << "posted before the completion";
        });
        runUntilIdle();
        EXPECT_TRUE(completed);
        ASSERT_EQ(posted.size(), c.posted ? 1u : 0u) << c.key << " " << c.parameters.dump();
        if (!c.posted) continue;
        EXPECT_FALSE(posted[0]->object());
        // The uid keeps the type the caller used: the text "77" stays a text and the number 78
        // stays a number.
        EXPECT_EQ(posted[0]->userInfoValue(KeyInfo_Uid).json(), c.parameters["uid"]);  // as passed
        // One notification name serves both calls, and this flag tells them apart: true for
        // FollowUser, false for UnFollowUser.
        EXPECT_EQ(posted[0]->userInfoValue(KeyInfo_IsFollow).json(), c.key == "FollowUser");
    }
}

TEST_F(DataManagerCallTest, CallsFromAnotherThreadCompleteOnTheMainQueue) {
    stubs->stub(RequestStubs::pathIs("/qvapi/GetUserCoins"), StubbedReply::json({{"errcode", 0}}));
    // A key that is sent and a key that is refused take different ways to the completion, and both
    // have to end on the main thread.
    Call known, unknown;
    std::thread caller([&] {
        manager()->getDataFromKey("GetUserCoins", {}, known.completion());
        manager()->getDataFromKey("NoSuchKey", {}, unknown.completion());
    });
    // Both calls have to be started before the queue is drained; otherwise runUntilIdle could find
    // nothing to do and return too early.
    caller.join();
    runUntilIdle();
    for (Call* call : {&known, &unknown}) {
        EXPECT_EQ(call->completions, 1);
        EXPECT_TRUE(call->onMainThread);
    }
    EXPECT_TRUE(known.result->success);
}

TEST_F(DataManagerCallTest, AnUnknownKeySendsNothing) {
    // Answers every request, so a call sent by mistake would succeed and also show up in the list
    // of requests checked below.
    stubs->stub(RequestStubs::anyRequest(), StubbedReply::json({{"errcode", 0}}));
    Call call;
    manager()->getDataFromKey("NoSuchKey", {{"a", 1}}, call.completion());
    EXPECT_EQ(call.completions, 0);  // never before the caller returns
    runUntilIdle();
    ASSERT_EQ(call.completions, 1);
    EXPECT_TRUE(call.onMainThread);
    EXPECT_FALSE(call.success);
    EXPECT_FALSE(call.result->success);
    ASSERT_TRUE(call.error);
    EXPECT_EQ(call.error->domain(), ZUVDataManagerErrorDomain);
    EXPECT_EQ(call.error->code(), ZUVDataManagerErrorUnknownAPIKey);
    EXPECT_TRUE(stubs->requests().empty());
    // A key that is not in the table is the caller's mistake and not a failed call, so no counter
    // moves.
    EXPECT_TRUE(manager()->apiFailedInfo().empty());
}

// A failed GET is answered from the cache only for the table's cache
// entries; an action and a POST fail as they are, even with a stored reply
// for their very URL.
TEST_F(DataManagerCallTest, OnlyCacheEntriesAreAnsweredFromTheCacheAfterAFailure) {
    // The network counts as up, so the cache is not asked first, and an answer from it can only
    // come after the failed request.
    Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWiFi);
    struct Case {
        std::string key;
        std::string url;
        bool answeredFromCache;
    };
    const std::string base = kProductionBase;
    // These have to match the addresses the manager builds, myuid=0 of a signed-out user included.
    // With any difference the stored reply would not be found, and the two refusals would prove
    // nothing.
    const std::vector<Case> cases = {
        {"GetHomePage", base + "/GetHomePage?from=0&myuid=0", true},
        {"VideoFavor", base + "/VideoFavor?from=0&myuid=0", false},
        {"PublishComment", base + "/PublishComment", false},
    };
    stubs->stub(RequestStubs::anyRequest(), StubbedReply::failure(URLErrorKind::NotConnectedToInternet));
    for (const auto& c : cases) {
        URLRequest stored(*NSURL::URLWithString(c.url));
        stored.allowsCacheStorage = true;
        URLResponse response{*NSURL::URLWithString(c.url), 200, {{"Content-Type", "application/json"}}, -1};
        // The text "old" exists only in this stored reply, so finding it in a result proves that
        // the cache answered.
        ASSERT_TRUE(URLCache::sharedURLCache()->storeCachedResponse({response, R"({"errcode":0,"data":"old"})", 0},
                                                                    stored));
        Call call;
        manager()->getDataFromKey(c.key, {{"from", 0}}, call.completion());
        runUntilIdle();
        ASSERT_EQ(call.completions, 1) << c.key;
        EXPECT_EQ(call.success, c.answeredFromCache) << c.key;
        EXPECT_EQ(call.result->success, c.answeredFromCache) << c.key;
        // The entries that are not answered from the cache must also carry no data, not just
        // report a failure.
        EXPECT_EQ(call.result->dataOriginal(), c.answeredFromCache ? Json("old") : Json()) << c.key;
    }
}

TEST_F(DataManagerCallTest, ACacheEntryAsksTheCacheFirstWhileTheNetworkIsNotKnownToBeUp) {
    stubs->stub(RequestStubs::pathIs("/qvapi/GetHomePage"), StubbedReply::json({{"errcode", 0}, {"data", 1}}));
    Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWiFi);
    // This call goes over the network and leaves its reply in the cache, which the second call
    // depends on.
    Call first;
    manager()->getDataFromKey("GetHomePage", {}, first.completion());
    runUntilIdle();
    ASSERT_EQ(stubs->requests().size(), 1u);

    // The status is now unknown, which is enough for a cache entry to ask the cache before sending
    // anything.
    Reachability::sharedReachability()->setStatus(ReachabilityStatusNotDetermined);
    Call second;
    manager()->getDataFromKey("GetHomePage", {}, second.completion());
    runUntilIdle();
    ASSERT_EQ(second.completions, 1);
    EXPECT_TRUE(second.success);
    EXPECT_EQ(second.result->dataOriginal(), 1);
    EXPECT_EQ(stubs->requests().size(), 1u);  // the network was not asked
}

// The sign-in token rides in the query of cached GETs: no file of the
// sandbox but the keychain's may hold it, and a sign-out leaves nothing the
// account was answered.
TEST_F(DataManagerCallTest, TheTokenNeverReachesACacheFileAndASignOutEmptiesTheCache) {
    // Long and unusual enough that finding it in a file cannot be a coincidence.
    const std::string token = "tok-9f8e7d6c5b4a39281706";
    ZUVLoginToken::setLoginToken(token, 42);
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWiFi);
    stubs->stub(RequestStubs::pathIs("/qvapi/GetHomePage"), StubbedReply::json({{"errcode", 0}, {"data", "home"}}));
    auto cache = URLCache::sharedURLCache();

    Json withToken = {{"from", 0}};
    AddLoginToken(withToken);
    // Makes sure the token really is among the parameters; without it the file scan below would
    // pass for the wrong reason.
    ASSERT_EQ(withToken["token"], token);
    Call signedIn;
    manager()->getDataFromKey("GetHomePage", withToken, signedIn.completion());
    runUntilIdle();
    URLRequest tokenRequest = lastRequest();
    ASSERT_NE(tokenRequest.url.query().find(token), std::string::npos);
    Call visitor;
    // Another from value gives another address and so a second cache entry. This one carries no
    // token and may go to disk, which gives the scan a cache file to look at.
    manager()->getDataFromKey("GetHomePage", {{"from", 20}}, visitor.completion());
    runUntilIdle();
    URLRequest plainRequest = lastRequest();
    ASSERT_TRUE(signedIn.success && visitor.success);
    EXPECT_TRUE(cache->cachedResponseForRequest(tokenRequest)) << "kept in memory";
    EXPECT_GT(cache->currentDiskUsage(), 0) << "the other reply is in the file";

    const std::string keychainFile = Keychain::filePath();
    // Counts the files that were read, because a scan that found none would pass without having
    // checked anything.
    std::size_t scanned = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Sandbox::home())) {
        if (!entry.is_regular_file() || entry.path() == keychainFile) continue;
        ++scanned;
        // Cache files need not be text, so each one is read whole and in binary mode, and the
        // token is searched for in the raw bytes.
        std::ifstream file(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find(token), std::string::npos) << entry.path();
    }
    EXPECT_GT(scanned, 0u);

    // Signing out has to clear both places: the reply with the token, held in memory only, and the
    // plain one that also reached the disk.
    ZUVLoginToken::signOut();
    EXPECT_FALSE(cache->cachedResponseForRequest(tokenRequest));
    EXPECT_FALSE(cache->cachedResponseForRequest(plainRequest));
    EXPECT_EQ(cache->currentDiskUsage(), 0);
}

// The record becomes the query of a GET, with myuid=0 added. Keys are sorted without regard to
// case: Sign comes after pos, where a plain byte order would put it first. Characters with a
// meaning in a query are escaped, so the value a&b=c+d goes out as a%26b%3Dc%2Bd.
TEST_F(DataManagerCallTest, AnalyticsGoAsOneSignedGetWithASortedEscapedQuery) {
    stubs->stub(RequestStubs::pathIs("/qvapi/Statistics", "GET"), StubbedReply::json({{"errcode", 0}}));
    Json record = {{"v", "a&b=c+d"}, {"Sign", "x"}, {"e", "e3001"}, {"pos", "A07#12"}, {"custom_dim", "{\"s\":1}"}};
    Call call;
    manager()->reportTalkingData(record, call.completion());
    runUntilIdle();
    ASSERT_EQ(call.completions, 1);
    EXPECT_TRUE(call.success);
    URLRequest request = lastRequest();
    const std::string url = request.url.absoluteString();
    EXPECT_EQ(url, std::string(kProductionBase) +
                       "/Statistics?custom_dim=%7B%22s%22%3A1%7D&e=e3001&myuid=0&pos=A07%2312&Sign=x&v=a%26b%3Dc%2Bd");
    Json cookie = signCookie(request.valueForHTTPHeaderField("Cookie"));
    ASSERT_TRUE(cookie.is_object());
    // The sum is checked against the address exactly as sent, after sorting and escaping. A GET
    // has no body, hence the nullopt.
    EXPECT_EQ(cookie["sum"], expectedSum(url, cookie, std::nullopt));
}

// The address belongs to another host and has to go out exactly as given, without an added myuid
// or the signing cookie.
TEST_F(DataManagerCallTest, AdTrackingUrlsGoWithoutTheCookieAndKeepTheRawReply) {
    const std::string url = "https://track.adpartner.test/show?rid=9&ts=1";
    stubs->stub(RequestStubs::urlStartsWith(url), StubbedReply::bytes("OK"));
    Call call;
    manager()->reportTouTiaoAdStatisticsAboutWithUrl(url, call.completion());
    runUntilIdle();
    ASSERT_EQ(call.completions, 1);
    EXPECT_TRUE(call.success);
    // The two flags differ on purpose: the request itself went well, so the completion reports
    // success, but "OK" is not a JSON reply, so the result does not. The bytes stay readable in
    // dataOriginal.
    EXPECT_FALSE(call.result->success);
    EXPECT_EQ(JsonBytes::toBytes(call.result->dataOriginal()), "OK");
    URLRequest request = lastRequest();
    EXPECT_EQ(request.url.absoluteString(), url);
    EXPECT_FALSE(request.valueForHTTPHeaderField("Cookie"));
    EXPECT_EQ(request.timeoutInterval, 15);
}

TEST_F(DataManagerCallTest, UploadsThatCannotBeSentStillCompleteOnceWithAnError) {
    stubs->stub(RequestStubs::anyRequest(), StubbedReply::json({{"errcode", 0}}));
    Call unknownType;
    // The file itself is complete, so the type number 2 is the only reason left for the refusal.
    manager()->postFileType(2, {}, {ZUVUploadFile::create({1, 2}, "img", "a.jpg", "image/jpeg")},
                            unknownType.completion());
    Call noFiles;
    // Goes straight to the client, since here the empty file list is what gets refused.
    ZUVBaseClient::create()->requestPostDataFromUrlFiles(std::string(kProductionBase) + "/UserChangeImg", {},
                                                         std::nullopt, noFiles.completion());
    EXPECT_EQ(unknownType.completions + noFiles.completions, 0);  // never before the caller returns
    runUntilIdle();
    struct Case {
        // A reference, so the checks below look at the very calls whose completions have run and
        // not at copies.
        const Call& call;
        ZUVDataManagerError code;
    };
    for (const auto& c : {Case{unknownType, ZUVDataManagerErrorUnknownUploadType},
                          Case{noFiles, ZUVDataManagerErrorNoUploadFiles}}) {
        EXPECT_EQ(c.call.completions, 1);
        EXPECT_FALSE(c.call.success);
        ASSERT_TRUE(c.call.result);
        EXPECT_FALSE(c.call.result->success);
        ASSERT_TRUE(c.call.error);
        EXPECT_EQ(c.call.error->domain(), ZUVDataManagerErrorDomain);
        EXPECT_EQ(c.call.error->code(), c.code);
        EXPECT_TRUE(c.call.onMainThread);
    }
    EXPECT_TRUE(stubs->requests().empty());
}

// Brackets nested this deep could use up the stack of a recursive parser. The reply must instead
// end like other unreadable ones: one completion, a parse error and a count for the key.
TEST_F(DataManagerCallTest, AReplyNested100000DeepIsAFailedCallNotAStackOverflow) {
    // As many closing as opening brackets make this well-formed JSON, so its depth is the only
    // reason to refuse it.
    std::string nested = std::string(100000, '[') + std::string(100000, ']');
    stubs->stub(RequestStubs::pathIs("/qvapi/GetHomePage"),
                StubbedReply::bytes(R"({"errcode":0,"data":)" + nested + "}", "application/json"));
    Call call;
    manager()->getDataFromKey("GetHomePage", {}, call.completion());
    runUntilIdle();
    EXPECT_EQ(call.completions, 1);
    EXPECT_FALSE(call.success);
    EXPECT_TRUE(URLError::isKind(call.error, URLErrorKind::CannotParseResponse));
    EXPECT_EQ(manager()->apiFailedInfo(), Json({{"GetHomePage", 1}}));

    // Raw replies parsed later by the client meet the same bound.
    auto client = ZUVBaseClient::create();
    // Hands the same bytes straight to the client, past the parsing done for a network reply, so
    // this second way in has to apply the limit itself.
    client->resultChangeObject(JsonBytes::fromBytes(nested));
    EXPECT_FALSE(client->result()->success);
    EXPECT_TRUE(client->result()->dataResponse().is_null());
}

// GetHomePage is otherwise sent as a GET, yet this call has to go out as a POST. The stub answers
// that method only.
TEST_F(DataManagerCallTest, TheCrashPostIsASignedPostWhateverTheTableSays) {
    stubs->stub(RequestStubs::pathIs("/qvapi/GetHomePage", "POST"), StubbedReply::json({{"errcode", 0}}));
    manager()->getDataSynFromKey("GetHomePage", {{"log", "boom"}}, "crash text");
    ASSERT_EQ(stubs->requests().size(), 1u);  // sent on this thread, at once
    URLRequest request = lastRequest();
    EXPECT_EQ(request.httpMethod, "POST");
    // The calling thread waits for this request, so its time limit is far shorter than the 15 of
    // the tracking call.
    EXPECT_EQ(request.timeoutInterval, 2);
    std::string body = request.body.readAll().value_or("");
    // The body holds the caller's parameters plus myuid, with the keys sorted; the separate crash
    // text does not appear in it.
    EXPECT_EQ(body, R"({"log":"boom","myuid":0})");
    EXPECT_FALSE(request.valueForHTTPHeaderField("Content-Type"));
    Json cookie = signCookie(request.valueForHTTPHeaderField("Cookie"));
    ASSERT_TRUE(cookie.is_object());
    // For a POST the sum covers the body as well as the address, so the exact bytes sent matter.
    EXPECT_EQ(cookie["sum"], expectedSum(request.url.absoluteString(), cookie, body));

    stubs->removeAll();
    stubs->stub(RequestStubs::anyRequest(), StubbedReply::failure(URLErrorKind::TimedOut));
    manager()->reportCrashLogSyn({}, "crash text");
    // A failed crash post is counted like other failed calls. GetHomePage is missing here because
    // its post above succeeded.
    EXPECT_EQ(manager()->apiFailedInfo(), Json({{"ReportCrashLog", 1}}));
}

}  // namespace
