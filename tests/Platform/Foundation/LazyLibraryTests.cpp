/*
 * Checks opening a shared library on demand and looking up its functions by name, with zlib as the
 * library. A function found this way must be the very pointer the program links directly, and a
 * call through it must work. The two failures differ: load() reports a missing file to its caller,
 * while function() ends the program.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "LazyLibrary.h"

namespace {

// zlib is linked into this program already, so its functions found through
// the loaded file are the very ones the program calls directly.
LazyLibrary& zlib() {
    static LazyLibrary library({"libz.so.1"}, "zlib");
    return library;
}

TEST(LazyLibrary, FindsTheFunctionsOfTheFileItLoads) {
    EXPECT_EQ(zlib().function("zlibVersion"), reinterpret_cast<void*>(&::zlibVersion));
    EXPECT_TRUE(zlib().isLoaded());
    EXPECT_STREQ(QUAVEL_LAZY_FUNCTION(zlib(), zlibVersion)(), ZLIB_VERSION);
    EXPECT_EQ(QUAVEL_LAZY_FUNCTION(zlib(), crc32)(0, reinterpret_cast<const Bytef*>("abc"), 3), 0x352441c2u);
}

TEST(LazyLibrary, LoadsOnceWhenThreadsAskTogether) {
    LazyLibrary library({"libz.so.1"}, "zlib");
    std::atomic<int> loaded{0};
    std::vector<std::thread> threads;
    // A thread adds 1 only if its own load() returned true, so a total of 4 means the callers that
    // did not do the loading got the answer too.
    for (int i = 0; i < 4; ++i) threads.emplace_back([&] { loaded += library.load() ? 1 : 0; });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(loaded, 4);
    EXPECT_EQ(library.function("crc32"), reinterpret_cast<void*>(&::crc32));
}

TEST(LazyLibrary, AMissingFileFailsWithItsNameAndAFunctionOfItEndsTheProgram) {
    // The first file is one the other tests load, so the list fails as a whole when a single name
    // in it is missing.
    LazyLibrary missing({"libz.so.1", "libquavel-no-such-library.so.0"}, "the missing library");
    std::string reason;
    EXPECT_FALSE(missing.load(&reason));
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_NE(reason.find("the missing library cannot be loaded"), std::string::npos) << reason;
    EXPECT_NE(reason.find("libquavel-no-such-library.so.0"), std::string::npos) << reason;
    EXPECT_FALSE(missing.load(&reason)) << "tried once, and the answer kept";
    EXPECT_DEATH(missing.function("zlibVersion"), "the missing library cannot be loaded");
    EXPECT_DEATH(zlib().function("quavelNoSuchFunction"), "quavelNoSuchFunction is missing from zlib");
}

}  // namespace
