#include <zlib.h>

#include <filesystem>
#include <random>

#include "ALAssetsLibraryError.h"
#include "DispatchQueue.h"
#include "NSFileManager.h"
#include "PhotoLibraryTest.h"
#include "Settings.h"
#include "UTF16.h"

namespace {

class AssetsLibraryTest : public PhotoLibraryTest {
protected:
    // A library of two pictures and a video, added in this order a minute apart.
    void fillMixedLibrary() {
        placePNG("first.png", 30, 20, 1464000000);
        placeFile("second.mp4", fileBytes(clipPath()), 1464000060);
        placePNG("third.png", 20, 30, 1464000120);
    }

    ALAssetsGroupPtr addAlbum(const std::string& name, std::shared_ptr<NSError>* error = nullptr) {
        ALAssetsGroupPtr made;
        bool answered = false;
        ALAssetsLibrary::create()->addAssetsGroupAlbumWithName(
            name,
            [&](const ALAssetsGroupPtr& group) {
                made = group;
                answered = true;
            },
            [&](const std::shared_ptr<NSError>& failure) {
                answered = true;
                if (error) *error = failure;
            });
        runUntilIdle();
        EXPECT_TRUE(answered);
        return made;
    }

    // A PNG header saying `width` x `height`, with a picture of one pixel.
    static std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height) {
        auto bytes = ImageCodec::encodePNG(*picture(1, 1));
        // The header chunk's data starts after the signature, length and type.
        constexpr std::size_t kWidthAt = 16;
        for (int i = 0; i < 4; ++i) {
            bytes[kWidthAt + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
            bytes[kWidthAt + 4 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
        }
        uLong crc = crc32(0, bytes.data() + 12, 17);
        for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        return bytes;
    }
};

TEST_F(AssetsLibraryTest, GroupsComeSavedPhotosFirstThenAlbumsThenTheFinalCallWithoutAGroup) {
    fillMixedLibrary();
    addAlbum("旅行");
    addAlbum("Quavel视频");

    auto all = enumerate(ALAssetsGroupAll);
    ASSERT_EQ(all.groups.size(), 4u);
    EXPECT_EQ(all.error, nullptr);
    EXPECT_EQ(all.groups[0]->valueForProperty(ALAssetsGroupPropertyName).json(), "Camera Roll");
    EXPECT_EQ(all.groups[0]->type(), ALAssetsGroupSavedPhotos);
    EXPECT_EQ(all.groups[1]->valueForProperty(ALAssetsGroupPropertyName).json(), "旅行");
    EXPECT_EQ(all.groups[2]->valueForProperty(ALAssetsGroupPropertyName).json(), "Quavel视频");
    EXPECT_EQ(all.groups[2]->type(), ALAssetsGroupAlbum);
    EXPECT_EQ(all.groups[3], nullptr);
    EXPECT_TRUE(all.answeredOffTheLibraryQueue);

    auto albums = enumerate(ALAssetsGroupAlbum);
    EXPECT_EQ(albums.groups.size(), 3u);
    auto saved = enumerate(ALAssetsGroupSavedPhotos);
    ASSERT_EQ(saved.groups.size(), 2u);
    EXPECT_EQ(saved.groups[1], nullptr);

    // A block that stops gets no further call.
    int calls = 0;
    ALAssetsLibrary::create()->enumerateGroupsWithTypes(
        ALAssetsGroupAll, [&](const ALAssetsGroupPtr&, bool* stop) { *stop = ++calls == 2; }, nullptr);
    runUntilIdle();
    EXPECT_EQ(calls, 2);
}

TEST_F(AssetsLibraryTest, AssetsComeOldestFirstWithIndexesAndAFinalCallThroughTheFilter) {
    fillMixedLibrary();
    auto group = enumerate(ALAssetsGroupSavedPhotos).groups.at(0);
    std::vector<std::string> files;
    std::vector<std::size_t> indexes;
    group->enumerateAssetsUsingBlock([&](const ALAssetPtr& asset, std::size_t index, bool*) {
        files.push_back(asset ? fileOf(asset) : "(end)");
        indexes.push_back(index);
    });
    EXPECT_EQ(files, (std::vector<std::string>{"first.png", "second.mp4", "third.png", "(end)"}));
    EXPECT_EQ(indexes, (std::vector<std::size_t>{0, 1, 2, NSNotFound}));
    EXPECT_EQ(group->numberOfAssets(), 3);

    auto videos = assetsOf(group, ALAssetsFilter::allVideos());
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(fileOf(videos[0]), "second.mp4");
    EXPECT_EQ(group->numberOfAssets(), 1);
    EXPECT_NEAR(videos[0]->valueForProperty(ALAssetPropertyDuration).json().get<double>(), 1.0, 0.05);
    auto photos = assetsOf(group, ALAssetsFilter::allPhotos());
    ASSERT_EQ(photos.size(), 2u);
    EXPECT_EQ(fileOf(photos[1]), "third.png");
    EXPECT_EQ(photos[1]->valueForProperty(ALAssetPropertyDuration).json(), ALErrorInvalidProperty);
    EXPECT_EQ(assetsOf(group, ALAssetsFilter::allAssets()).size(), 3u);
}

TEST_F(AssetsLibraryTest, RefusedAccessFailsEveryCallWithGlobalDeniedAccess) {
    fillMixedLibrary();
    for (int status : {ALAuthorizationStatusRestricted, ALAuthorizationStatusDenied}) {
        setSetting(SettingsKey::photoLibraryAuthorization, status);
        EXPECT_EQ(ALAssetsLibrary::authorizationStatus(), status);
        auto denied = enumerate(ALAssetsGroupSavedPhotos);
        EXPECT_TRUE(denied.groups.empty());
        ASSERT_NE(denied.error, nullptr);
        EXPECT_NE(denied.error->localizedDescription().find("Global denied access"), std::string::npos);
        EXPECT_EQ(denied.error->code(), ALAssetsLibraryAccessGloballyDeniedError);

        std::shared_ptr<NSError> error;
        EXPECT_EQ(writeVideo(clipPath(), &error), std::nullopt);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->code(), ALAssetsLibraryAccessGloballyDeniedError);
        error = nullptr;
        EXPECT_EQ(addAlbum("x", &error), nullptr);
        EXPECT_NE(error, nullptr);
    }
    EXPECT_EQ(PhotoLibraryIndex::read(libraryFolder()).albums.size(), 0u);

    // Not determined: the person is taken to allow it; a status the setting
    // cannot mean refuses.
    setSetting(SettingsKey::photoLibraryAuthorization, 0);
    EXPECT_EQ(enumerate(ALAssetsGroupSavedPhotos).groups.size(), 2u);
    setSetting(SettingsKey::photoLibraryAuthorization, "yes");
    EXPECT_EQ(ALAssetsLibrary::authorizationStatus(), ALAuthorizationStatusDenied);
    setSetting(SettingsKey::photoLibraryAuthorization, nullptr);
    EXPECT_EQ(ALAssetsLibrary::authorizationStatus(), ALAuthorizationStatusAuthorized);
}

TEST_F(AssetsLibraryTest, AnAlbumIsMadeOnceAndANameTakenGivesNoGroup) {
    auto made = addAlbum("Quavel视频");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->valueForProperty(ALAssetsGroupPropertyName).json(), "Quavel视频");
    EXPECT_TRUE(made->isEditable());
    EXPECT_EQ(addAlbum("Quavel视频"), nullptr);
    std::shared_ptr<NSError> error;
    EXPECT_EQ(addAlbum("", &error), nullptr);
    EXPECT_EQ(error, nullptr);
    auto stored = PhotoLibraryIndex::read(libraryFolder());
    ASSERT_EQ(stored.albums.size(), 1u);
    EXPECT_EQ(stored.albums[0].name, "Quavel视频");
}

