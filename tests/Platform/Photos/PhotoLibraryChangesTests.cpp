/*
 * Checks changes made to the photo library through request objects, and what fetches find
 * afterwards. performChanges hands a block to the library, runs the queued work and returns the
 * completion's answer as an Outcome, so the tests can read on in a straight line. Inside a block a
 * request gives out a placeholder whose identifier the test keeps, to fetch the asset or album
 * once the change is done. Access and the answer to the delete question come from settings, which
 * have to be set before the change they are meant for.
 */
#include <filesystem>

#include "DispatchQueue.h"
#include "PHAssetChangeRequest.h"
#include "PHAssetCollectionChangeRequest.h"
#include "PHPhotoLibrary.h"
#include "PhotoLibrarySettings.h"
#include "PhotoLibraryTest.h"

namespace {

class PhotoLibraryChangesTest : public PhotoLibraryTest {
protected:
    struct Outcome {
        // Tells a change that failed from a completion that never came, since success is false in
        // both cases.
        bool answered = false;
        bool success = false;
        std::shared_ptr<NSError> error;
        // Taken inside the completion, as the question is which queue is running at that moment;
        // asked later it would describe the test's own code.
        bool onLibraryQueue = false;
    };

    Outcome performChanges(std::function<void()> changes) {
        // The completion shares ownership of the outcome, so it has a valid place to write to even
        // if it runs after this method has returned.
        auto outcome = std::make_shared<Outcome>();
        PHPhotoLibrary::sharedPhotoLibrary()->performChanges(
            std::move(changes), [outcome](bool success, const std::shared_ptr<NSError>& error) {
                *outcome = {true, success, error, PhotoLibraryStore::shared()->queue()->isCurrent()};
            });
        // Blocks passed in capture the caller's locals by reference, so they have to run before
        // this returns and the caller reads those locals.
        runUntilIdle();
        return *outcome;
    }

    // Copies a clip into the library; answers the new asset's identifier.
    std::string createVideoAsset() {
        std::string identifier;
        // The path is worked out when the lambda is made and travels inside it. The identifier has
        // to be taken within the block, from the placeholder, because the asset itself exists only
        // after the change.
        auto outcome = performChanges([&, path = clipPath()] {
            auto request = PHAssetChangeRequest::creationRequestForAssetFromVideoAtFileURL(NSURL::fileURLWithPath(path));
            identifier = request->placeholderForCreatedAsset()->localIdentifier();
        });
        EXPECT_TRUE(outcome.success);
        return identifier;
    }

    // Titles are compared exactly, and null comes back when no album matches.
    static PHAssetCollectionPtr regularAlbumTitled(const std::string& title) {
        for (auto& album : PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionTypeAlbum,
                                                                            PHAssetCollectionSubtypeAlbumRegular))
            if (album->localizedTitle() == title) return album;
        return nullptr;
    }
};

TEST_F(PhotoLibraryChangesTest, AVideoAssetIsCopiedInUnderItsPlaceholdersIdentifierAndFoundByIt) {
    std::string identifier = createVideoAsset();
    ASSERT_FALSE(identifier.empty());

    // An identifier that matches nothing is left out of the result and is no error: two are asked
    // for and one is found.
    auto found = PHAsset::fetchAssetsWithLocalIdentifiers({identifier, "unknown"});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->mediaType(), PHAssetMediaTypeVideo);
    // Equal bytes show that the clip is copied as it is and not encoded anew.
    EXPECT_EQ(fileBytes(libraryPath(found[0]->record().file)), fileBytes(clipPath()));

    // The camera roll holds it, and is found by its title among the smart albums.
    auto smart = PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionTypeSmartAlbum,
                                                                  PHAssetCollectionSubtypeAny);
    ASSERT_EQ(smart.size(), 1u);
    EXPECT_EQ(smart[0]->localizedTitle(), "相机胶卷");
    auto roll = PHAsset::fetchAssetsInAssetCollection(*smart[0]);
    ASSERT_EQ(roll.size(), 1u);
    EXPECT_EQ(roll[0]->localIdentifier(), identifier);
}

TEST_F(PhotoLibraryChangesTest, AnAlbumMadeInAWaitedChangeTakesTheAssetInALaterOne) {
    std::string asset = createVideoAsset();
    // From the library's queue (as an album step's completion does): the
    // waited change runs at once.
    std::string albumIdentifier;
    bool made = false;
    // A waited change started on the library's own queue cannot be queued behind the block that
    // waits for it, or neither would ever finish. The locals captured by reference live long
    // enough because runUntilIdle below runs this block first.
    PhotoLibraryStore::shared()->queue()->async([&] {
        made = PHPhotoLibrary::sharedPhotoLibrary()->performChangesAndWait(
            [&] {
                albumIdentifier = PHAssetCollectionChangeRequest::creationRequestForAssetCollectionWithTitle("Quavel视频")
                                      ->placeholderForCreatedAssetCollection()
                                      ->localIdentifier();
            },
            nullptr);
    });
    runUntilIdle();
    ASSERT_TRUE(made);
    auto albums = PHAssetCollection::fetchAssetCollectionsWithLocalIdentifiers({albumIdentifier});
    ASSERT_EQ(albums.size(), 1u);
    EXPECT_EQ(regularAlbumTitled("Quavel视频")->localIdentifier(), albumIdentifier);

    auto outcome = performChanges([&] {
        auto request = PHAssetCollectionChangeRequest::changeRequestForAssetCollection(albums[0]);
        request->addAssets(PHAsset::fetchAssetsWithLocalIdentifiers({asset}));
    });
    EXPECT_TRUE(outcome.success);
    EXPECT_TRUE(outcome.onLibraryQueue);
    // The collection object was fetched before the asset went in and still gives it, so an album's
    // assets are looked up at the time of the call.
    auto inAlbum = PHAsset::fetchAssetsInAssetCollection(*albums[0]);
    ASSERT_EQ(inAlbum.size(), 1u);
    EXPECT_EQ(inAlbum[0]->localIdentifier(), asset);

    // A second album of that title is refused, and the change fails.
    auto again = performChanges([] { PHAssetCollectionChangeRequest::creationRequestForAssetCollectionWithTitle("Quavel视频"); });
    EXPECT_TRUE(again.answered);
    EXPECT_FALSE(again.success);
    EXPECT_NE(again.error, nullptr);
}

