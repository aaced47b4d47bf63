#pragma once
// The fixture of the API client's tests: a test signing constant and two
// server bases in the settings, app version 2.3.8 (the production server),
// the client's registrations, and helpers to record a call's outcome and to
// check a request's signature by the recipe, independently of the code
// under test.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DeviceFacts.h"
#include "Digest.h"
#include "Keychain.h"
#include "LoopbackServer.h"
#include "NSBundle.h"
#include "QuavelTest.h"
#include "RequestStubs.h"
#include "Settings.h"
#include "URLRequest.h"

class ApiClientTest : public QuavelTest {
public:
    static constexpr const char* kSalt = "tstSalt#9";
    static constexpr const char* kProductionBase = "https://api.quavel.test/qvapi";
    static constexpr const char* kTestBase = "https://api-test.quavel.test/qvapi";
    static constexpr const char* kVersion = "2.3.8";

    // One call's outcome.
    struct Call {
        int completions = 0;
        bool success = false;
        std::shared_ptr<ZUVResult> result;
        std::shared_ptr<NSError> error;
        bool onMainThread = true;

        ZUVRequestCompletion completion() {
            return [this](bool exchanged, const std::shared_ptr<ZUVResult>& answer,
                          const std::shared_ptr<NSError>& failure) {
                ++completions;
                success = exchanged;
                result = answer;
                error = failure;
                onMainThread = onMainThread && isMainThread();
            };
        }
    };

protected:
    void SetUp() override {
        QuavelTest::SetUp();
        setSetting(SettingsKey::requestSignSalt, kSalt);
        setSetting(SettingsKey::apiBaseProduction, kProductionBase);
        setSetting(SettingsKey::apiBaseTest, kTestBase);
        NSBundle::mainBundle()->setInfoValue("CFBundleShortVersionString", kVersion);
        registerViedoClasses();
        registerResultTransforms();
        stubs = RequestStubs::shared();
    }

    // The wire, not the stubs: API calls go to `server`, a real one on
    // 127.0.0.1.
    void sendRequestsTo(const LoopbackServer& server) {
        stubs.reset();
        setSetting(SettingsKey::apiBaseProduction, server.url("/qvapi"));
    }

    // The JSON bodies sent to a key through the request stubs, oldest first.
    std::vector<Json> bodiesSentTo(const std::string& key) const {
        std::vector<Json> bodies;
        for (const auto& request : stubs->requests())
            if (request.url.path() == "/qvapi/" + key)
                bodies.push_back(Json::parse(request.body.readAll().value_or("null"), nullptr, false));
        return bodies;
    }

    // The device id the keychain holds (empty before the first request).
    static std::string storedDeviceId() {
        Json stored = Keychain::sharedKeychain()->propertyListValue(Keychain::deviceIdentifierItem());
        return stored.is_string() ? stored.get<std::string>() : std::string();
    }

    // The reqkey cookie's object of a request; null when there is none.
    static Json signCookie(const std::optional<std::string>& cookieHeader) {
        const std::string prefix = "reqkey=";
        if (!cookieHeader || cookieHeader->rfind(prefix, 0) != 0) return nullptr;
        return Json::parse(cookieHeader->substr(prefix.size()), nullptr, false);
    }

    // The checksum by the recipe: the URL from "/qvapi" on, the constant,
    // cid, version, system version, device id and ts, then the body of a
    // JSON POST.
    static std::string expectedSum(const std::string& url, const Json& cookie,
                                   const std::optional<std::string>& body) {
        auto mark = url.find("/qvapi");
        std::string text = mark == std::string::npos ? url : url.substr(mark);
        text += kSalt;
        text += std::to_string(cookie["cid"].get<int64_t>());
        text += kVersion;
        text += DeviceFacts::shared()->systemVersion();
        text += storedDeviceId();
        text += std::to_string(cookie["ts"].get<int64_t>());
        if (body) text += *body;
        return Digest::md5Hex(text);
    }

    // The last request the stubs saw; fails the test when there is none.
    URLRequest lastRequest() {
        auto requests = stubs->requests();
        if (requests.empty()) {
            ADD_FAILURE() << "no request was sent";
            return URLRequest();
        }
        return requests.back();
    }

    std::shared_ptr<RequestStubs> stubs;
};
