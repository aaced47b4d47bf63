/*
 * Checks where the main bundle looks for resources and what its info values hold. Lookup tries the
 * top of the resource folder, then its subfolders in sorted order, then the build's own folder in
 * the same way, and gives an empty path when nothing matches. The tests lay out small folders in
 * the sandbox and point the shared bundle at them.
 */
#include <filesystem>
#include <string>

#include "NSBundle.h"
#include "NSFileManager.h"
#include "QuavelTest.h"
#include "Settings.h"

using BundleTest = QuavelTest;

TEST_F(BundleTest, ResourcesComeFromTheSourceTreeWhenNoneSitBesideTheExecutable) {
    namespace fs = std::filesystem;
    fs::path resources = NSBundle::mainBundle()->resourcePath();
    EXPECT_EQ(resources.filename(), "Resources");
    // The development file lies one folder below the source root, so two steps up from its path
    // reach the root: /src/config/file gives /src, and Resources must sit directly there.
    EXPECT_EQ(resources.parent_path(), fs::path(Settings::developmentFilePath()).parent_path().parent_path());
}

TEST_F(BundleTest, ResourcesAreFoundAtTheTopThenInSubfolders) {
    std::string root = sandboxHome() + "/Bundle";
    for (const char* folder : {"images", "skins/a", "z"}) NSFileManager::createDirectoryAtPath(root + "/" + folder, true);
    // The names are chosen to collide: dup.png lies at the top and in images, tab.png in two
    // subfolders. Each file holds its own name, but only its presence matters to the lookup.
    for (const char* file : {"RequestConfig.plist", "dup.png", "images/icon.png", "images/dup.png",
                             "skins/a/tab.png", "z/tab.png"})
        NSFileManager::writeAtomically(root + "/" + file, std::string_view(file));
    // A folder named like a picture, to show that only files count as resources.
    NSFileManager::createDirectoryAtPath(root + "/images/folder.png", true);
    auto bundle = NSBundle::mainBundle();
    bundle->setResourcePath(root);

    EXPECT_EQ(bundle->pathForResource("RequestConfig", "plist"), root + "/RequestConfig.plist");
    // A name that already has its extension works with an empty type, and no stray dot is added.
    EXPECT_EQ(bundle->pathForResource("RequestConfig.plist", ""), root + "/RequestConfig.plist");
    EXPECT_EQ(bundle->pathForResource("icon", "png"), root + "/images/icon.png");
    EXPECT_EQ(bundle->pathForResource("dup", "png"), root + "/dup.png");        // the top wins
    // skins/a sorts before z, so the answer does not depend on the order in which the file system
    // lists folders.
    EXPECT_EQ(bundle->pathForResource("tab", "png"), root + "/skins/a/tab.png");  // then sorted order
    EXPECT_EQ(bundle->pathForResource("RequestConfig", "json"), "");
    EXPECT_EQ(bundle->pathForResource("folder", "png"), "");
    EXPECT_EQ(bundle->pathForResource("", "png"), "");
}

TEST_F(BundleTest, TheBuildsOwnResourcesComeAfterTheResourceFolder) {
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::path(NSBundle::mainBundle()->builtResourcePath()).filename(), "Resources");

    std::string root = sandboxHome() + "/Bundle";
    std::string built = sandboxHome() + "/Built";
    for (const std::string& folder : {root, built + "/videos"}) NSFileManager::createDirectoryAtPath(folder, true);
    for (const std::string& file : {root + "/shared.png", built + "/shared.png", built + "/guide.mp4",
                                    built + "/videos/deep.mp4"})
        NSFileManager::writeAtomically(file, std::string_view("x"));
    auto bundle = NSBundle::mainBundle();
    bundle->setResourcePath(root);
    EXPECT_EQ(bundle->builtResourcePath(), "") << "a test's own folder is the whole bundle";
    EXPECT_EQ(bundle->pathForResource("guide", "mp4"), "");

    // Has to follow setResourcePath, which clears the built path; in the opposite order the built
    // folder would be forgotten.
    bundle->setBuiltResourcePath(built);
    EXPECT_EQ(bundle->pathForResource("shared", "png"), root + "/shared.png");  // the resources win
    EXPECT_EQ(bundle->pathForResource("guide", "mp4"), built + "/guide.mp4");
    // Subfolders of the built folder are searched as well, not just its top.
    EXPECT_EQ(bundle->pathForResource("deep", "mp4"), built + "/videos/deep.mp4");
    EXPECT_EQ(bundle->pathForResource("missing", "mp4"), "");
}

TEST_F(BundleTest, InfoValuesHaveDefaultsThatTestsCanChange) {
    auto bundle = NSBundle::mainBundle();
    EXPECT_FALSE(bundle->shortVersionString().empty());
    EXPECT_EQ(bundle->bundleIdentifier(), "com.quavel.app");
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("CFBundleDisplayName"), "Quavel");
    // An unknown key gives a null value and not an error, so callers can test for it.
    EXPECT_TRUE(bundle->objectForInfoDictionaryKey("NoSuchKey").is_null());

    bundle->setInfoValue("CFBundleShortVersionString", "2.3.7");
    // The new value must show both through the accessor and in the dictionary, so the accessor may
    // not keep a copy of the version it gave before.
    EXPECT_EQ(bundle->shortVersionString(), "2.3.7");
    EXPECT_EQ(bundle->infoDictionary()["CFBundleShortVersionString"], "2.3.7");
}
