#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HTTPClient.h"
#include "JSONRequestBuilder.h"
#include "LoopbackServer.h"
#include "QuavelTest.h"
#include "SQLiteDatabase.h"
#include "SQLiteResultSet.h"
#include "Sandbox.h"
#include "URLCache.h"
#include "URLError.h"

namespace {

URLRequest getRequest(const std::string& url, bool mayStore = true) {
    URLRequest request(*NSURL::URLWithString(url));
    request.allowsCacheStorage = mayStore;
    return request;
}

CachedURLResponse replyOf(const std::string& url, std::string body, int64_t status = 200) {
    CachedURLResponse cached;
    cached.response.url = *NSURL::URLWithString(url);
    cached.response.statusCode = status;
    cached.response.headers.set("Content-Type", "application/json");
    cached.data = std::move(body);
    return cached;
}

class URLCacheTest : public QuavelTest {
protected:
    LoopbackServer server;
    std::shared_ptr<HTTPClient> client = HTTPClient::create();

    struct Result {
        int successes = 0;
        int failures = 0;
        Json reply;
        std::shared_ptr<NSError> error;
    };
    void send(const URLRequest& request, Result& result) {
        client->dataTaskWithRequest(request, nullptr, [&result](const auto&, const Json& reply, const auto& error) {
            if (error) {
                ++result.failures;
                result.error = error;
            } else {
                ++result.successes;
                result.reply = reply;
            }
        })->resume();
        runUntilIdle();
    }
};

TEST_F(URLCacheTest, AStoredGETAnswersWithoutTheNetworkAndAPOSTNeverDoes) {
    server.replyJson("GET", "/qvapi/GetVideoTypes", R"({"errcode":0,"data":["a"]})");
    server.replyJson("POST", "/qvapi/GetVideoTypes", R"({"errcode":0,"data":["posted"]})");
    std::string url = server.url("/qvapi/GetVideoTypes?myuid=0");

    Result first;
    send(getRequest(url), first);
    EXPECT_EQ(first.successes, 1);
    EXPECT_EQ(server.requestCount(), 1u);

    URLRequest fromCache = getRequest(url);
    fromCache.cachePolicy = URLRequestCachePolicy::ReturnCacheDataElseLoad;
    server.stop();  // nothing may reach the network now
    Result cached;
    send(fromCache, cached);
    EXPECT_EQ(cached.successes, 1);
    EXPECT_EQ(cached.reply, Json::parse(R"({"errcode":0,"data":["a"]})"));

    // The same URL by POST: never stored, never answered from the cache.
    auto post = JSONRequestBuilder::create()->requestWithMethod("POST", url, {{"x", 1}}, nullptr);
    ASSERT_TRUE(post);
    post->allowsCacheStorage = true;
    post->cachePolicy = URLRequestCachePolicy::ReturnCacheDataElseLoad;
    Result posted;
    send(*post, posted);
    EXPECT_EQ(posted.failures, 1);  // it went to the (stopped) server
    EXPECT_TRUE(URLError::isKind(posted.error, URLErrorKind::CannotConnectToHost));
    EXPECT_FALSE(URLCache::sharedURLCache()->cachedResponseForRequest(*post));
    EXPECT_FALSE(URLCache::sharedURLCache()->storeCachedResponse(replyOf(url, "{}"), *post));
}

TEST_F(URLCacheTest, OnlyRepliesTheCallerAllowsAreStored) {
    server.replyJson("GET", "/plain", R"({"n":1})");
    server.replyJson("GET", "/missing-later", R"({"n":2})", 404);
    LoopbackServer::Reply private_;
    private_.headers.set("Content-Type", "application/json");
    private_.headers.set("Cache-Control", "private, no-store");
    private_.body = "{}";
    server.reply("GET", "/private", private_);

    Result result;
    send(getRequest(server.url("/plain"), /*mayStore=*/false), result);
    send(getRequest(server.url("/missing-later")), result);
    send(getRequest(server.url("/private")), result);
    auto cache = URLCache::sharedURLCache();
    for (const char* path : {"/plain", "/missing-later", "/private"})
        EXPECT_FALSE(cache->cachedResponseForRequest(getRequest(server.url(path)))) << path;

    URLRequest onlyCache = getRequest(server.url("/plain"));
    onlyCache.cachePolicy = URLRequestCachePolicy::ReturnCacheDataDontLoad;
    Result miss;
    send(onlyCache, miss);
    EXPECT_TRUE(URLError::isKind(miss.error, URLErrorKind::ResourceUnavailable));
    EXPECT_EQ(server.requestCount(), 3u);  // the cache-only request did not load
}

TEST_F(URLCacheTest, RepliesOutliveTheProcessInTheCachesFolder) {
    std::string url = "https://api.example.com/qvapi/GetHomePage?cnt=20";
    {
        auto cache = URLCache::create(URLCache::kDefaultMemoryCapacity, URLCache::kDefaultDiskCapacity);
        auto reply = replyOf(url, R"({"errcode":0})");
        reply.response.headers.set("X-Served-By", "edge 1");
        EXPECT_TRUE(cache->storeCachedResponse(reply, getRequest(url)));
    }
    EXPECT_TRUE(std::filesystem::exists(Sandbox::cachesPath() + "/URLCache.sqlite"));
    auto reopened = URLCache::create(URLCache::kDefaultMemoryCapacity, URLCache::kDefaultDiskCapacity);
    EXPECT_EQ(reopened->currentMemoryUsage(), 0);
    auto cached = reopened->cachedResponseForRequest(getRequest(url));
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->data, R"({"errcode":0})");
    EXPECT_EQ(cached->response.statusCode, 200);
    EXPECT_EQ(cached->response.headers.value("X-Served-By"), "edge 1");
    EXPECT_EQ(cached->storedAt, QuavelTest::kDefaultStartDate);
    EXPECT_GT(reopened->currentMemoryUsage(), 0);  // read back into memory

