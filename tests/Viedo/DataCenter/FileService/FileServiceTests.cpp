// Cache sizes and clearing in the test's sandbox, the failed-call counter
// file, and the plain download.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Network/ApiClientTest.h"
#include "DataCenter/FileService/ZUVFileService.h"
#include "ImageCache.h"
#include "LoopbackServer.h"
#include "NSFileManager.h"
#include "Sandbox.h"

namespace {

// Bytes per binary megabyte, the unit the size functions report in: 512 * 1024 bytes read as 0.5.
// As a double it keeps the quotients below from being cut to whole numbers.
constexpr double kFileServiceMiB = 1024.0 * 1024.0;

class FileServiceTest : public ApiClientTest {
protected:
    // The ASSERT macros need a void function and return from this helper alone, so a failed write
    // is reported here while the calling test runs on.
    static void writeBytes(const std::string& path, std::size_t count) {
        // The folder is everything before the last slash, made together with its missing parents,
        // so nested paths such as "/music/deep/song.mp3" need no setup.
        ASSERT_TRUE(NSFileManager::createDirectoryAtPath(path.substr(0, path.find_last_of('/')), true));
        ASSERT_TRUE(NSFileManager::writeAtomically(path, std::string(count, 'x')));
    }
    static std::string documents(const std::string& name) { return ZUVFileService::getDocumentPathWithFileName(name); }
};

TEST_F(FileServiceTest, TheCacheSizeCountsEveryCachedFileOnceAndHidesCrumbs) {
    EXPECT_EQ(ZUVFileService::caculateCacheDataSize(), 0.0);
    // 500 / 1048576 is about 0.0005, so the result shows as zero. The file stays in place and its
    // bytes must turn up in the larger sum further down.
    writeBytes(ZUVFileService::getCachePath() + "/crumb", 500);
    EXPECT_EQ(ZUVFileService::caculateCacheDataSize(), 0.0);  // below 0.001 MiB

    auto images = ImageCache::sharedImageCache();
    writeBytes(images->defaultCachePathForKey("http://127.0.0.1/a.jpg"), 256 * 1024);
    writeBytes(ZUVFileService::getCachePath() + "/music/song.mp3", 256 * 1024);
    writeBytes(documents("tmpVideo") + "/clip.mp4", 1024 * 1024);
    writeBytes(documents("tmpCropFile") + "/cut/frame.jpg", 512 * 1024);
    writeBytes(documents("drafts.db"), 4096);  // not cache
    // The image cache reports bytes, not megabytes. This must hold before the total is judged, or
    // a wrong total could come from an image stored elsewhere.
    ASSERT_EQ(images->diskSize(), 256 * 1024);

    // 256 + 256 + 1024 + 512 KiB make exactly 2 MiB, and the 500 bytes of the crumb come on top.
    // Counting the image a second time would give 2.25 MiB, and the draft database would add
    // another 4096 bytes.
    EXPECT_DOUBLE_EQ(ZUVFileService::caculateCacheDataSize(), (2 * kFileServiceMiB + 500) / kFileServiceMiB);
    // The only file lies one level down in "cut", so the size must be gathered through subfolders.
    EXPECT_DOUBLE_EQ(ZUVFileService::folderSizeAtPath(documents("tmpCropFile")), 0.5);
    EXPECT_DOUBLE_EQ(ZUVFileService::fileSizeAtPath(documents("tmpVideo") + "/clip.mp4"), 1.0);
    // A missing path has size zero for both the file and the folder query; neither treats it as an
    // error.
    EXPECT_EQ(ZUVFileService::fileSizeAtPath(documents("nothing")), 0.0);
    EXPECT_EQ(ZUVFileService::folderSizeAtPath(documents("nothing")), 0.0);
}

TEST_F(FileServiceTest, ClearingAllFilesEmptiesTheCacheFoldersAndKeepsThem) {
    writeBytes(ImageCache::sharedImageCache()->defaultCachePathForKey("http://127.0.0.1/a.jpg"), 2048);
    // The file sits two folders deep, so clearing has to remove whole subfolders and not just
    // loose files; a leftover "music" would fail the emptiness check.
    writeBytes(ZUVFileService::getCachePath() + "/music/deep/song.mp3", 2048);
    writeBytes(documents("tmpVideo") + "/clip.mp4", 2048);
    writeBytes(documents("tmpCropFile") + "/cut/frame.jpg", 2048);
    // Lies directly in the documents folder, outside the three cleared ones, so it must still be
    // there afterwards.
    writeBytes(documents("APIFailed"), 10);

    ZUVFileService::clearAllFiles();

    for (const auto& folder : {ZUVFileService::getCachePath(), documents("tmpVideo"), documents("tmpCropFile")}) {
        bool isDirectory = false;
        // The call fills isDirectory before the right side of && reads it, so a plain file of the
        // same name does not pass.
        EXPECT_TRUE(NSFileManager::fileExistsAtPath(folder, &isDirectory) && isDirectory) << folder;
        EXPECT_TRUE(NSFileManager::contentsOfDirectoryAtPath(folder).empty()) << folder;
    }
    EXPECT_TRUE(NSFileManager::fileExistsAtPath(documents("APIFailed")));
    EXPECT_EQ(ImageCache::sharedImageCache()->diskSize(), 0);
    EXPECT_EQ(ZUVFileService::caculateCacheDataSize(), 0.0);

    // Clearing a folder that is not there does nothing.
    ZUVFileService::clearCache(documents("nothing"));
    EXPECT_FALSE(NSFileManager::fileExistsAtPath(documents("nothing")));
}

TEST_F(FileServiceTest, TheFailedCallCountersSurviveInTheirFile) {
    // Without a file the read gives an empty result instead of an empty set of counters.
    EXPECT_FALSE(ZUVFileService::readNetFailAPIInfoFromFile());
    EXPECT_FALSE(ZUVFileService::existUnfectchAPIFailedFile());

    const Json counters = {{"GetHomePage", 3}, {"Statistics", 1}};
    ZUVFileService::saveNetFailedAPIInfo(counters);
    EXPECT_EQ(ZUVFileService::readNetFailAPIInfoFromFile(), counters);
    EXPECT_TRUE(ZUVFileService::existUnfectchAPIFailedFile());

    // An empty set of counters counts as nothing stored, so the existence check depends on more
    // than a file having been written once.
    ZUVFileService::saveNetFailedAPIInfo(Json::object());
    EXPECT_FALSE(ZUVFileService::existUnfectchAPIFailedFile());

    // Content that cannot be unpacked reads like a missing file, although a file is on disk.
    // Clearing must then remove even this unreadable one.
    ASSERT_TRUE(NSFileManager::writeAtomically(documents("APIFailed"), std::string("not an archive")));
    EXPECT_FALSE(ZUVFileService::readNetFailAPIInfoFromFile());
    EXPECT_FALSE(ZUVFileService::existUnfectchAPIFailedFile());

    ZUVFileService::clearApiNetFailedFile();
    EXPECT_FALSE(NSFileManager::fileExistsAtPath(documents("APIFailed")));
}

TEST_F(FileServiceTest, ADownloadLandsInTheTemporaryFolderUnderASafeNameAndReplacesNoFileOfTheApp) {
    // Drops the fixture's stubbed replies so that the requests reach the loopback server.
    stubs.reset();
    LoopbackServer server;
    LoopbackServer::Reply reply;
    reply.body = "payload";
    // The suggested name tries to climb two folders up. Only its last part, "escape.txt", may be
    // used for the saved file.
    reply.headers.set("Content-Disposition", R"(attachment; filename="../../escape.txt")");
    server.reply("GET", "/files/report.bin", reply);
    // A name of the app's own files: the URL cache's database, a hidden
    // temporary file.
    LoopbackServer::Reply hostile;
    hostile.body = "not a database";
    hostile.headers.set("Content-Disposition", R"(attachment; filename="URLCache.sqlite")");
    server.reply("GET", "/files/cache", hostile);
    LoopbackServer::Reply hidden;
    hidden.body = "not a keychain";
    // The leading dot and the trailing tab must both go, which leaves "Keychain.json.tmp-Ab12Cd".
    // The tab needs an escape, so this is no raw string like the others.
    hidden.headers.set("Content-Disposition", "attachment; filename=\".Keychain.json.tmp-Ab12Cd\t\"");
    server.reply("GET", "/files/hidden", hidden);
    const std::string cacheDatabase = ZUVFileService::getCachePath() + "/URLCache.sqlite";
    // Same file name as the second download but in the cache folder, so its unchanged text later
    // shows that the download went elsewhere.
    ASSERT_TRUE(NSFileManager::writeAtomically(cacheDatabase, std::string("the app's cache")));

    std::vector<std::string> saved;
    std::vector<int64_t> failures;
    // Both callbacks write to local vectors by reference, so each download has to finish before
    // the test returns.
    auto success = [&](const std::string& path) { saved.push_back(path); };
    auto failure = [&](int64_t code) { failures.push_back(code); };
    ZUVFileService::downloadFileWithUrl(server.url("/files/report.bin"), success, failure);
    // Letting each download finish before the next starts fixes the order of the saved paths,
    // which are compared as a list.
    runUntilIdle();
    ZUVFileService::downloadFileWithUrl(server.url("/files/cache"), success, failure);
    runUntilIdle();
    ZUVFileService::downloadFileWithUrl(server.url("/files/hidden"), success, failure);
    runUntilIdle();
    // The server has no reply for this path and the next text is no URL. Their order does not
    // matter, as only the number of failures and nonzero codes are checked.
    ZUVFileService::downloadFileWithUrl(server.url("/files/missing.bin"), success, failure);
    ZUVFileService::downloadFileWithUrl("::not a url::", success, failure);
    runUntilIdle();

    // The names are appended without a slash, so the folder's path must end in one.
    const std::string folder = Sandbox::temporaryDirectory();
    EXPECT_EQ(saved, (std::vector<std::string>{folder + "escape.txt", folder + "URLCache.sqlite",
                                               folder + "Keychain.json.tmp-Ab12Cd"}));
    EXPECT_EQ(NSFileManager::stringContentsAtPath(folder + "escape.txt"), "payload");
    EXPECT_EQ(NSFileManager::stringContentsAtPath(cacheDatabase), "the app's cache");
    // Places outside the temporary folder where a climbing name could have landed.
    EXPECT_FALSE(NSFileManager::fileExistsAtPath(Sandbox::libraryPath() + "/escape.txt"));
    EXPECT_FALSE(NSFileManager::fileExistsAtPath(Sandbox::home() + "/escape.txt"));
    EXPECT_EQ(failures.size(), 2u);  // the refused reply and the URL that is none
    for (auto code : failures) EXPECT_NE(code, 0);
}

TEST_F(FileServiceTest, ADownloadGivesUpAfterTenSeconds) {
    StubbedReply late = StubbedReply::bytes("late");
    // Far longer than the limit under test, so the reply cannot arrive first.
    late.delay = 30;
    stubs->stub(RequestStubs::anyRequest(), late);
    std::vector<int64_t> failures;
    ZUVFileService::downloadFileWithUrl("https://files.quavel.test/a.bin", nullptr,
                                        [&](int64_t code) { failures.push_back(code); });
    advance(9.9);
    EXPECT_TRUE(failures.empty());
    // The clock now stands at 10.1 seconds, just past the limit, and exactly one failure must have
    // come.
    advance(0.2);
    EXPECT_EQ(failures, std::vector<int64_t>{static_cast<int64_t>(URLErrorKind::TimedOut)});
    // The request passes over the local cache, so a download fetches its file anew.
    EXPECT_EQ(lastRequest().cachePolicy, URLRequestCachePolicy::ReloadIgnoringLocalCacheData);
}

}  // namespace