// What the album copy of a finished recording does: write the video to the
// saved photos, then find it by its URL and put it into the album.
TEST_F(AssetsLibraryTest, AWrittenVideoIsFoundByItsURLInTheRollAndInTheAlbum) {
    auto library = ALAssetsLibrary::create();
    std::string clip = clipPath();
    EXPECT_TRUE(library->videoAtPathIsCompatibleWithSavedPhotosAlbum(NSURL::fileURLWithPath(clip)));
    auto url = writeVideo(clip);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->absoluteString().rfind("assets-library://asset/asset.MP4?id=", 0), 0u) << url->absoluteString();
    EXPECT_NE(url->absoluteString().find("&ext=MP4"), std::string::npos);

    auto asset = assetForURL(*url);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->valueForProperty(ALAssetPropertyAssetURL).json(), url->absoluteString());
    EXPECT_EQ(asset->valueForProperty(ALAssetPropertyDate).json(), Clock::wallTime());
    EXPECT_EQ(fileBytes(libraryPath(fileOf(asset))), fileBytes(clip)) << "the file is copied whole";
    EXPECT_EQ(fileOf(asset), "IMG_0001.MP4");

    auto roll = cameraRoll(ALAssetsFilter::allVideos());
    ASSERT_EQ(roll.size(), 1u);
    EXPECT_EQ(roll[0]->assetURL(), *url);

    auto album = addAlbum("Quavel视频");
    ASSERT_NE(album, nullptr);
    EXPECT_TRUE(album->addAsset(asset));
    EXPECT_TRUE(album->addAsset(asset)) << "an asset already there stays once";
    auto groups = enumerate(ALAssetsGroupAlbum).groups;
    ASSERT_EQ(groups.size(), 2u);
    auto inAlbum = assetsOf(groups[0]);
    ASSERT_EQ(inAlbum.size(), 1u);
    EXPECT_EQ(inAlbum[0]->assetURL(), *url);
    EXPECT_FALSE(enumerate(ALAssetsGroupSavedPhotos).groups[0]->addAsset(asset)) << "the roll holds every asset";

    // URLs that name nothing give no asset.
    EXPECT_EQ(assetForURL(*NSURL::URLWithString("assets-library://asset/asset.MP4?id=NOPE&ext=MP4")), nullptr);
    EXPECT_EQ(assetForURL(*NSURL::URLWithString("assets-library://asset/asset.MP4?id=../x&ext=MP4")), nullptr);
    EXPECT_EQ(assetForURL(NSURL::fileURLWithPath(libraryPath(fileOf(asset)))), nullptr);

    // A second video gets a name of its own, also when one was put in by hand.
    placeFile("IMG_0002.MP4", {1});
    auto second = writeVideo(clip);
    ASSERT_TRUE(second);
    EXPECT_EQ(fileOf(assetForURL(*second)), "IMG_0003.MP4");
    EXPECT_EQ(fileBytes(libraryPath("IMG_0002.MP4")), std::vector<std::uint8_t>{1});
}

