#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "NSURL.h"
#include "PercentEscaping.h"

namespace {

TEST(PercentEscapingTest, LegacyURLEscapingKeepsReservedCharactersAndEscapesTheRest) {
    struct Case {
        std::string text;
        std::string escaped;
    };
    const Case cases[] = {
        {"https://h/Statistics?a=1&b=x/y:z+w", "https://h/Statistics?a=1&b=x/y:z+w"},
        {"https://h/s?pos=A07#12", "https://h/s?pos=A07%2312"},
        {"https://h/s?v=a b\"<>{}|\\^[]`", "https://h/s?v=a%20b%22%3C%3E%7B%7D%7C%5C%5E%5B%5D%60"},
        {"https://h/s?c={\"k\":1}", "https://h/s?c=%7B%22k%22:1%7D"},
        {"https://h/s?n=精选", "https://h/s?n=%E7%B2%BE%E9%80%89"},
        {"100%", "100%25"},
        {"tab\there\n", "tab%09here%0A"},
    };
    for (const auto& c : cases) EXPECT_EQ(PercentEscaping::escapeURLText(c.text), c.escaped) << c.text;
}

TEST(PercentEscapingTest, QueryComponentsKeepOnlyUnreservedCharacters) {
    EXPECT_EQ(PercentEscaping::escapeQueryComponent("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(PercentEscaping::escapeQueryComponent("a b&c=d/e?f+g#h"), "a%20b%26c%3Dd%2Fe%3Ff%2Bg%23h");
    EXPECT_EQ(PercentEscaping::escapeQueryComponent("key[sub]"), "key%5Bsub%5D");
    EXPECT_EQ(PercentEscaping::escapeQueryComponent("é"), "%C3%A9");
}

TEST(PercentEscapingTest, RemovalDecodesAndRefusesBrokenEscapes) {
    EXPECT_EQ(PercentEscaping::removePercentEscapes("a%20b%2fc%E7%B2%BE"), std::optional<std::string>("a b/c精"));
    EXPECT_EQ(PercentEscaping::removePercentEscapes("plain"), std::optional<std::string>("plain"));
    for (const char* broken : {"%", "%2", "a%zz", "%FF", "%C3"})
        EXPECT_EQ(PercentEscaping::removePercentEscapes(broken), std::nullopt) << broken;
    std::string original = "the café & \"quotes\" #1";
    EXPECT_EQ(PercentEscaping::removePercentEscapes(PercentEscaping::escapeURLText(original)), original);
}

TEST(NSURLTest, ParsesThePartsOfAURL) {
    auto url = NSURL::URLWithString("https://user@api.example.com:8443/qvapi/Get%20Home/page.json?cnt=20&from=0#top");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), "https");
    EXPECT_EQ(url->host(), "api.example.com");
    EXPECT_EQ(url->port(), 8443);
    EXPECT_EQ(url->path(), "/qvapi/Get Home/page.json");
    EXPECT_EQ(url->escapedPath(), "/qvapi/Get%20Home/page.json");
    EXPECT_EQ(url->query(), "cnt=20&from=0");
    EXPECT_EQ(url->fragment(), "top");
    EXPECT_EQ(url->lastPathComponent(), "page.json");
    EXPECT_EQ(url->pathExtension(), "json");
    EXPECT_EQ(url->absoluteString(), "https://user@api.example.com:8443/qvapi/Get%20Home/page.json?cnt=20&from=0#top");
    EXPECT_TRUE(url->isHTTPS());
    EXPECT_FALSE(url->isLoopback());
}

TEST(NSURLTest, RefusesTextThatIsNotAURL) {
    for (const char* text : {"", "http://h/a b", "http://h/\"x\"", "http://h/a{b}", "http://h/%zz", "http://h/%4",
                             "http://h/a#b#c", "http://h:port/", "http://h:99999/", "https:///path", "http://h/[x]",
                             "http://h/精选"}) {
        EXPECT_FALSE(NSURL::URLWithString(text)) << text;
    }
    EXPECT_TRUE(NSURL::URLWithString("/relative/path?x=1"));
    EXPECT_TRUE(NSURL::URLWithString("http://h/list?ids[]=1"));
}

// Adding a query reads as the joined text would, whatever the text held
// before, and a text met again (valid or not) is read as it was the first time.
TEST(NSURLTest, AddingAQueryReadsAsTheJoinedText) {
    struct Case {
        const char* text;
        const char* query;
        const char* joined;  // null: no URL
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/qvapi/Ping", "n=1&ids%5B%5D=2", "http://127.0.0.1:8080/qvapi/Ping?n=1&ids%5B%5D=2"},
        {"http://h/p?x=1", "n=1", "http://h/p?x=1&n=1"},
        {"http://h/p?", "n=1", "http://h/p?n=1"},
        {"http://h/p?x=1&", "n=1", "http://h/p?x=1&n=1"},
        {"http://h/p#top", "n=1", "http://h/p?n=1#top"},
        {"http://h/p?x#top", "n=1", "http://h/p?x&n=1#top"},
        {"/relative", "n=1", "/relative?n=1"},
        {"http://h/p", "n=a?b/c", "http://h/p?n=a?b/c"},
        {"http://h/p", "ids[]=1", "http://h/p?ids[]=1"},
        {"http://h/p", "", "http://h/p?"},
        {"http://h/p", "n=%4", nullptr},
        {"http://h/p", "n=1#x#y", nullptr},
        {"http://h/p", "n=a b", nullptr},
        {"http://h/p%4", "n=1", nullptr},
        {"http://h/p%", "n=1", nullptr},
        {"http://h/[p]", "n=1", nullptr},
        {"https:///p", "n=1", nullptr},
        {"", "n=1", nullptr},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            auto added = NSURL::URLWithQueryAdded(c.text, c.query);
            SCOPED_TRACE(std::string(c.text) + " + " + c.query);
            if (!c.joined) {
                EXPECT_FALSE(added);
                continue;
            }
            auto whole = NSURL::URLWithString(c.joined);
            ASSERT_TRUE(whole);
            ASSERT_TRUE(added);
            EXPECT_EQ(added->absoluteString(), c.joined);
            EXPECT_EQ(added->scheme(), whole->scheme());
            EXPECT_EQ(added->host(), whole->host());
            EXPECT_EQ(added->port(), whole->port());
            EXPECT_EQ(added->escapedPath(), whole->escapedPath());
            EXPECT_EQ(added->query(), whole->query());
            EXPECT_EQ(added->fragment(), whole->fragment());
        }
    }
    // The same text twice in a row: the second reading is the first one's.
    auto first = NSURL::URLWithQueryAdded("http://h:81/a", "n=1");
    auto second = NSURL::URLWithQueryAdded("http://h:81/a", "n=2");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->query(), "n=1");
    EXPECT_EQ(second->query(), "n=2");
    EXPECT_EQ(second->port(), 81);
}

