/*
 * Saves pictures through UIImageWriteToSavedPhotosAlbum and checks both ends: what the target
 * hears and what lies in the library folder afterwards. save() sends a picture with a listener as
 * target, runs the loop until idle and hands back the single outcome, which reaches the listener
 * by the selector's name through lookupAction(). The tests cover a new JPEG, taken names, a folder
 * that cannot be made, a full disk, no picture, refused access and no target.
 */
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>

#include "ALAssetsLibraryError.h"
#include "FileSizeLimit.h"
#include "PhotoLibraryTest.h"
#include "Settings.h"
#include "UIImageWriteToSavedPhotosAlbum.h"

namespace {

// Hears the outcome of a save, as a screen of the app does.
class SaveListener : public NSObject {
public:
    std::vector<std::shared_ptr<UIImageSaveOutcome>> outcomes;
    // Once false it stays false, so a single call on the wrong queue still shows at the end of the
    // test.
    bool heardOnMainQueueAfterTheLibrary = true;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override {
        static const ActionTable<SaveListener> actions{
            {"image:didFinishSavingWithError:contextInfo:", &SaveListener::imageDidFinishSaving}};
        return actions.find(this, name, handler) || NSObject::lookupAction(name, handler);
    }

private:
    void imageDidFinishSaving(const NSObjectPtr& sender) {
        heardOnMainQueueAfterTheLibrary = heardOnMainQueueAfterTheLibrary && isMainThread() &&
                                          !PhotoLibraryStore::shared()->queue()->isCurrent();
        // A sender of another type is stored as null, which the tests catch with ASSERT_NE on what
        // save() returns.
        outcomes.push_back(std::dynamic_pointer_cast<UIImageSaveOutcome>(sender));
    }
};

class SaveImageTest : public PhotoLibraryTest {
protected:
    std::shared_ptr<UIImageSaveOutcome> save(const UIImagePtr& image) {
        UIImageWriteToSavedPhotosAlbum(image, listener, "image:didFinishSavingWithError:contextInfo:", Value("ctx"));
        EXPECT_TRUE(listener->outcomes.empty()) << "the outcome comes later, on the main queue";
        runUntilIdle();
        EXPECT_EQ(listener->outcomes.size(), 1u);
        // The count check above does not stop on failure, and back() on an empty vector is
        // undefined, hence the test for empty. Clearing afterwards lets a test save again and
        // still expect exactly one outcome.
        auto outcome = listener->outcomes.empty() ? nullptr : listener->outcomes.back();
        listener->outcomes.clear();
        return outcome;
    }

    // A picture no encoder makes small.
    static CGImagePtr noise(int width, int height) {
        std::mt19937 random(3);
        return CGImage::createByWriting(width, height, [&](std::uint8_t* pixels, int bytesPerRow) {
            for (int y = 0; y < height; ++y) {
                // Rows are found by bytesPerRow and not by width * 4, so padding at a row's end
                // does no harm. In each pixel the top byte is held at 255 and the other three are
                // random.
                auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * bytesPerRow);
                for (int x = 0; x < width; ++x) row[x] = 0xFF000000u | (random() & 0xFFFFFFu);
            }
        });
    }

    std::shared_ptr<SaveListener> listener = createObject<SaveListener>();
};

TEST_F(SaveImageTest, APictureBecomesANewJPEGInTheCameraRoll) {
    auto image = UIImage::imageWithCGImage(picture(120, 80));
    auto outcome = save(image);
    ASSERT_NE(outcome, nullptr);
    EXPECT_EQ(outcome->error, nullptr);
    EXPECT_EQ(outcome->image, image);
    EXPECT_EQ(outcome->contextInfo, Value("ctx"));
    EXPECT_TRUE(listener->heardOnMainQueueAfterTheLibrary);

    auto roll = cameraRoll();
    ASSERT_EQ(roll.size(), 1u);
    EXPECT_EQ(fileOf(roll[0]), "IMG_0001.JPG");
    EXPECT_EQ(roll[0]->valueForProperty(ALAssetPropertyType).json(), ALAssetTypePhoto);
    auto stored = ImageCodec::decode(fileBytes(libraryPath("IMG_0001.JPG")));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->width(), 120);
    // (60, 40) is the middle of the 120 x 80 picture, inside the centre square; JPEG is lossy, so
    // the colour may be a little off.
    EXPECT_TRUE(PixelNear(stored->pixelAt(60, 40), TestCamera::kCentre, 8));
    // Nothing but the picture, the index and no temporary file is left.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(libraryFolder()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"IMG_0001.JPG", "PhotoLibrary.json"}));
}