TEST_F(AssetsLibraryTest, OnItsOwnThreadTheLibraryAnswersOnTheMainQueue) {
    DispatchQueue::setGlobalJobsRunOnMainLoop(false);
    auto url = writeVideo(clipPath());
    ASSERT_TRUE(url);
    auto found = enumerate(ALAssetsGroupSavedPhotos);
    EXPECT_TRUE(found.answeredOffTheLibraryQueue);
    ASSERT_EQ(found.groups.size(), 2u);
    auto videos = assetsOf(found.groups[0]);
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(videos[0]->assetURL(), *url);
    DispatchQueue::setGlobalJobsRunOnMainLoop(true);
}

TEST_F(AssetsLibraryTest, AFileThatIsNoVideoIsNotWritten) {
    std::string notVideo = writeFile("notes.mp4", {'n', 'o'});
    EXPECT_FALSE(ALAssetsLibrary::create()->videoAtPathIsCompatibleWithSavedPhotosAlbum(NSURL::fileURLWithPath(notVideo)));
    std::shared_ptr<NSError> error;
    EXPECT_EQ(writeVideo(notVideo, &error), std::nullopt);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code(), ALAssetsLibraryWriteIncompatibleDataError);
    EXPECT_EQ(writeVideo(sandboxHome() + "/missing.mp4", &error), std::nullopt);
    EXPECT_TRUE(cameraRoll().empty());
}

