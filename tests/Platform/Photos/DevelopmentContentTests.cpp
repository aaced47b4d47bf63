/*
 * Checks that PhotoLibraryDevelopmentContent::fillIfEmpty fills an empty library from a folder of
 * samples, and leaves the library as it was when a condition for that is not met. A test sets up
 * the setting, the folder and the library first, then calls fillIfEmpty, lets the pending work run
 * out with runUntilIdle and reads the camera roll.
 */
#include <filesystem>

#include "PhotoLibraryDevelopmentContent.h"
#include "PhotoLibraryTest.h"
#include "Settings.h"

namespace {

class DevelopmentContentTest : public PhotoLibraryTest {
protected:
    // A samples folder of two clips and a file that is none.
    std::string samples() {
        std::string folder = sandboxHome() + "/samples";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(clipPath(), folder + "/a-landscape.mp4");
        std::filesystem::copy_file(clipPath(shortClip(2)), folder + "/b-longer.mp4");
        writeFile("samples/readme.txt", {'x'});
        return folder;
    }
};

TEST_F(DevelopmentContentTest, AnEmptyLibraryGetsEachClipAndAStillOfIt) {
    setSetting(SettingsKey::developmentPhotoLibrary, true);
    PhotoLibraryDevelopmentContent::fillIfEmpty(samples());
    runUntilIdle();
    auto roll = cameraRoll();
    // Each clip is followed by its still, so two clips give video, photo, video, photo; readme.txt
    // adds nothing.
    ASSERT_EQ(roll.size(), 4u);
    EXPECT_EQ(roll[0]->valueForProperty(ALAssetPropertyType).json(), ALAssetTypeVideo);
    EXPECT_EQ(roll[1]->valueForProperty(ALAssetPropertyType).json(), ALAssetTypePhoto);
    EXPECT_NEAR(roll[2]->valueForProperty(ALAssetPropertyDuration).json().get<double>(), 2.0, 0.05);
    auto still = ImageCodec::decode(fileBytes(libraryPath(fileOf(roll[3]))));
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->width(), 160);
    EXPECT_EQ(still->height(), 90);
}

TEST_F(DevelopmentContentTest, NothingComesWithoutTheSettingOrSamplesOrIntoALibraryWithContent) {
    std::string folder = samples();
    PhotoLibraryDevelopmentContent::fillIfEmpty(folder);  // the fixture turns the setting off
    runUntilIdle();
    EXPECT_TRUE(cameraRoll().empty());

    setSetting(SettingsKey::developmentPhotoLibrary, true);
    // The setting is on from here, so the missing folder alone keeps the library empty.
    PhotoLibraryDevelopmentContent::fillIfEmpty(sandboxHome() + "/no-such-folder");
    runUntilIdle();
    EXPECT_TRUE(cameraRoll().empty());

    std::shared_ptr<NSError> error;
    ASSERT_TRUE(PhotoLibraryStore::shared()->addFileWithBytes(ImageCodec::encodeJPEG(*picture(10, 10), 0.8),
                                                              PhotoAssetKind::Photo, "JPG", &error));
    // One small picture is enough to count as content: the folder that would give four assets adds
    // none, and the count stays at 1.
    PhotoLibraryDevelopmentContent::fillIfEmpty(folder);
    runUntilIdle();
    EXPECT_EQ(cameraRoll().size(), 1u);
}

}  // namespace