TEST(NSURLTest, LastPathComponentFollowsThePhone) {
    struct Case {
        const char* text;
        const char* last;
    };
    const Case cases[] = {
        {"https://h/a/b.mp4?x=1", "b.mp4"}, {"https://h/a/b/", "b"}, {"https://h/", "/"},
        {"https://h", ""}, {"https://h/qvapi/GetHomePage", "GetHomePage"}, {"https://h/a/%E7%B2%BE.mp3", "精.mp3"},
    };
    for (const auto& c : cases) EXPECT_EQ(NSURL::URLWithString(c.text)->lastPathComponent(), c.last) << c.text;
}

TEST(NSURLTest, KnowsLoopbackHosts) {
    for (const char* text : {"http://127.0.0.1:8080/x", "http://localhost/", "http://LOCALHOST/", "http://127.9.9.9/",
                             "http://[::1]:80/"})
        EXPECT_TRUE(NSURL::URLWithString(text)->isLoopback()) << text;
    for (const char* text : {"http://128.0.0.1/", "http://127.0.0.1.example.com/", "http://example.com/",
                             "http://10.0.0.1/"})
        EXPECT_FALSE(NSURL::URLWithString(text)->isLoopback()) << text;
    EXPECT_EQ(NSURL::URLWithString("http://[::1]:80/")->host(), "::1");
}

TEST(NSURLTest, FileURLsEscapeAndDecodeTheirPath) {
    NSURL url = NSURL::fileURLWithPath("/tmp/my music/精选 #1.mp3");
    EXPECT_TRUE(url.isFileURL());
    EXPECT_EQ(url.absoluteString(), "file:///tmp/my%20music/%E7%B2%BE%E9%80%89%20%231.mp3");
    EXPECT_EQ(url.path(), "/tmp/my music/精选 #1.mp3");
    EXPECT_EQ(url.lastPathComponent(), "精选 #1.mp3");
    EXPECT_EQ(NSURL::URLWithString(url.absoluteString())->path(), "/tmp/my music/精选 #1.mp3");
}

}  // namespace
