/*
 * Checks how a request's address and common parameters come about: which server base the app
 * version selects, how query strings are put together, when the login token is added and which
 * network kind is reported. The inputs are mostly shared state (the bundle's version, the login
 * token and state, the reachability object), which the fixture or the test sets before calling the
 * code. No request is sent; the tests compare only the returned strings, flags and JSON.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApiClientTest.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVNetUrlConfig.h"
#include "Reachability.h"

namespace {

using ApiAddressTest = ApiClientTest;

TEST_F(ApiAddressTest, TheAppVersionsLastComponentChoosesTheServerOncePerRun) {
    struct Case {
        std::string version;
        bool testServer;
    };
    // The digits that open the last dot-separated part decide: odd means the test server, so
    // "2.3.9rc" counts as 9 and "5" as 5. A part without leading digits, as in "2.3.beta" or an
    // empty version, falls to production.
    for (const auto& [version, testServer] : std::vector<Case>{{"2.3.7", true},
                                                               {"2.3.8", false},
                                                               {"2.3.11", true},
                                                               {"2.3.beta", false},
                                                               {"2.3.9rc", true},
                                                               {"5", true},
                                                               {"", false}})
        EXPECT_EQ(ZUVNetUrlConfig::versionSelectsTestServer(version), testServer) << version;

    // The version must change before the first address is built, because that first use fixes the
    // base. Going to 2.3.8 afterwards therefore still gives the test base.
    NSBundle::mainBundle()->setInfoValue("CFBundleShortVersionString", "2.3.7");
    EXPECT_EQ(BuildApiUrl("/GetHomePage"), std::string(kTestBase) + "/GetHomePage");
    NSBundle::mainBundle()->setInfoValue("CFBundleShortVersionString", "2.3.8");
    EXPECT_EQ(ZUVNetUrlConfig::addressServer(), kTestBase);
}

TEST_F(ApiAddressTest, TheProductionServerServesEvenVersions) {
    EXPECT_EQ(ZUVNetUrlConfig::addressServer(), kProductionBase);
}

TEST_F(ApiAddressTest, OrderedAndSortedQueries) {
    Json parameters = {{"vid", 12}, {"ver", "2.3.8"}, {"title", "a b"}};
    // The list sets both the order and the selection: "cid" is listed but has no value, "title"
    // has a value but is not listed, and both are left out.
    EXPECT_EQ(BuildUrlWithOrderedQuery("/sharepage/share.html", parameters, {"vid", "cid", "ver"}, "http://w"),
              "http://w/sharepage/share.html?vid=12&ver=2.3.8");
    // With no listed key present, even the question mark is dropped.
    EXPECT_EQ(BuildUrlWithOrderedQuery("/p", parameters, {"cid"}, "http://w"), "http://w/p");
    EXPECT_EQ(BuildUrlWithOrderedQuery("/p", {{"t", "a b&c"}}, {"t"}, ""), "/p?t=a b&c");  // never escaped

    // Keys sort without regard to case, giving a, Ab, b, C; a plain byte order would put Ab and C
    // first. The boolean true is written as 1.
    EXPECT_EQ(BuildApiUrlWithSortedQuery("/Statistics", {{"b", 1}, {"Ab", 2}, {"a", true}, {"C", 1.5}}),
              std::string(kProductionBase) + "/Statistics?a=1&Ab=2&b=1&C=1.5");
    EXPECT_EQ(BuildApiUrlWithSortedQuery("/Statistics", Json::object()), std::string(kProductionBase) + "/Statistics");
}

TEST_F(ApiAddressTest, TheLoginTokenIsAddedOnlyWhileSignedInWithAUsableToken) {
    struct Case {
        int64_t state;
        std::optional<std::string> token;
        bool added;
    };
    // Both conditions are needed, and the text "<null>" counts as no token at all.
    const std::vector<Case> cases = {
        {ZUVLoginStateSignedIn, "tok", true},
        {ZUVLoginStateSignedOut, "tok", false},
        {ZUVLoginStateSignedIn, "<null>", false},
        {ZUVLoginStateSignedIn, std::nullopt, false},
    };
    for (const auto& c : cases) {
        ZUVLoginToken::setLoginToken(c.token, 42);
        ZUVLoginToken::setLoginState(c.state);
        Json parameters = {{"vid", 1}};
        AddLoginToken(parameters);
        EXPECT_EQ(parameters.contains("token"), c.added) << c.state << " " << c.token.value_or("none");
        if (c.added) {
            EXPECT_EQ(parameters["token"], *c.token);
        }
        // A null value must stay null; indexing it with a key would silently turn it into an
        // object.
        Json notAnObject = nullptr;
        AddLoginToken(notAnObject);
        EXPECT_TRUE(notAnObject.is_null());
    }
}

TEST_F(ApiAddressTest, NetworkKindFollowsReachability) {
    struct Case {
        ReachabilityStatus status;
        ReachabilityCellularGeneration generation;
        std::string kind;
    };
    // The cellular generation matters only on a cellular link: Wi-Fi wins over 4G, and no
    // connection is reported as "2G".
    const std::vector<Case> cases = {
        {ReachabilityStatusViaWiFi, ReachabilityCellular4G, "wifi"},
        {ReachabilityStatusViaWWAN, ReachabilityCellular4G, "4G"},
        {ReachabilityStatusViaWWAN, ReachabilityCellular3G, "3G"},
        {ReachabilityStatusViaWWAN, ReachabilityCellular2G, "2G"},
        {ReachabilityStatusNotReachable, ReachabilityCellularUnknown, "2G"},
    };
    auto reachability = Reachability::sharedReachability();
    for (const auto& c : cases) {
        reachability->setStatus(c.status);
        reachability->setCellularGeneration(c.generation);
        EXPECT_EQ(ZUVNetUrlConfig::currentNetConnect(), c.kind);
    }
}

}  // namespace
