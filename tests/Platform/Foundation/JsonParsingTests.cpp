// Nesting limits on JSON from outside: the parser refuses a deep text
// before anything walks it level by level.
#include <gtest/gtest.h>

#include <string>

#include "JSONReplyReader.h"
#include "JsonParsing.h"
#include "QuavelTest.h"
#include "TestFiles.h"
#include "URLError.h"

namespace {

using JsonParsingTest = QuavelTest;

std::string nestedArrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::string nestedObjects(int depth) {
    std::string text;
    for (int level = 0; level < depth; ++level) text += "{\"a\":";
    return text + "1" + std::string(depth, '}');
}

TEST_F(JsonParsingTest, TextsNestingUpToTheLimitParseAndDeeperOnesAreRefused) {
    const int limit = JsonParsing::kMaximumDepth;
    bool tooDeep = true;
    EXPECT_EQ(JsonParsing::parse(R"({"a": [1, "b", {"c": null}], "d": 2.5})", &tooDeep),
              Json({{"a", {1, "b", {{"c", nullptr}}}}, {"d", 2.5}}));
    EXPECT_FALSE(tooDeep);
    Json deepest = JsonParsing::parse(nestedArrays(limit), &tooDeep);
    EXPECT_FALSE(deepest.is_discarded());
    EXPECT_FALSE(tooDeep);
    EXPECT_FALSE(JsonParsing::parse(nestedObjects(limit)).is_discarded());

    for (const std::string& text : {nestedArrays(limit + 1), nestedObjects(limit + 1), nestedArrays(100000),
                                    std::string(100000, '[')}) {
        tooDeep = false;
        EXPECT_TRUE(JsonParsing::parse(text, &tooDeep).is_discarded()) << text.size();
        EXPECT_TRUE(tooDeep) << text.size();
    }
    for (const char* malformed : {"", "{", "[1,]", "{} x", "nan"}) {
        tooDeep = true;
        EXPECT_TRUE(JsonParsing::parse(malformed, &tooDeep).is_discarded()) << malformed;
        EXPECT_FALSE(tooDeep) << malformed;
    }
    // A narrower limit for callers that recurse more per level.
    EXPECT_TRUE(JsonParsing::parse(nestedArrays(4), nullptr, 3).is_discarded());
    EXPECT_FALSE(JsonParsing::parse(nestedArrays(3), nullptr, 3).is_discarded());
}

TEST_F(JsonParsingTest, AReplyNested100000DeepIsAFailedReplyNamingItsURL) {
    URLResponse ok;
    ok.url = *NSURL::URLWithString("https://api.quavel.test/qvapi/GetHomePage");
    ok.statusCode = 200;
    auto reader = JSONReplyReader::create();
    auto inputs = regressionInputs("json_reply");
    inputs.emplace_back("generated", R"({"errcode":0,"data":)" + nestedArrays(100000) + "}");
    for (const auto& [name, body] : inputs) {
        std::shared_ptr<NSError> error;
        EXPECT_TRUE(reader->readReply(ok, body, &error).is_null()) << name;
        EXPECT_TRUE(URLError::isKind(error, URLErrorKind::CannotParseResponse)) << name;
        EXPECT_EQ(URLError::failingURL(error), ok.url.absoluteString());
        EXPECT_NE(error ? error->localizedDescription().find("nests too deeply") : std::string::npos,
                  std::string::npos)
            << name;
    }
    EXPECT_GE(inputs.size(), 2u);
}

}  // namespace
