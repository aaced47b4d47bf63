/*
 * Tests NSFileManager on real files in the sandbox's documents folder: listings, folder trees,
 * whole-file writes and reads, and free disk space. Paths are made with at(), relative to that
 * folder. The calls report failure through their result, as false, an empty optional or an empty
 * list, so refusals are checked as closely as successes. Listing the whole folder after a write
 * also shows whether a temporary file was left, which relies on the folder being empty when the
 * test starts.
 */
#include <sys/stat.h>

#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "NSFileManager.h"
#include "QuavelTest.h"
#include "TestFiles.h"
#include "Sandbox.h"

class FileManagerTest : public QuavelTest {
protected:
    std::string root() const { return Sandbox::documentsPath(); }
    std::string at(const std::string& relative) const { return root() + "/" + relative; }
};

TEST_F(FileManagerTest, ListingsAreSortedWithEachFolderRightBeforeItsContents) {
    // The true also makes missing parents, so a comes into being together with a/b.
    for (const char* folder : {"a/b", "c"}) ASSERT_TRUE(NSFileManager::createDirectoryAtPath(at(folder), true));
    for (const char* file : {"a.txt", "a/z", "a/b/c", "B", "c/d"})
        ASSERT_TRUE(NSFileManager::writeAtomically(at(file), std::string_view(file)));

    // Names are compared byte by byte within a folder, which puts B before a. Sorting whole paths
    // would put a.txt ahead of a/b, since '.' comes before '/'; here all of a's contents come
    // first.
    std::vector<std::string> expected{"B", "a", "a/b", "a/b/c", "a/z", "a.txt", "c", "c/d"};
    EXPECT_EQ(NSFileManager::subpathsAtPath(root()), expected);
    EXPECT_EQ(NSFileManager::contentsOfDirectoryAtPath(root()), (std::vector<std::string>{"B", "a", "a.txt", "c"}));
    // A missing folder gives an empty list, and so does a path that is a plain file.
    EXPECT_TRUE(NSFileManager::subpathsAtPath(at("missing")).empty());
    EXPECT_TRUE(NSFileManager::contentsOfDirectoryAtPath(at("a.txt")).empty());
}

TEST_F(FileManagerTest, FoldersAndTreesAreMadeCopiedMovedAndRemoved) {
    EXPECT_FALSE(NSFileManager::createDirectoryAtPath(at("x/y"), false));  // no parent
    ASSERT_TRUE(NSFileManager::createDirectoryAtPath(at("x/y"), true));
    // When parents may be made, a folder that is already there counts as success; without that
    // flag it is a failure, as below.
    EXPECT_TRUE(NSFileManager::createDirectoryAtPath(at("x/y"), true));
    EXPECT_FALSE(NSFileManager::createDirectoryAtPath(at("x/y"), false));  // exists
    ASSERT_TRUE(NSFileManager::writeAtomically(at("x/y/f"), std::string_view("12345")));

    bool isDirectory = false;
    EXPECT_TRUE(NSFileManager::fileExistsAtPath(at("x"), &isDirectory));
    EXPECT_TRUE(isDirectory);
    EXPECT_TRUE(NSFileManager::fileExistsAtPath(at("x/y/f"), &isDirectory));
    EXPECT_FALSE(isDirectory);
    EXPECT_FALSE(NSFileManager::fileExistsAtPath(at("nothing"), &isDirectory));

    auto attributes = NSFileManager::attributesOfItemAtPath(at("x/y/f"));
    ASSERT_TRUE(attributes);
    EXPECT_EQ(attributes->size, 5);
    EXPECT_FALSE(attributes->isDirectory);
    EXPECT_GT(attributes->modificationDate, 1.4e9);  // real file time, seconds since 1970
    EXPECT_FALSE(NSFileManager::attributesOfItemAtPath(at("nothing")));

    ASSERT_TRUE(NSFileManager::copyItemAtPath(at("x"), at("copy")));
    EXPECT_EQ(NSFileManager::stringContentsAtPath(at("copy/y/f")), "12345");
    EXPECT_FALSE(NSFileManager::copyItemAtPath(at("x"), at("copy")));  // destination exists
    // The refused move leaves x where it was, which the next move depends on.
    EXPECT_FALSE(NSFileManager::moveItemAtPath(at("x"), at("copy")));
    ASSERT_TRUE(NSFileManager::moveItemAtPath(at("x"), at("moved")));
    EXPECT_FALSE(NSFileManager::fileExistsAtPath(at("x")));
    EXPECT_EQ(NSFileManager::stringContentsAtPath(at("moved/y/f")), "12345");
    EXPECT_FALSE(NSFileManager::moveItemAtPath(at("x"), at("again")));  // source gone

    // Removes the folder with all it holds; doing so again fails, because nothing is left to
    // remove.
    EXPECT_TRUE(NSFileManager::removeItemAtPath(at("moved")));
    EXPECT_FALSE(NSFileManager::fileExistsAtPath(at("moved")));
    EXPECT_FALSE(NSFileManager::removeItemAtPath(at("moved")));
}

