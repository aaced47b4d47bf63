#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "HTTPHeaders.h"
#include "HTTPResponseHeadReader.h"
#include "URLResponse.h"

namespace {

// Feeds `lines` in order; answers the status and Content-Type of the last
// head that went to the caller, or nullopt when none did.
struct DeliveredHead {
    int64_t statusCode;
    std::optional<std::string> contentType;
    bool operator==(const DeliveredHead&) const = default;
};

std::optional<DeliveredHead> readHead(const std::vector<std::string>& lines) {
    HTTPResponseHeadReader reader;
    std::optional<DeliveredHead> delivered;
    for (const auto& line : lines) {
        if (reader.readLine(line))
            delivered = DeliveredHead{reader.response().statusCode, reader.response().headers.value("Content-Type")};
    }
    return delivered;
}

TEST(HTTPResponseHeadReaderTest, OnlyTheFinalReplysHeadGoesToTheCaller) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::optional<DeliveredHead> delivered;
    };
    const std::vector<Case> cases = {
        {"plain", {"HTTP/1.1 200 OK\r\n", "Content-Type: text/plain\r\n", "\r\n"}, DeliveredHead{200, "text/plain"}},
        {"interim reply first",
         {"HTTP/1.1 100 Continue\r\n", "\r\n", "HTTP/1.1 201 Created\r\n", "\r\n"},
         DeliveredHead{201, std::nullopt}},
        {"followed redirect",
         {"HTTP/1.1 302 Found\r\n", "Location: https://b/\r\n", "Content-Type: text/html\r\n", "\r\n",
          "HTTP/2 404\r\n", "\r\n"},
         DeliveredHead{404, std::nullopt}},
        {"redirect without a place to go", {"HTTP/1.1 304 Not Modified\r\n", "\r\n"}, DeliveredHead{304, std::nullopt}},
        {"head not ended", {"HTTP/1.1 200 OK\r\n", "Content-Type: a/b\r\n"}, std::nullopt},
        {"status too large to be one", {"HTTP/1.1 99999999999999999999 Big\r\n", "\r\n"}, DeliveredHead{0, std::nullopt}},
        {"no status", {"HTTP/1.1\r\n", "\n"}, DeliveredHead{0, std::nullopt}},
        {"negative status", {"HTTP/1.1 -200 OK\r\n", "\r\n"}, DeliveredHead{0, std::nullopt}},
    };
    for (const auto& c : cases) EXPECT_EQ(readHead(c.lines), c.delivered) << c.name;
}

TEST(HTTPResponseHeadReaderTest, FieldsLoseTheirLineBreakAndLeadingSpaceAndRepeatsJoin) {
    HTTPResponseHeadReader reader;
    for (const char* line : {"HTTP/1.1 200 OK\r\n", "Set-Cookie: a=1\r\n", "set-cookie:\tb=2 \r\n",
                             "X-Empty:\r\n", "no colon here\r\n", "\r\n"})
        reader.readLine(line);
    const auto& headers = reader.response().headers;
    EXPECT_EQ(headers.value("Set-Cookie"), "a=1, b=2 ");
    EXPECT_EQ(headers.value("X-Empty"), "");
    EXPECT_EQ(headers.fields().size(), 2u);
}

TEST(HTTPResponseHeadReaderTest, TheAnnouncedLengthIsANumberOrUnknown) {
    struct Case {
        std::optional<std::string> field;
        int64_t length;
    };
    const std::vector<Case> cases = {
        {std::nullopt, -1},
        {"29", 29},
        {" \t29", 29},  // leading white space is skipped
        {"+29", 29},
        {"29 ", 29},
        {"12abc", 12},  // the number up to the first other character
        {"0", 0},
        {"-0", 0},
        {"-5", -1},
        {"+-5", -1},
        {"", -1},
        {"abc", -1},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", -1},  // too large
        {"99999999999999999999", -1},
    };
    for (const auto& c : cases) {
        HTTPHeaders headers;
        if (c.field) headers.set("content-length", *c.field);
        EXPECT_EQ(URLResponse::contentLength(headers), c.length) << c.field.value_or("(absent)");
    }
}

}  // namespace
