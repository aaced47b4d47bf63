#pragma once
// The client's fixture (signing constant, app version, registrations), on
// the wire to a local server that knows the same constant, with fixtures
// and a web folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ApiClientTest.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DevServer.h"
#include "NSBundle.h"
#include "NSFileManager.h"
#include "PropertyList.h"
#include "Reachability.h"
#include "Sandbox.h"
#include "TestFiles.h"

class DevServerTest : public ApiClientTest {
protected:
    static constexpr const char* kDevPhone = "13800000000";
    static constexpr const char* kDevPassword = "dev pass";
    static constexpr const char* kDevPartnerUid = "partner-1";
    static constexpr const char* kDevSmsCode = "2468";

    void SetUp() override {
        ApiClientTest::SetUp();
        stubs.reset();  // the wire, not the stubs
        // On Wi-Fi: cache-flagged calls go to the server, not to stored replies.
        Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWiFi);
        fixtures = Sandbox::temporaryDirectory() + "/fixtures";
        web = Sandbox::temporaryDirectory() + "/web";
        writeFile(fixtures + "/JPushRegister.json", R"({"data": {"list": [], "img": "{webSiteBase}/static/img/a.png"}})");
        writeFile(fixtures + "/ReportCrashLogLate.json", R"({"errcode": 0, "errmsg": "提交成功", "data": {"cid": 9}})");
        writeFile(fixtures + "/LoginByToken.json", R"({"data": {"type": 7, "showLive": 1, "UpType": 0}})");
        writeFile(fixtures + "/LoginByPhone.json", R"({"data": {"nick": "开发用户", "gender": 1}})");
        writeFile(fixtures + "/LoginByThirdparty.json", R"({"data": {"nick": "开发用户", "sign": "本地"}})");
        writeFile(web + "/index.html", "<p>local</p>");

        startServer();
    }

    // The server's options: the test's fixtures and web folder, the
    // development accounts, the sample clips and drawn pictures of the
    // build, and `stateFile` (none unless a test sets it).
    virtual DevServer::Options serverOptions() const {
        auto table = PropertyList::readFile(NSBundle::mainBundle()->pathForResource("RequestConfig", "plist"));
        EXPECT_TRUE(table);
        DevServer::Options options{table.value_or(Json::object()),
                                   kSalt,
                                   fixtures,
                                   web,
                                   {kDevPhone, kDevPassword, kDevPartnerUid, kDevSmsCode},
                                   mediaSamplesDir()};
        options.stateFile = stateFile;
        options.picturesFolder = buildPath("sample-pictures");
        return options;
    }

    // A new server in place of the running one (which stops first, as a
    // restart does), on a free port or on the port the running one had (the
    // client keeps its API address for the run); the client is pointed at it.
    void startServer(bool samePort = false) {
        const int port = samePort && server ? server->port() : 0;
        server.reset();
        server = std::make_unique<DevServer>(serverOptions());
        ASSERT_TRUE(server->start(port));
        setSetting(SettingsKey::apiBaseProduction, server->webSiteBase() + "/qvapi");
        setSetting(SettingsKey::apiBaseTest, server->webSiteBase() + "/qvapi");
    }

    void TearDown() override {
        server.reset();
        ApiClientTest::TearDown();
    }

    static void writeFile(const std::string& path, const std::string& text) {
        NSFileManager::createDirectoryAtPath(std::filesystem::path(path).parent_path().string(), true);
        ASSERT_TRUE(NSFileManager::writeAtomically(path, text));
    }

    // One call by key through the client, run to its completion.
    Call callKey(const std::string& key, const Json& parameters = Json::object()) {
        // The record lives as long as the request: a reply that comes only
        // after this call has given up must not write into a dead frame.
        auto call = std::make_shared<Call>();
        ZUVDataManager::sharedDataManager()->getDataFromKey(
            key, parameters,
            [call, record = call->completion()](bool exchanged, const std::shared_ptr<ZUVResult>& result,
                                                 const std::shared_ptr<NSError>& error) {
                record(exchanged, result, error);
            });
        runUntil([&] { return call->completions > 0; });
        EXPECT_EQ(call->completions, 1) << key;
        if (!call->result) call->result = ZUVResult::create();
        return *call;
    }

    // A new account of the server, signed in on the client: its token
    // stored, its record the signed-in user's. Answers its id.
    int64_t signInNewAccount() {
        auto login = callKey("LoginByToken", {{"token", ""}});
        EXPECT_TRUE(login.result->success);
        const int64_t account = login.result->dataOriginal().value("uid", int64_t{0});
        ZUVLoginToken::setLoginToken(login.result->dataOriginal().value("token", ""), account);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        auto myself = ZUVPersonInfo::create();
        myself->uid = account;
        ZUVPersonInfo::setMyself(myself);
        return account;
    }

    std::string fixtures;
    std::string web;
    std::string stateFile;
    std::unique_ptr<DevServer> server;
};
