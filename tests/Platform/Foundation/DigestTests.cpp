/*
 * Checks MD5, SHA-1 and HMAC-SHA-1 against known values in lower-case hexadecimal, and the SHA-1
 * of a file against that of the same bytes in memory. The file test writes into the sandbox that
 * QuavelTest provides; the others need no fixture.
 */
#include <gtest/gtest.h>

#include "Digest.h"
#include "NSFileManager.h"
#include "QuavelTest.h"

TEST(Digest, KnownDigestsAsLowerCaseHex) {
    struct Case {
        std::string bytes;
        const char* md5;
        const char* sha1;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"猫", "b655de688e0a05b8f364a89b4ab0bddc", "e10bd9f09bf8645cbc09111df49cd3a35017e086"},
        // Every byte counts, a NUL included.
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b", "4a3dec2d1f8245280855c42db0ee4239f917fdb8"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Digest::md5Hex(c.bytes), c.md5) << c.bytes;
        EXPECT_EQ(Digest::sha1Hex(c.bytes), c.sha1) << c.bytes;
    }
}

TEST(Digest, HmacSha1MatchesTheStandardVectors) {
    EXPECT_EQ(Digest::hmacSha1Hex(std::string(20, '\x0b'), "Hi There"), "b617318655057264e28bc0b6fb378c8ef146be00");
    EXPECT_EQ(Digest::hmacSha1Hex("Jefe", "what do ya want for nothing?"),
              "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
    EXPECT_TRUE(Digest::equalDigests("ab12", "ab12"));
    EXPECT_FALSE(Digest::equalDigests("ab12", "ab13"));
    // A text that is merely the beginning of the other does not count as equal.
    EXPECT_FALSE(Digest::equalDigests("ab12", "ab1"));
}

class DigestFileTest : public QuavelTest {};

TEST_F(DigestFileTest, FileDigestEqualsTheDigestOfItsBytesAcrossReadPieces) {
    // Sizes around the piece the reader takes at a time (1 MiB).
    for (std::size_t size : {std::size_t{0}, std::size_t{5}, std::size_t{1} << 20, (std::size_t{1} << 20) + 3}) {
        std::string bytes(size, '\0');
        // The pattern repeats after 251 bytes, which does not divide 1 MiB, so a second piece
        // starts at another point of it than the first. Of the sizes, 1 << 20 ends exactly with a
        // piece and the last one leaves three bytes for another.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131) % 251);
        const std::string path = sandboxHome() + "/piece-" + std::to_string(size);
        ASSERT_TRUE(NSFileManager::writeAtomically(path, bytes));
        EXPECT_EQ(Digest::sha1HexOfFile(path), Digest::sha1Hex(bytes)) << size;
    }
    // A failed read gives nullopt, which keeps it apart from an empty file: size 0 above has a
    // digest.
    EXPECT_EQ(Digest::sha1HexOfFile(sandboxHome() + "/missing"), std::nullopt);
    EXPECT_EQ(Digest::sha1HexOfFile(sandboxHome()), std::nullopt) << "a folder is no file";
}