TEST_F(FileManagerTest, AtomicWritesReplaceTheWholeFileAndLeaveNothingBehind) {
    std::string path = at("note.txt");
    ASSERT_TRUE(NSFileManager::writeAtomically(path, std::string_view("an old and rather longer text")));
    // The new text is 8 bytes against the old 29, so a file written over in place without being
    // cut would show the old end.
    ASSERT_TRUE(NSFileManager::writeAtomically(path, std::string_view("猫 😀")));
    EXPECT_EQ(NSFileManager::stringContentsAtPath(path), "猫 😀");
    EXPECT_EQ(filePermissions(path), 0600u);  // owner-only unless asked otherwise
    // A temporary file left behind would show up here as a second entry.
    EXPECT_EQ(NSFileManager::contentsOfDirectoryAtPath(root()), std::vector<std::string>{"note.txt"});

    std::vector<uint8_t> bytes{0, 1, 0xFF};
    ASSERT_TRUE(NSFileManager::writeAtomically(at("shared"), bytes, 0644));
    EXPECT_EQ(NSFileManager::contentsAtPath(at("shared")), bytes);
    EXPECT_EQ(filePermissions(at("shared")), 0644u);

    // Read whole past the reader's blocks, and with an empty file.
    std::string large(200'001, '\0');
    // The pattern repeats after 251 bytes, so blocks that are lost or swapped while reading change
    // the result.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 251);
    ASSERT_TRUE(NSFileManager::writeAtomically(at("large"), std::string_view(large)));
    // Compared inside EXPECT_TRUE, which keeps a failure from printing 200,001 bytes.
    EXPECT_TRUE(NSFileManager::stringContentsAtPath(at("large")) == large);
    EXPECT_EQ(NSFileManager::contentsAtPath(at("large"))->size(), large.size());
    ASSERT_TRUE(NSFileManager::writeAtomically(at("empty"), std::string_view()));
    // An empty file reads as an empty text, and not as the empty optional that stands for a failed
    // read.
    EXPECT_EQ(NSFileManager::stringContentsAtPath(at("empty")), "");

    // A write does not make missing folders.
    EXPECT_FALSE(NSFileManager::writeAtomically(at("no/folder/file"), std::string_view("x")));
    EXPECT_FALSE(NSFileManager::contentsAtPath(at("nothing")));
    EXPECT_FALSE(NSFileManager::stringContentsAtPath(root()));  // a folder is not a file
}

TEST_F(FileManagerTest, AWriteThatRunsOutOfSpaceLeavesTheOldFileWhole) {
    std::string path = at("data.json");
    ASSERT_TRUE(NSFileManager::writeAtomically(path, std::string_view("{\"old\": true}")));
    {
        // The limit holds until the end of this block. 4096 bytes go beyond it, so the write fails
        // after the old file was already in place.
        FileSizeLimit limit(16);
        EXPECT_FALSE(NSFileManager::writeAtomically(path, std::string(4096, 'x')));
    }
    EXPECT_EQ(NSFileManager::stringContentsAtPath(path), "{\"old\": true}");
    // Nothing partly written may remain beside the old file either.
    EXPECT_EQ(NSFileManager::contentsOfDirectoryAtPath(root()), std::vector<std::string>{"data.json"});
}

TEST_F(FileManagerTest, FreeDiskSpaceCanBeSetByTests) {
    EXPECT_GT(NSFileManager::freeDiskSpace(), 0);
    NSFileManager::setFreeDiskSpaceOverride(1234);
    EXPECT_EQ(NSFileManager::freeDiskSpace(), 1234);
    // Clearing the override brings the real figure back. The next check counts on that not being
    // exactly 1234 bytes.
    NSFileManager::setFreeDiskSpaceOverride(std::nullopt);
    EXPECT_NE(NSFileManager::freeDiskSpace(), 1234);
}
