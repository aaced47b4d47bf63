// The bridge's texts: script literals, ids from a page, and which pages
// count as the app's own web site.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "App/Web/ZUVWebBridge.h"

namespace {

TEST(WebBridgeTextTest, LiteralsEscapeEverythingThatCouldEndThemOrTheScriptBlock) {
    // The expected literal includes its enclosing single quotes.
    struct Case {
        std::string text;
        std::string literal;
    };
    // The text with a NUL passes its length, 9, because a plain C string would end at the NUL. A
    // slash is escaped after <, while a lone < stays as it is.
    const std::vector<Case> cases = {
        {"", "''"},
        {"plain 中文", "'plain 中文'"},
        {"it's", "'it\\'s'"},
        {"say \"hi\"", "'say \\\"hi\\\"'"},
        {"back\\slash", "'back\\\\slash'"},
        {"a\nb\rc\td", "'a\\nb\\rc\\td'"},
        {std::string("nul\0bell\x07", 9), "'nul\\u0000bell\\u0007'"},
        {"line\u2028para\u2029", "'line\\u2028para\\u2029'"},
        {"</script><script>alert(1)</script>", "'<\\/script><script>alert(1)<\\/script>'"},
        {"a<b", "'a<b'"},
        {"\xE2\x80", "'\xE2\x80'"},  // a cut sequence stays as it is
    };
    for (const auto& c : cases) EXPECT_EQ(ZUVWebBridge::javaScriptStringLiteral(c.text), c.literal) << c.text;
    // The argument is passed unescaped, and callbackScript turns it into a literal itself;
    // escaping it beforehand would double the backslashes.
    EXPECT_EQ(ZUVWebBridge::callbackScript("Callback_X", "o'k"), "Callback_X('o\\'k')");
}

TEST(WebBridgeTextTest, IdsArePositiveWholeNumbersOnly) {
    struct Case {
        Json value;
        std::optional<int64_t> id;
    };
    // The largest signed 64-bit value is accepted as a number and as text. One more as text, or
    // the largest unsigned value, gives no id instead of wrapping round. Text must consist wholly
    // of digits, so a leading space or a trailing letter rejects it, and true does not count as 1.
    const std::vector<Case> cases = {
        {7, 7},
        {"42", 42},
        {12.0, 12},
        {9223372036854775807LL, 9223372036854775807LL},
        {"9223372036854775807", 9223372036854775807LL},
        {0, std::nullopt},
        {-1, std::nullopt},
        {"-1", std::nullopt},
        {"", std::nullopt},
        {" 5", std::nullopt},
        {"5x", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {18446744073709551615ULL, std::nullopt},
        {2.5, std::nullopt},
        {1e300, std::nullopt},
        {true, std::nullopt},
        {nullptr, std::nullopt},
        {Json::object(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZUVWebBridge::positiveId({{"vid", c.value}}, "vid"), c.id) << c.value.dump();
    // An absent key gives the same empty result as an unusable value.
    EXPECT_EQ(ZUVWebBridge::positiveId(Json::object(), "vid"), std::nullopt);
}

TEST(WebBridgeTextTest, TheOwnSiteIsTheSettingsOriginOverHttpsOrTheLocalServer) {
    struct Case {
        const char* page;
        const char* site;
        bool own;
    };
    const std::vector<Case> cases = {
        {"https://www.quavel.test/app/vip/vip.html?x=1", "https://www.quavel.test", true},
        {"https://WWW.Quavel.TEST:443/a", "https://www.quavel.test/", true},
        {"http://www.quavel.test/a", "https://www.quavel.test", false},
        {"https://www.quavel.test:8443/a", "https://www.quavel.test", false},
        {"https://evil.quavel.test/a", "https://www.quavel.test", false},
        {"https://www.quavel.test.evil.example/a", "https://www.quavel.test", false},
        {"https://www.quavel.test/a", "http://www.quavel.test", false},
        {"http://127.0.0.1:8642/app/bridge/index.html", "http://127.0.0.1:8642", true},
        {"http://127.0.0.1:8643/a", "http://127.0.0.1:8642", false},
        {"http://localhost:8642/a", "http://127.0.0.1:8642", false},
        {"file:///etc/passwd", "https://www.quavel.test", false},
        {"about:blank", "https://www.quavel.test", false},
        {"https://www.quavel.test/a", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZUVWebBridge::isOwnSite(NSURL::URLWithString(c.page), c.site), c.own) << c.page << " vs " << c.site;
    // A page that has no address yet is never the own site.
    EXPECT_FALSE(ZUVWebBridge::isOwnSite(std::nullopt, "https://www.quavel.test"));
}

TEST(WebBridgeTextTest, OnlyObjectsAreMessageBodies) {
    EXPECT_TRUE(ZUVWebBridge::messageBody(Value(Json({{"cmd", 1}}))));
    EXPECT_FALSE(ZUVWebBridge::messageBody(Value(Json::array())));
    EXPECT_FALSE(ZUVWebBridge::messageBody(Value("cmd")));
    EXPECT_FALSE(ZUVWebBridge::messageBody(Value()));
    // A native map with the same content is refused as well: the body has to be a JSON object held
    // in the value.
    EXPECT_FALSE(ZUVWebBridge::messageBody(Value(Value::Map{{"cmd", Value(1)}})));
    // Commands may be text, like ids, but a missing one comes back as 0 and not as an empty
    // optional.
    EXPECT_EQ(ZUVWebBridge::command({{"cmd", "101"}}), 101);
    EXPECT_EQ(ZUVWebBridge::command({{"other", 1}}), 0);
}

}  // namespace
