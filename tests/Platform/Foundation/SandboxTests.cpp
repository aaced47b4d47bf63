// The sandbox is its user's alone, and a run starts without the temporary
// files of a run that was killed; a test's child process keeps its sandbox
// inside the test's.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Keychain.h"
#include "Log.h"
#include "NSFileManager.h"
#include "NSUserDefaults.h"
#include "PropertyList.h"
#include "QuavelTest.h"
#include "SQLiteDatabase.h"
#include "Sandbox.h"
#include "TestFiles.h"

namespace {

namespace fs = std::filesystem;
using SandboxTest = QuavelTest;

void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

TEST_F(SandboxTest, TemporaryFilesOfAKilledRunGoWhenTheNextRunOpensTheSandbox) {
    // What writes cut short leave: the form every temporary file of ours has.
    const std::vector<std::string> stale{
        NSFileManager::makeTemporaryFile(Sandbox::documentsPath(), "blist"),
        NSFileManager::makeTemporaryFile(Sandbox::libraryPath(), "Keychain.json"),
        NSFileManager::makeTemporaryFile(Sandbox::temporaryDirectory(), "download"),
    };
    fs::create_directories(Sandbox::cachesPath() + "/ImageCache/default");
    const std::vector<std::string> deeper{
        NSFileManager::makeTemporaryFile(Sandbox::cachesPath() + "/ImageCache/default", "a1b2"),
    };
    writeText(stale[1], "{\"items\": [{\"value\": \"a copy of a secret\"}]}");
    // Look-alikes and real files stay.
    const std::vector<std::string> kept{
        Sandbox::documentsPath() + "/blist",
        Sandbox::documentsPath() + "/.hidden",
        Sandbox::documentsPath() + "/blist.tmp-Ab12Cd",   // not hidden
        Sandbox::documentsPath() + "/.blist.tmp-Ab12C",   // five characters
        Sandbox::documentsPath() + "/.blist.tmp-Ab12C!",  // not a unique suffix
        Sandbox::documentsPath() + "/..tmp-Ab12Cd",       // no name
    };
    for (const auto& path : kept) writeText(path, "keep");
    fs::create_directories(Sandbox::documentsPath() + "/.folder.tmp-Ab12Cd");
    const std::string outside = sandboxHome() + "-outside";
    fs::create_directories(outside);
    const std::string outsideStale = NSFileManager::makeTemporaryFile(outside, "x");
    fs::create_symlink(outside, Sandbox::documentsPath() + "/linked");

    for (const auto& path : stale) ASSERT_TRUE(fs::exists(path)) << path;
    Sandbox::setHome(sandboxHome());  // the next run starts

    for (const auto& path : stale) EXPECT_FALSE(fs::exists(path)) << path;
    for (const auto& path : deeper) EXPECT_FALSE(fs::exists(path)) << path;
    for (const auto& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_TRUE(fs::is_directory(Sandbox::documentsPath() + "/.folder.tmp-Ab12Cd"));
    EXPECT_TRUE(fs::exists(outsideStale)) << "a link out of the sandbox is not followed";
    fs::remove_all(outside);

    // Atomic writes leave nothing behind when they succeed.
    ASSERT_TRUE(PropertyList::writeFile(Sandbox::documentsPath() + "/blist", Json::array({1})));
    for (const auto& entry : fs::directory_iterator(Sandbox::documentsPath()))
        EXPECT_FALSE(entry.is_regular_file() && NSFileManager::isTemporaryFileName(entry.path().filename().string()))
            << entry.path();
}

TEST_F(SandboxTest, FilesAreMadeForTheOwnerOnlyAndFoldersTooEvenWhenAnOlderRunLeftThemOpen) {
    const std::vector<std::string> folders{sandboxHome(),          Sandbox::documentsPath(),
                                           Sandbox::libraryPath(), Sandbox::cachesPath(),
                                           Sandbox::preferencesPath(), Sandbox::temporaryDirectory()};
    for (const auto& folder : folders) fs::permissions(folder, fs::perms(0755));
    Sandbox::setHome(sandboxHome());
    for (const auto& folder : folders) EXPECT_EQ(filePermissions(folder), 0700u) << folder;

    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setInteger(42, "accountId");
    defaults->synchronize();
    ASSERT_TRUE(Keychain::sharedKeychain()->setPropertyListValue(Keychain::deviceIdentifierItem(), "device"));
    ASSERT_TRUE(PropertyList::writeFile(Sandbox::documentsPath() + "/blist", Json::array({1})));
    const std::string database = Sandbox::documentsPath() + "/receipts.sqlite";
    auto connection = SQLiteDatabase::create(database);
    ASSERT_TRUE(connection);
    ASSERT_TRUE(connection->executeUpdate("PRAGMA journal_mode=WAL"));
    ASSERT_TRUE(connection->executeUpdate("CREATE TABLE receipt (data TEXT)"));
    Log::addRollingFileOutput();
    Log::info("a line for the file");
    Log::flush();
    ASSERT_TRUE(NSFileManager::createDirectoryAtPath(Sandbox::documentsPath() + "/music/deep", true));
    writeText(Sandbox::documentsPath() + "/music/deep/song.mp3", "song");

    std::vector<std::string> files{NSUserDefaults::filePath(), Keychain::filePath(),
                                   Sandbox::documentsPath() + "/blist", database, database + "-wal",
                                   Sandbox::documentsPath() + "/music/deep/song.mp3"};
    for (const auto& entry : fs::directory_iterator(Log::logsFolder())) files.push_back(entry.path().string());
    ASSERT_GT(files.size(), 6u) << "no log file";
    for (const auto& file : files) EXPECT_EQ(filePermissions(file), 0600u) << file;
    for (const auto& folder : {Log::logsFolder(), Sandbox::documentsPath() + "/music",
                               Sandbox::documentsPath() + "/music/deep"})
        EXPECT_EQ(filePermissions(folder), 0700u) << folder;
    connection->close();
}

// A process the test starts again (a death test) ends without a tear-down
// of its own: its sandbox lies inside the test's, so it goes with it.
TEST_F(SandboxTest, AChildProcessOfATestMakesItsSandboxInsideTheTests) {
    EXPECT_EXIT(
        {
            writeText(Sandbox::documentsPath() + "/child-was-here", Sandbox::home());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    std::vector<std::string> marks;
    for (const auto& entry : fs::recursive_directory_iterator(sandboxHome()))
        if (entry.path().filename() == "child-was-here") marks.push_back(entry.path().string());
    ASSERT_EQ(marks.size(), 1u) << "the child's sandbox is not inside " << sandboxHome();
    EXPECT_EQ(marks[0].rfind(sandboxHome() + "/child-", 0), 0u) << marks[0];
}

}  // namespace
