/*
 * Runs the photo library's store on a real folder in the test's sandbox and checks how folder and
 * index are brought into agreement when it loads. A test lays out files first, then asks for
 * contents() or the camera roll, which makes the store load. Files added after that wait for a new
 * store, so SingletonRegistry::reset() stands for the next start of the app.
 */
#include <unistd.h>

#include <filesystem>

#include "Json.h"
#include "NSFileManager.h"
#include "PhotoLibraryTest.h"
#include "Settings.h"

namespace {

class PhotoLibraryStoreTest : public PhotoLibraryTest {};

TEST_F(PhotoLibraryStoreTest, TheFolderIsBesideDocumentsUnlessTheSettingsNameOne) {
    auto store = PhotoLibraryStore::shared();
    EXPECT_EQ(store->folder(), libraryFolder());
    store->contents();
    EXPECT_TRUE(std::filesystem::is_directory(libraryFolder()));
    EXPECT_TRUE(std::filesystem::exists(libraryPath(PhotoLibraryIndex::kFileName))) << "an empty index is written";

    // Each reset lets the next shared() make a new store under the new setting. A relative folder
    // is joined to the sandbox's home, an absolute one is taken as it stands.
    SingletonRegistry::reset();
    setSetting(SettingsKey::photoLibraryFolder, "Pictures/Roll");
    EXPECT_EQ(PhotoLibraryStore::shared()->folder(), sandboxHome() + "/Pictures/Roll");
    SingletonRegistry::reset();
    setSetting(SettingsKey::photoLibraryFolder, sandboxHome() + "/elsewhere");
    EXPECT_EQ(PhotoLibraryStore::shared()->folder(), sandboxHome() + "/elsewhere");
}

TEST_F(PhotoLibraryStoreTest, FilesPutInByHandComeInAtTheNextStartDatedByTheirFileTime) {
    // The files are laid down out of date order, so the roll shows that it is sorted by date:
    // 1464000000, 1465000000, 1466000000. notes.txt is no media and gets no entry.
    placePNG("later.png", 40, 30, 1465000000);
    placeFile("older.JPG", ImageCodec::encodeJPEG(*picture(40, 30), 0.8), 1464000000);
    placeFile("notes.txt", {'h', 'i'});
    placeFile("clip.mov", fileBytes(clipPath()), 1466000000);

    auto roll = cameraRoll();
    ASSERT_EQ(roll.size(), 3u);
    EXPECT_EQ(fileOf(roll[0]), "older.JPG");
    EXPECT_EQ(roll[0]->valueForProperty(ALAssetPropertyDate).json(), 1464000000.0);
    EXPECT_EQ(roll[0]->valueForProperty(ALAssetPropertyType).json(), ALAssetTypePhoto);
    EXPECT_EQ(fileOf(roll[1]), "later.png");
    EXPECT_EQ(fileOf(roll[2]), "clip.mov");
    EXPECT_EQ(roll[2]->valueForProperty(ALAssetPropertyType).json(), ALAssetTypeVideo);

    // The index keeps them under the same identifiers from now on; a file
    // put in while the app runs waits for the next start.
    std::string identifier = roll[1]->record().identifier;
    // No file time is given, so the file carries the present time and comes after the three fixed
    // dates once it is taken in.
    placePNG("meanwhile.png", 10, 10);
    EXPECT_EQ(cameraRoll().size(), 3u);
    SingletonRegistry::reset();
    PhotoLibraryPickerSource::install();
    roll = cameraRoll();
    ASSERT_EQ(roll.size(), 4u);
    EXPECT_EQ(roll[1]->record().identifier, identifier);
    EXPECT_EQ(fileOf(roll[3]), "meanwhile.png");
}

TEST_F(PhotoLibraryStoreTest, AssetsWhoseFileIsGoneOrLeadsElsewhereAreDropped) {
    placePNG("kept.png", 10, 10, 1464000000);
    placePNG("gone.png", 10, 10, 1464000001);
    // Both pictures have to be in the index before the reset; otherwise there would be no entry to
    // drop.
    ASSERT_EQ(PhotoLibraryStore::shared()->contents().assets.size(), 2u);
    SingletonRegistry::reset();

    std::filesystem::remove(libraryPath("gone.png"));
    // A link in the folder to a picture outside it is no file of the library.
    std::string outside = writeFile("outside.png", ImageCodec::encodePNG(*picture(10, 10)));
    // The link's name and the picture behind it are both good, so only where it leads can keep it
    // out.
    std::filesystem::create_symlink(outside, libraryPath("link.png"));
    auto contents = PhotoLibraryStore::shared()->contents();
    ASSERT_EQ(contents.assets.size(), 1u);
    EXPECT_EQ(contents.assets[0].file, "kept.png");
    auto stored = PhotoLibraryIndex::read(libraryFolder());
    EXPECT_EQ(stored.assets.size(), 1u) << "the index is written without them";
}

TEST_F(PhotoLibraryStoreTest, ADamagedIndexIsKeptAsideAndTheFilesComeBack) {
    placePNG("a.png", 10, 10);
    placeFile(PhotoLibraryIndex::kFileName, {'{', '"', 'a', 's'});
    placeFile(".IMG_JPG.tmp-Ab12Cd", {1, 2, 3});  // a write a killed run left behind

    auto contents = PhotoLibraryStore::shared()->contents();
    ASSERT_EQ(contents.assets.size(), 1u);
    EXPECT_EQ(contents.assets[0].file, "a.png");
    // The damaged bytes move to the index's name plus .damaged, because a new index with one asset
    // takes the old name.
    auto kept = NSFileManager::stringContentsAtPath(libraryPath(std::string(PhotoLibraryIndex::kFileName) + ".damaged"));
    EXPECT_EQ(kept, "{\"as");
    EXPECT_EQ(PhotoLibraryIndex::read(libraryFolder()).assets.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(libraryPath(".IMG_JPG.tmp-Ab12Cd")));
}

TEST_F(PhotoLibraryStoreTest, AHandEditedIndexLosesOnlyItsBadEntries) {
    placePNG("a.png", 10, 10);
    placePNG("b.png", 10, 10);
    // BAD points outside the folder and is dropped, which leaves b.png without an entry; it is
    // then taken in as a new file with an identifier of its own.
    Json index = {{"assets",
                   Json::array({{{"id", "KEEP-1"}, {"kind", "photo"}, {"file", "a.png"}, {"created", 5}},
                                {{"id", "BAD"}, {"kind", "photo"}, {"file", "../b.png"}, {"created", 6}}})}};
    placeFile(PhotoLibraryIndex::kFileName, [&] {
        // Held in a variable because begin and end must come from the same string; two calls of
        // dump() would give two.
        std::string text = index.dump();
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }());
    auto contents = PhotoLibraryStore::shared()->contents();
    ASSERT_EQ(contents.assets.size(), 2u);
    EXPECT_EQ(contents.assets[0].identifier, "KEEP-1");
    EXPECT_EQ(contents.assets[1].file, "b.png") << "the file itself comes back as put in by hand";
    EXPECT_NE(contents.assets[1].identifier, "BAD");
}

}  // namespace