TEST_F(SaveImageTest, ANameTakenByAFileIsNeverReplaced) {
    placeFile("IMG_0001.JPG", {'m', 'i', 'n', 'e'}, 1464000000);
    placeFile("IMG_0002.JPG", {'t', 'o', 'o'}, 1464000001);
    // This loads the library, so it has to come before IMG_0003.JPG is placed. The texts in these
    // files are no pictures, yet both count as assets: loading goes by the name.
    ASSERT_EQ(PhotoLibraryStore::shared()->contents().assets.size(), 2u);
    // One more appears while the app runs; the library does not know it.
    placeFile("IMG_0003.JPG", {'l', 'a', 't', 'e'});

    auto outcome = save(UIImage::imageWithCGImage(picture(20, 20)));
    ASSERT_NE(outcome, nullptr);
    EXPECT_EQ(outcome->error, nullptr);
    EXPECT_EQ(fileBytes(libraryPath("IMG_0001.JPG")), (std::vector<std::uint8_t>{'m', 'i', 'n', 'e'}));
    EXPECT_EQ(fileBytes(libraryPath("IMG_0003.JPG")), (std::vector<std::uint8_t>{'l', 'a', 't', 'e'}));
    auto roll = cameraRoll();
    ASSERT_EQ(roll.size(), 3u);
    // 1 and 2 are known to the library and 3 only to the folder, so the save has to heed the files
    // on disk too and goes on to 4.
    EXPECT_EQ(fileOf(roll[2]), "IMG_0004.JPG");
}

TEST_F(SaveImageTest, AFolderThatCannotBeWrittenOrAFullDiskReachesTheSelector) {
    // The library folder's place is taken by a file, so nothing can be made there.
    std::string blocked = writeFile("blocked", {'x'});
    setSetting(SettingsKey::photoLibraryFolder, blocked + "/PhotoLibrary");
    auto outcome = save(UIImage::imageWithCGImage(picture(20, 20)));
    ASSERT_NE(outcome, nullptr);
    ASSERT_NE(outcome->error, nullptr);
    EXPECT_EQ(outcome->error->domain(), ALAssetsLibraryErrorDomain);
    EXPECT_EQ(outcome->error->code(), ALAssetsLibraryWriteFailedError);

    // The second half works in the default folder, so the blocked setting has to go with the
    // reset.
    SingletonRegistry::reset();
    PhotoLibraryPickerSource::install();
    listener = createObject<SaveListener>();
    // Loads the library before the limit applies, so the save fails on the picture and not on
    // setting up the folder.
    PhotoLibraryStore::shared()->contents();
    {
        // The disk fills up half-way through the picture.
        FileSizeLimit limit(4096);
        // 160000 random pixels make a JPEG far larger than 4096 bytes. The limit ends with the
        // block, so the checks afterwards run without it.
        outcome = save(UIImage::imageWithCGImage(noise(400, 400)));
    }
    ASSERT_NE(outcome, nullptr);
    ASSERT_NE(outcome->error, nullptr);
    EXPECT_EQ(outcome->error->code(), ALAssetsLibraryWriteDiskSpaceError);
    EXPECT_TRUE(cameraRoll().empty());
    for (const auto& entry : std::filesystem::directory_iterator(libraryFolder()))
        EXPECT_EQ(entry.path().filename().string(), "PhotoLibrary.json") << "no half picture is left";
}

TEST_F(SaveImageTest, NoPictureOrRefusedAccessIsAnErrorAndNoTargetHearsNothing) {
    auto outcome = save(nullptr);
    ASSERT_NE(outcome, nullptr);
    ASSERT_NE(outcome->error, nullptr);
    EXPECT_EQ(outcome->error->code(), ALAssetsLibraryWriteInvalidDataError);

    setSetting(SettingsKey::photoLibraryAuthorization, ALAuthorizationStatusDenied);
    outcome = save(UIImage::imageWithCGImage(picture(20, 20)));
    ASSERT_NE(outcome, nullptr);
    ASSERT_NE(outcome->error, nullptr);
    EXPECT_NE(outcome->error->localizedDescription().find("Global denied access"), std::string::npos);

    setSetting(SettingsKey::photoLibraryAuthorization, nullptr);
    // Called directly because save() expects an outcome, and without a target nobody is told of
    // one.
    UIImageWriteToSavedPhotosAlbum(UIImage::imageWithCGImage(picture(20, 20)), nullptr, "", Value());
    runUntilIdle();
    // The two saves before this one failed, so the one asset comes from the save without a target.
    EXPECT_EQ(cameraRoll().size(), 1u) << "saved all the same";
}

}  // namespace