TEST_F(AssetsLibraryTest, TheRepresentationReadsInPiecesToTheLastShortOne) {
    constexpr std::size_t kPiece = 1024 * 1024;
    std::vector<std::uint8_t> bytes(2 * kPiece + 12345);
    std::mt19937 random(7);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    placeFile("long.mp4", bytes);
    auto roll = cameraRoll();
    ASSERT_EQ(roll.size(), 1u);
    auto representation = roll[0]->defaultRepresentation();
    ASSERT_NE(representation, nullptr);
    EXPECT_EQ(representation->size(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(representation->url(), roll[0]->assetURL());

    std::vector<std::uint8_t> copy;
    std::vector<std::uint8_t> buffer(kPiece);
    std::vector<std::uint64_t> pieces;
    std::int64_t offset = 0;
    for (;;) {
        std::shared_ptr<NSError> error;
        auto count = representation->getBytes(buffer.data(), offset, kPiece, &error);
        EXPECT_EQ(error, nullptr);
        pieces.push_back(count);
        if (count == 0) break;
        copy.insert(copy.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
        offset += static_cast<std::int64_t>(count);
    }
    EXPECT_EQ(pieces, (std::vector<std::uint64_t>{kPiece, kPiece, 12345, 0}));
    EXPECT_EQ(copy, bytes);

    std::shared_ptr<NSError> error;
    EXPECT_EQ(representation->getBytes(buffer.data(), static_cast<std::int64_t>(bytes.size()) + 1, kPiece, &error), 0u);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code(), ALAssetsLibraryDataUnavailableError);
    EXPECT_EQ(representation->getBytes(buffer.data(), -1, kPiece, &error), 0u);
    EXPECT_NE(error, nullptr);

    // A file that went away reads nothing, with an error.
    std::filesystem::remove(libraryPath("long.mp4"));
    EXPECT_EQ(representation->getBytes(buffer.data(), 0, kPiece, &error), 0u);
    EXPECT_NE(error, nullptr);
    EXPECT_EQ(roll[0]->defaultRepresentation(), nullptr);
}

TEST_F(AssetsLibraryTest, ThumbnailsKeepTheShapeAndAreKeptInTheLibrary) {
    // Dated apart: files of the same moment list by name, the clip first.
    placePNG("wide.png", 600, 300, 1464000000);
    placeFile("clip.mp4", fileBytes(clipPath()), 1464000001);
    auto roll = cameraRoll();
    ASSERT_EQ(roll.size(), 2u);

    auto picture = roll[0]->aspectRatioThumbnail();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 2 * ALAsset::kThumbnailPixels);
    EXPECT_EQ(picture->height(), ALAsset::kThumbnailPixels);
    std::string kept = PhotoLibraryStore::shared()->thumbnailPath(roll[0]->record().identifier);
    EXPECT_TRUE(std::filesystem::exists(kept));
    EXPECT_EQ(kept.rfind(libraryFolder() + "/Thumbnails/", 0), 0u);

    // The kept thumbnail is what comes back while the file is unchanged.
    auto marked = ImageCodec::encodeJPEG(*TestPictures::centreSquarePicture(20, 10, kBlue, kBlue), 0.9);
    ASSERT_TRUE(NSFileManager::writeAtomically(kept, marked));
    EXPECT_EQ(roll[0]->aspectRatioThumbnail()->width(), 20);

    auto video = roll[1]->aspectRatioThumbnail();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->width(), 160) << "never larger than the video's own picture";
    EXPECT_EQ(video->height(), 90);
    EXPECT_TRUE(PixelNear(video->pixelAt(150, 80), {40, 80, 150, 255}, 40)) << "the clip's background";
}

TEST_F(AssetsLibraryTest, DamagedAndOversizedFilesListWithoutThumbnailsOrDuration) {
    placeFile("damaged.jpg", std::vector<std::uint8_t>(4000, 0x5A), 1464000000);
    placeFile("huge.png", pngClaiming(8000, 8000), 1464000001);
    placeFile("text.mp4", {'n', 'o', 't'}, 1464000002);
    placeFile("empty.mov", {}, 1464000003);
    auto roll = cameraRoll();
    ASSERT_EQ(roll.size(), 4u);
    for (const auto& asset : roll) {
        EXPECT_EQ(asset->aspectRatioThumbnail(), nullptr) << fileOf(asset);
        EXPECT_NE(asset->defaultRepresentation(), nullptr) << fileOf(asset);
    }
    EXPECT_EQ(roll[2]->valueForProperty(ALAssetPropertyDuration).json(), 0.0);
    EXPECT_EQ(roll[3]->valueForProperty(ALAssetPropertyDuration).json(), 0.0);
    EXPECT_EQ(roll[3]->defaultRepresentation()->size(), 0);
}

}  // namespace
