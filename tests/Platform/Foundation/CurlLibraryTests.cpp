// libcurl is not linked: a process maps it only once something calls into
// it or asks for it to be loaded. Each check runs in a process of its own,
// started again by the death-test machinery, as the other suites of this
// program load it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "CurlHandlePool.h"
#include "CurlLibrary.h"
#include "CurlTransfer.h"
#include "LoopbackServer.h"
#include "MappedLibraries.h"

namespace {

bool curlMapped() { return libraryMapped("libcurl.so"); }

// Ends the child with 1, the step that failed on its error output.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::_Exit(1);
}

[[noreturn]] void firstTransferLoadsIt() {
    if (curlMapped() || CurlLibrary::shared().isLoaded()) fail("libcurl was mapped before any transfer");
    LoopbackServer server;
    server.replyJson("GET", "/a", R"({"n":1})");
    CurlHandlePool pool;
    URLRequest request(*NSURL::URLWithString(server.url("/a")));
    CurlTransfer transfer(std::make_shared<const URLRequest>(std::move(request)), ReplyBodyDestination::Memory, {},
                          &pool);
    if (transfer.prepare(10.0, 0)) fail("the transfer could not be set up");
    if (transfer.perform().body != R"({"n":1})") fail("the transfer did not bring the reply");
    if (!curlMapped() || !CurlLibrary::shared().isLoaded()) fail("a transfer ran, but libcurl is not mapped");
    std::_Exit(0);
}

[[noreturn]] void loadingInBackgroundLoadsIt() {
    if (curlMapped()) fail("libcurl was mapped before it was asked for");
    CurlLibrary::loadInBackground();
    CurlLibrary::loadInBackground();  // started once
    // Waits for the background load, which holds the library's once-flag.
    if (!CurlLibrary::shared().load()) fail("libcurl could not be loaded");
    if (!curlMapped()) fail("libcurl was loaded, but is not mapped");
    std::_Exit(0);
}

TEST(CurlLibrary, TheFirstTransferLoadsLibcurl) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(firstTransferLoadsIt(), testing::ExitedWithCode(0), "");
}

TEST(CurlLibrary, LoadingInBackgroundMapsLibcurlBeforeAnyTransfer) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(loadingInBackgroundLoadsIt(), testing::ExitedWithCode(0), "");
}

}  // namespace
