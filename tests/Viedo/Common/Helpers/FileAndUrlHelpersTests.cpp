// Working folders made, measured and emptied; stored file URLs re-based
// onto this install; server address texts made into URLs.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Common/Helpers/NSFileManager+Tool.h"
#include "Common/Helpers/NSString+AppPath.h"
#include "Common/Helpers/NSURL+AppUrl.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "NSFileManager.h"
#include "QuavelTest.h"
#include "Sandbox.h"

namespace {

using FileAndUrlHelpersTest = QuavelTest;

// ASSERT_TRUE returns from the function it stands in, so this helper has to be void, and a failed
// write ends the helper but not the calling test.
void writeBytes(const std::string& path, std::size_t count) {
    ASSERT_TRUE(NSFileManager::writeAtomically(path, std::string(count, 'x')));
}

TEST_F(FileAndUrlHelpersTest, FoldersAreMadeMeasuredAndEmptied) {
    using namespace NSFileManager_Tool;
    // temporaryDirectory() ends in a slash and takes the name directly, whereas documentsPath()
    // and cachesPath() below need one added.
    const std::string work = Sandbox::temporaryDirectory() + "upload";
    EXPECT_FALSE(isFolder(work));
    // Neither "upload" nor "parts" exists yet, so the folders in between have to be made too.
    EXPECT_TRUE(createFolderIfNotExist(work + "/parts/a"));
    EXPECT_TRUE(createFolderIfNotExist(work + "/parts/a"));  // already there
    // Both parts bring a slash, and the joined path still has exactly one.
    EXPECT_EQ(createFolderIfNotExistIn(work + "/", "/covers"), work + "/covers");
    EXPECT_TRUE(isFolder(work, "covers"));

    writeBytes(work + "/video.mp4", 1000);
    writeBytes(work + "/parts/a/1.part", 300);
    writeBytes(work + "/parts/a/2.part", 200);
    EXPECT_TRUE(isFile(work, "video.mp4"));
    // The two questions exclude each other: a file is no folder and a folder is no file, though
    // both exist.
    EXPECT_FALSE(isFolder(work + "/video.mp4"));
    EXPECT_FALSE(isFile(work + "/parts"));
    EXPECT_EQ(fileSize(work, "video.mp4"), 1000);
    // A missing file measures 0 and raises no error, so a size of 0 does not prove that the file
    // exists.
    EXPECT_EQ(fileSize(work + "/missing"), 0);

    // Every item below counts, the folders' own entries too.
    int64_t folders = fileSize(work + "/parts") + fileSize(work + "/parts/a") + fileSize(work + "/covers");
    // The files add up to 1000 + 300 + 200 = 1500. The size of a folder's own entry depends on the
    // file system, so it is measured rather than written down. The measured folder itself is not
    // part of the sum, only what lies below it.
    EXPECT_EQ(folderSize(work), 1500 + folders);
    // A file is not a folder, so it measures 0 here even though it holds 1000 bytes.
    EXPECT_EQ(folderSize(work, "video.mp4"), 0);
    EXPECT_EQ(folderSize(work + "/missing"), 0);

    // A file where the folder should be stays a file.
    EXPECT_FALSE(createFolderIfNotExist(work + "/video.mp4"));
    EXPECT_TRUE(isFile(work + "/video.mp4"));

    removeTheFile(work, "video.mp4");
    EXPECT_FALSE(isFile(work + "/video.mp4"));
    // removeTheFolder empties the folder, nested folders included, but keeps the folder itself.
    // removeTheFile further down deletes the entry it is given, even when that is a folder.
    removeTheFolder(work);
    EXPECT_TRUE(isFolder(work));
    EXPECT_TRUE(NSFileManager::contentsOfDirectoryAtPath(work).empty());
    removeTheFolder(work + "/missing");  // nothing there: nothing happens
    removeTheFile(work);
    EXPECT_FALSE(NSFileManager::fileExistsAtPath(work));
}

TEST_F(FileAndUrlHelpersTest, StoredFileUrlsMoveIntoThisInstall) {
    using NSURL_AppUrl::appUrl;
    struct Case {
        const char* stored;
        std::optional<std::string> expectedPath;  // null: refused
    };
    // The part up to and including the old Documents, tmp or Library/Caches folder is replaced by
    // this install's folder, and the rest is decoded and normalised: "drafts/./old/../b.mp4"
    // becomes "drafts/b.mp4". Documents2 is a neighbour whose name merely begins like the
    // folder's, so comparing path beginnings without the closing slash would let it through.
    for (const auto& [stored, expectedPath] : {
             Case{"file:///var/mobile/Containers/Data/Application/OLD/Documents/drafts/my%20clip.mp4",
                  Sandbox::documentsPath() + "/drafts/my clip.mp4"},
             Case{"file:///private/var/OLD/tmp/edit/%E5%89%AA.mov", Sandbox::temporaryDirectory() + "edit/剪.mov"},
             Case{"file:///var/OLD/Library/Caches/music/a.mp3", Sandbox::cachesPath() + "/music/a.mp3"},
             Case{"file:///var/OLD/Documents/drafts/./old/../b.mp4", Sandbox::documentsPath() + "/drafts/b.mp4"},
             // Escaped dots still climb once decoded: out of the folder.
             Case{"file:///old/Documents/%2E%2E/%2E%2E/Library/x", std::nullopt},
             Case{"file:///old/Documents/a/%2E%2E/%2E%2E/Documents2/x", std::nullopt},
             Case{"file:///old/tmp/..%2F..%2Fetc/passwd", std::nullopt},
             Case{"file:///old/Library/Caches/%2E%2E", std::nullopt},
         }) {
        auto url = NSURL::URLWithString(stored);
        ASSERT_TRUE(url) << stored;
        auto moved = appUrl(*url);
        // The message is only built when the check fails, which is when moved holds a URL and may
        // be followed. The continue keeps the checks below from following an empty one.
        if (!expectedPath) {
            EXPECT_FALSE(moved) << stored << " -> " << moved->absoluteString();
            continue;
        }
        ASSERT_TRUE(moved) << stored;
        EXPECT_TRUE(moved->isFileURL()) << stored;
        EXPECT_EQ(moved->path(), *expectedPath) << stored;
    }
    // Four ways to be left alone: not a file URL, in none of the known folders, an escape that
    // does not decode to valid UTF-8 (C3 cannot be followed by 28), and a path with no known
    // folder, whose ".." is then not even resolved.
    for (const char* unchanged : {"https://v.test/Documents.mp4?x=1", "file:///var/OLD/Library/other/a.mp3",
                                  "file:///var/OLD/Documents/bad%C3%28.mp4", "file:///etc/../passwd"}) {
        auto url = NSURL::URLWithString(unchanged);
        ASSERT_TRUE(url) << unchanged;
        ASSERT_TRUE(appUrl(*url)) << unchanged;
        EXPECT_EQ(appUrl(*url)->absoluteString(), unchanged);
    }
    // The scheme goes but the escapes stay: the result is still URL text and not a path to open
    // directly.
    EXPECT_EQ(NSURL_AppUrl::safePathWithoutProtocol(NSURL::fileURLWithPath("/tmp/a b.mp4")), "/tmp/a%20b.mp4");
}

TEST_F(FileAndUrlHelpersTest, StoredPathsMoveIntoThisInstall) {
    using NSString_AppPath::appPath;
    struct Case {
        const char* stored;
        std::optional<std::string> expected;  // null: refused
    };
    // Plain paths follow the rules of the URLs above. A lone percent sign cannot be decoded, so
    // "100%.mp4" comes back untouched. A path ending in "/Documents" is passed through, while one
    // ending in "/tmp" is refused. In "/tmp/../tmp2/x" the result lies beside the folder, not in
    // it.
    for (const auto& [stored, expected] : {
             Case{"/var/mobile/Containers/Data/Application/OLD/Documents/download/a%20b.mp4",
                  Sandbox::documentsPath() + "/download/a b.mp4"},
             // The documents folder wins over a later "/tmp".
             Case{"/var/OLD/Documents/tmp/clip.mp4", Sandbox::documentsPath() + "/tmp/clip.mp4"},
             Case{"/private/var/OLD/tmp/edit/%E5%89%AA.mov", Sandbox::temporaryDirectory() + "edit/剪.mov"},
             Case{"/var/OLD/Library/Caches/music/a.mp3", Sandbox::cachesPath() + "/music/a.mp3"},
             // "/Documents" at the end is no documents folder.
             Case{"/var/OLD/Library/Caches/Documents", Sandbox::cachesPath() + "/Documents"},
             Case{"/var/OLD/Documents", "/var/OLD/Documents"},
             Case{"https://v.test/video/1.mp4", "https://v.test/video/1.mp4"},
             Case{"/var/OLD/Documents/100%.mp4", "/var/OLD/Documents/100%.mp4"},
             // Normalised, and refused where it leaves its folder.
             Case{"/var/OLD/Documents//download/./x/../a.mp4", Sandbox::documentsPath() + "/download/a.mp4"},
             Case{"/var/mobile/old/Documents/../../../etc/passwd", std::nullopt},
             Case{"/var/OLD/Documents/download/../../Library/Preferences/x.json", std::nullopt},
             Case{"/var/OLD/Documents/%2e%2e/x", std::nullopt},
             Case{"/var/OLD/Documents/a/..", std::nullopt},  // the folder itself names no file of it
             Case{"/var/OLD/tmp", std::nullopt},
             Case{"/var/OLD/tmp/../tmp2/x", std::nullopt},
             Case{"/var/OLD/Library/Caches/../../../etc/x", std::nullopt},
         }) {
        // Comparing the optionals covers both outcomes: a refusal equals nullopt, and a path that
        // was wrongly accepted shows up in the failure message.
        EXPECT_EQ(appPath(stored), expected) << stored;
    }
}

TEST_F(FileAndUrlHelpersTest, AddressTextsBecomeUrls) {
    using NSURL_Encode::URLWithEncodeString;
    // No text and an empty text both give no URL, so callers have to check before using the
    // result.
    EXPECT_FALSE(URLWithEncodeString(std::nullopt));
    EXPECT_FALSE(URLWithEncodeString(""));
    struct Case {
        const char* text;
        const char* expected;
    };
    // The space and the two Chinese characters are escaped, the latter as three UTF-8 bytes each,
    // while "?", "=" and "&" keep their meaning and stay. An address that needs no escaping comes
    // out the same.
    for (auto [text, expected] : {
             Case{"http://img.test/a b.jpg", "http://img.test/a%20b.jpg"},
             Case{"http://img.test/封面.jpg?w=1&h=2", "http://img.test/%E5%B0%81%E9%9D%A2.jpg?w=1&h=2"},
             Case{"https://www.quavel.test/app/vip/vip.html", "https://www.quavel.test/app/vip/vip.html"},
         }) {
        auto url = URLWithEncodeString(std::string(text));
        ASSERT_TRUE(url) << text;
        EXPECT_EQ(url->absoluteString(), expected);
    }
}

}  // namespace
