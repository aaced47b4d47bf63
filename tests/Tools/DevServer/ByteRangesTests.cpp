/*
 * Runs a table of Range header texts and body sizes through ByteRanges::answer and compares each
 * answer with the row's expected kind, start, length and Content-Range text. A header is answered
 * in one of three ways: with a part of the body, as a range the body cannot meet, or with the
 * whole body when it does not read as one range of bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ByteRanges.h"

namespace {

using Kind = ByteRangeAnswer::Kind;

TEST(ByteRangesTest, AnswersOneRangeClampedToTheBodyAndIgnoresWhatItCannotRead) {
    struct Case {
        std::string header;
        std::uint64_t size;
        Kind kind;
        std::uint64_t first, length;
        std::string contentRange;
    };
    // The last position is inclusive, so 0-99 is 100 bytes. A suffix counts from the end: -5 of
    // 1000 starts at 1000 - 5 = 995, and -5000 is cut to the full body yet stays Partial. A number
    // too long for 64 bits still counts as very large: as the end it is clamped to 999, as the
    // start it lies past the body.
    const std::vector<Case> cases = {
        {"", 1000, Kind::Whole, 0, 1000, ""},
        {"bytes=0-99", 1000, Kind::Partial, 0, 100, "bytes 0-99/1000"},
        {"bytes=990-", 1000, Kind::Partial, 990, 10, "bytes 990-999/1000"},
        {"bytes=-5", 1000, Kind::Partial, 995, 5, "bytes 995-999/1000"},
        {"bytes=-5000", 1000, Kind::Partial, 0, 1000, "bytes 0-999/1000"},
        {"bytes=995-2000", 1000, Kind::Partial, 995, 5, "bytes 995-999/1000"},
        {"bytes=999-999", 1000, Kind::Partial, 999, 1, "bytes 999-999/1000"},
        {" Bytes=10-19 ", 1000, Kind::Partial, 10, 10, "bytes 10-19/1000"},
        {"bytes=0-99999999999999999999999", 1000, Kind::Partial, 0, 1000, "bytes 0-999/1000"},
        {"bytes=1000-", 1000, Kind::Unsatisfiable, 0, 0, "bytes */1000"},
        {"bytes=2000-3000", 1000, Kind::Unsatisfiable, 0, 0, "bytes */1000"},
        {"bytes=99999999999999999999999-", 1000, Kind::Unsatisfiable, 0, 0, "bytes */1000"},
        {"bytes=-0", 1000, Kind::Unsatisfiable, 0, 0, "bytes */1000"},
        {"bytes=0-", 0, Kind::Unsatisfiable, 0, 0, "bytes */0"},
        // Not one readable range of bytes: the whole body.
        {"bytes=5-2", 1000, Kind::Whole, 0, 1000, ""},
        {"bytes=0-1,5-6", 1000, Kind::Whole, 0, 1000, ""},
        {"items=0-9", 1000, Kind::Whole, 0, 1000, ""},
        {"bytes=a-b", 1000, Kind::Whole, 0, 1000, ""},
        {"bytes=-", 1000, Kind::Whole, 0, 1000, ""},
        {"bytes=+1-2", 1000, Kind::Whole, 0, 1000, ""},
        {"bytes", 1000, Kind::Whole, 0, 1000, ""},
        {"bytes = 10-19", 1000, Kind::Whole, 0, 1000, ""},
    };
    for (const auto& c : cases) {
        ByteRangeAnswer answer = ByteRanges::answer(c.header, c.size);
        EXPECT_EQ(answer.kind, c.kind) << c.header;
        // The start and length matter for a Partial answer alone; what the other rows give for
        // them is not compared.
        if (c.kind == Kind::Partial) {
            EXPECT_EQ(answer.first, c.first) << c.header;
            EXPECT_EQ(answer.length, c.length) << c.header;
        }
        EXPECT_EQ(answer.contentRange(c.size), c.contentRange) << c.header;
    }
}

}  // namespace
