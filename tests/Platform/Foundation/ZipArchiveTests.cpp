/*
 * Writes small zip files into the sandbox and checks what unpacking leaves on disk, which error it
 * reports and which entry names it accepts. The fixture sets two paths that the tests share: the
 * archive in the temporary directory and a destination inside the documents folder. A test writes
 * its archive with writeTestZip, unpacks it, then reads the results back through zipTestRead. The
 * tests that loop over bad entries delete both paths first, so that nothing left by one case can
 * decide the next.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "QuavelTest.h"
#include "Sandbox.h"
#include "TestZip.h"
#include "ZipArchive.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so comparing with non-empty text also proves
// that the file exists. Binary mode keeps every byte as stored.
std::string zipTestRead(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ZipArchiveTest : public QuavelTest {
protected:
    void SetUp() override {
        QuavelTest::SetUp();
        archive = Sandbox::temporaryDirectory() + "test.zip";
        // The destination sits exactly one level below the documents folder, so an entry that
        // climbs one step out of it would land where the tests look for escaped.txt.
        destination = Sandbox::documentsPath() + "/out";
    }
    std::string archive;
    std::string destination;
};

TEST_F(ZipArchiveTest, UnpacksFilesAndFoldersAndOverwritesWhatIsThere) {
    // The length is given because a plain C string would end at the leading zero byte and leave
    // the entry empty.
    const std::string binary("\0b", 2);
    ASSERT_TRUE(writeTestZip(archive, {{"pack/", ""}, {"pack/a.txt", "alpha"}, {"pack/deep/b.bin", binary}}));
    fs::create_directories(destination + "/pack");
    // The old text has 26 characters against the 5 of "alpha", so overwriting without truncating
    // would leave a tail and fail the comparison. The temporary stream closes at the end of this
    // statement, before unpacking starts.
    std::ofstream(destination + "/pack/a.txt") << "old content that is longer";

    std::shared_ptr<NSError> error;
    ASSERT_TRUE(ZipArchive::unzipFileAtPath(archive, destination, &error)) << error->localizedDescription();
    EXPECT_EQ(zipTestRead(destination + "/pack/a.txt"), "alpha");
    EXPECT_EQ(zipTestRead(destination + "/pack/deep/b.bin"), std::string("\0b", 2));

    // Folders count as entries and the archive's order is kept. No entry names pack/deep itself,
    // so unpacking had to create that folder from the path of b.bin.
    auto entries = ZipArchive::entries(archive);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(entries[0].isDirectory);
    EXPECT_EQ(entries[2].name, "pack/deep/b.bin");
}

TEST_F(ZipArchiveTest, AHostileEntryRefusesTheWholeArchiveBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        TestZipEntry hostile;
    };
    // The first name goes down one folder and up two, from out/pack past out, and would end in the
    // documents folder. The last case is harmless by name and is refused for being a link.
    const Case cases[] = {
        {"parent folder", {"pack/../../escaped.txt", "x"}},
        {"leading parent", {"../escaped.txt", "x"}},
        {"bare parent", {"..", "x"}},
        {"absolute", {"/tmp/escaped.txt", "x"}},
        {"backslashes", {"pack\\..\\..\\escaped.txt", "x"}},
        {"symbolic link", {"pack/link", "/etc", true}},
    };
    for (const auto& c : cases) {
        fs::remove(archive);
        fs::remove_all(destination);
        // The good entry comes first on purpose: an unpacker that checked each name only when
        // reaching it would already have written good.txt.
        ASSERT_TRUE(writeTestZip(archive, {{"pack/good.txt", "fine"}, c.hostile})) << c.what;
        std::shared_ptr<NSError> error;
        EXPECT_FALSE(ZipArchive::unzipFileAtPath(archive, destination, &error)) << c.what;
        ASSERT_NE(error, nullptr) << c.what;
        EXPECT_EQ(error->code(), ZipArchiveErrorUnsafeEntry) << c.what;
        EXPECT_FALSE(fs::exists(destination + "/pack/good.txt")) << c.what;
        EXPECT_FALSE(fs::exists(Sandbox::documentsPath() + "/escaped.txt")) << c.what;
    }
    // Dots that are not a parent step are ordinary names.
    EXPECT_TRUE(ZipArchive::isSafeEntryName("pack/..hidden/a...b"));
    EXPECT_TRUE(ZipArchive::isSafeEntryName("./pack/a"));
}

TEST_F(ZipArchiveTest, AFilterSkipsEntriesButNeverLetsAnUnsafeOneThrough) {
    // The prefix must stand at the start of the name, so __MACOSX/pack/._a.txt is skipped although
    // it contains "pack/".
    auto inPack = [](const ZipArchive::Entry& entry) { return entry.name.starts_with("pack/"); };
    ASSERT_TRUE(writeTestZip(archive, {{"__MACOSX/", ""},
                                       {"__MACOSX/pack/._a.txt", "finder data"},
                                       {"pack/a.txt", "alpha"},
                                       {"readme.txt", "x"}}));
    std::shared_ptr<NSError> error;
    ASSERT_TRUE(ZipArchive::unzipFileAtPath(archive, destination, &error, inPack));
    EXPECT_EQ(zipTestRead(destination + "/pack/a.txt"), "alpha");
    EXPECT_FALSE(fs::exists(destination + "/__MACOSX"));
    EXPECT_FALSE(fs::exists(destination + "/readme.txt"));

    // None of these names passes the filter, yet the archive is still refused. The check therefore
    // has to cover all entries, not just those the filter selects.
    for (const TestZipEntry& hostile : {TestZipEntry{"other/../../escaped.txt", "x"},
                                        TestZipEntry{"/tmp/escaped.txt", "x"},
                                        TestZipEntry{"other/link", "/etc", true}}) {
        fs::remove(archive);
        fs::remove_all(destination);
        ASSERT_TRUE(writeTestZip(archive, {{"pack/good.txt", "fine"}, hostile})) << hostile.name;
        EXPECT_FALSE(ZipArchive::unzipFileAtPath(archive, destination, &error, inPack)) << hostile.name;
        ASSERT_NE(error, nullptr) << hostile.name;
        EXPECT_EQ(error->code(), ZipArchiveErrorUnsafeEntry) << hostile.name;
        EXPECT_FALSE(fs::exists(destination + "/pack/good.txt")) << hostile.name;
    }
}

TEST_F(ZipArchiveTest, AnExistingLinkInTheWayIsReplacedNotFollowed) {
    std::string outside = Sandbox::documentsPath() + "/outside.txt";
    std::ofstream(outside) << "keep";
    fs::create_directories(destination);
    // Opening a.txt for writing would follow this link and change outside.txt. Keeping "keep"
    // there requires the link itself to be removed before the new file is created.
    fs::create_symlink(outside, destination + "/a.txt");
    ASSERT_TRUE(writeTestZip(archive, {{"a.txt", "new"}}));
    ASSERT_TRUE(ZipArchive::unzipFileAtPath(archive, destination));
    EXPECT_EQ(zipTestRead(outside), "keep");
    EXPECT_FALSE(fs::is_symlink(destination + "/a.txt"));
    EXPECT_EQ(zipTestRead(destination + "/a.txt"), "new");
}

TEST_F(ZipArchiveTest, NotAnArchiveIsAnOpenError) {
    // The file exists but holds a web page instead of a zip. The missing file further down is
    // refused as well, there without an error pointer, which callers may omit.
    std::ofstream(archive) << "<html>not found</html>";
    std::shared_ptr<NSError> error;
    EXPECT_FALSE(ZipArchive::unzipFileAtPath(archive, destination, &error));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code(), ZipArchiveErrorOpen);
    EXPECT_FALSE(ZipArchive::unzipFileAtPath(Sandbox::documentsPath() + "/missing.zip", destination));
}

}  // namespace