TEST_F(PhotoLibraryChangesTest, DeletingAsksThePersonAndANoKeepsEveryAsset) {
    std::string first = createVideoAsset();
    // Both assets come from the same clip, so the second one staying shows that deletion goes by
    // identifier and not by content.
    std::string second = createVideoAsset();
    // The file name has to be read now, since the record can no longer be fetched once the asset
    // is deleted.
    std::string firstFile = PHAsset::fetchAssetsWithLocalIdentifiers({first}).at(0)->record().file;

    setSetting(SettingsKey::photoLibraryDeleteAnswer, false);
    auto refused = performChanges([&] { PHAssetChangeRequest::deleteAssets(PHAsset::fetchAssetsWithLocalIdentifiers({first})); });
    EXPECT_FALSE(refused.success);
    ASSERT_NE(refused.error, nullptr);
    // The code sets a person's no apart from other failures of a change.
    EXPECT_EQ(refused.error->code(), PHPhotosErrorUserCancelled);
    EXPECT_TRUE(refused.onLibraryQueue);
    EXPECT_EQ(PHAsset::fetchAssetsWithLocalIdentifiers({first, second}).size(), 2u);

    setSetting(SettingsKey::photoLibraryDeleteAnswer, true);
    auto allowed = performChanges([&] { PHAssetChangeRequest::deleteAssets(PHAsset::fetchAssetsWithLocalIdentifiers({first})); });
    EXPECT_TRUE(allowed.success);
    EXPECT_TRUE(PHAsset::fetchAssetsWithLocalIdentifiers({first}).empty());
    EXPECT_EQ(PHAsset::fetchAssetsWithLocalIdentifiers({second}).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(libraryPath(firstFile)));
}

TEST_F(PhotoLibraryChangesTest, RefusedAccessAndUnreadableFilesFailTheChange) {
    bool asked = false;
    // Starts as denied, so the authorized status expected below can only have come from the
    // handler.
    PHAuthorizationStatus granted = PHAuthorizationStatusDenied;
    setSetting(SettingsKey::photoLibraryAuthorization, 0);
    PHPhotoLibrary::requestAuthorization([&](PHAuthorizationStatus status) {
        // Stays false both when the handler never runs and when it runs on another queue.
        asked = PhotoLibraryStore::shared()->queue()->isCurrent();
        granted = status;
    });
    runUntilIdle();
    EXPECT_TRUE(asked);
    EXPECT_EQ(granted, PHAuthorizationStatusAuthorized);

    setSetting(SettingsKey::photoLibraryAuthorization, 2);
    EXPECT_EQ(PHPhotoLibrary::authorizationStatus(), PHAuthorizationStatusDenied);
    std::string placeholder;
    auto denied = performChanges([&, path = clipPath()] {
        placeholder = PHAssetChangeRequest::creationRequestForAssetFromVideoAtFileURL(NSURL::fileURLWithPath(path))
                          ->placeholderForCreatedAsset()
                          ->localIdentifier();
    });
    EXPECT_FALSE(denied.success);
    // A failed change must leave no asset under the identifier its placeholder gave out.
    EXPECT_TRUE(PHAsset::fetchAssetsWithLocalIdentifiers({placeholder}).empty());

    // Null lifts the refusal set above, so the missing file is what fails the next change.
    setSetting(SettingsKey::photoLibraryAuthorization, nullptr);
    auto missing = performChanges([&] {
        PHAssetChangeRequest::creationRequestForAssetFromVideoAtFileURL(NSURL::fileURLWithPath(sandboxHome() + "/none.mp4"));
    });
    EXPECT_FALSE(missing.success);
    EXPECT_NE(missing.error, nullptr);

    // Outside a change block a request does nothing.
    EXPECT_EQ(PHAssetChangeRequest::creationRequestForAssetFromVideoAtFileURL(NSURL::fileURLWithPath(clipPath())), nullptr);
    // Covers all three attempts at once: the denied change, the missing file and the request
    // outside a block have left no asset.
    EXPECT_TRUE(PhotoLibraryStore::shared()->contents().assets.empty());
}

}  // namespace
