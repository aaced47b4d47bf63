#include <gtest/gtest.h>

#include "Digest.h"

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