    reopened->removeCachedResponseForRequest(getRequest(url));
    EXPECT_FALSE(reopened->cachedResponseForRequest(getRequest(url)));
}

TEST_F(URLCacheTest, AFileOfAnOlderFormatIsEmptiedOnceWhenOpened) {
    // Older files may hold replies of signed-in requests, the token in their keys.
    std::string url = "https://api.example.com/qvapi/GetMyFavor?token=secret";
    std::string path = Sandbox::cachesPath() + "/URLCache.sqlite";
    URLCache::create(URLCache::kDefaultMemoryCapacity, URLCache::kDefaultDiskCapacity)
        ->storeCachedResponse(replyOf(url, R"({"errcode":0})"), getRequest(url));
    {
        auto file = SQLiteDatabase::create(path);
        ASSERT_TRUE(file);
        auto version = file->executeQuery("PRAGMA user_version");
        ASSERT_TRUE(version && version->next());
        EXPECT_EQ(version->int64ForColumnIndex(0), URLCache::kFileFormat);
        version.reset();
        file->executeUpdate("PRAGMA user_version = 0");
    }
    auto reopened = URLCache::create(URLCache::kDefaultMemoryCapacity, URLCache::kDefaultDiskCapacity);
    EXPECT_FALSE(reopened->cachedResponseForRequest(getRequest(url)));
    EXPECT_EQ(reopened->currentDiskUsage(), 0);

    reopened->storeCachedResponse(replyOf(url, R"({"errcode":1})"), getRequest(url));
    reopened = URLCache::create(URLCache::kDefaultMemoryCapacity, URLCache::kDefaultDiskCapacity);
    EXPECT_TRUE(reopened->cachedResponseForRequest(getRequest(url))) << "a file of the current format keeps its replies";
}

TEST_F(URLCacheTest, EachLevelDropsTheLeastRecentlyUsedRepliesWhenFull) {
    const std::string base = "https://h/item?i=";
    const std::string body(600, 'x');  // about 900 bytes with its head
    struct Level {
        int64_t memory;
        int64_t disk;
    };
    for (Level level : {Level{20'000, 0}, Level{0, 20'000}}) {
        auto cache = URLCache::create(level.memory, level.disk, sandboxHome() + "/lru-" + std::to_string(level.disk) + ".sqlite");
        for (int i = 0; i < 40; ++i) {
            EXPECT_TRUE(cache->storeCachedResponse(replyOf(base + std::to_string(i), body), getRequest(base + std::to_string(i))));
            EXPECT_TRUE(cache->cachedResponseForRequest(getRequest(base + "0")));  // keeps item 0 in use
        }
        EXPECT_TRUE(cache->cachedResponseForRequest(getRequest(base + "0")));
        EXPECT_TRUE(cache->cachedResponseForRequest(getRequest(base + "39")));
        EXPECT_FALSE(cache->cachedResponseForRequest(getRequest(base + "1")));
        int64_t usage = level.memory ? cache->currentMemoryUsage() : cache->currentDiskUsage();
        EXPECT_LE(usage, 20'000);
        EXPECT_GT(usage, 15'000);

        // Larger than a twentieth of the level: not kept there.
        std::string big(1'200, 'y');
        EXPECT_TRUE(cache->storeCachedResponse(replyOf(base + "big", big), getRequest(base + "big")));
        EXPECT_FALSE(cache->cachedResponseForRequest(getRequest(base + "big")));
        cache->removeAllCachedResponses();
        EXPECT_EQ(cache->currentMemoryUsage() + cache->currentDiskUsage(), 0);
    }
}

}  // namespace
