#pragma once
// The photo library's change side: asking for access, and change blocks
// whose requests (PHAssetChangeRequest, PHAssetCollectionChangeRequest)
// create assets from video files, create albums, put assets into albums and
// delete assets. It works on the same folder and index as ALAssetsLibrary
// (PhotoLibraryStore).
//
// Access follows the setting "photoLibraryAuthorization" as
// ALAssetsLibrary's does; not determined, asking grants it. Deleting asks
// the person first (the setting "photoLibraryDeleteAnswer", yes when
// missing); a no fails the whole change with PHPhotosErrorUserCancelled.
//
// performChanges runs the block and the completion on the library's own
// serial queue; performChangesAndWait runs both steps before it returns,
// also when called from that queue (from a completion).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "NSError.h"
#include "NSObject.h"

class PhotoLibraryStore;

enum PHAuthorizationStatus : std::int64_t {
    PHAuthorizationStatusNotDetermined = 0,
    PHAuthorizationStatusRestricted = 1,
    PHAuthorizationStatusDenied = 2,
    PHAuthorizationStatusAuthorized = 3,
};

inline constexpr const char* PHPhotosErrorDomain = "PHPhotosErrorDomain";
enum PHPhotosErrorCode : std::int64_t {
    PHPhotosErrorInvalidRequest = 3300,  // an unknown object, a file that cannot be read
    PHPhotosErrorUserCancelled = 3072,   // the person said no
    PHPhotosErrorAccessUserDenied = 3311,
};
std::shared_ptr<NSError> PHPhotosErrorMake(PHPhotosErrorCode code, const std::string& reason);

class PHPhotoLibrary : public NSObject {
public:
    static std::shared_ptr<PHPhotoLibrary> sharedPhotoLibrary();
    static std::shared_ptr<PHPhotoLibrary> create() { return createObject<PHPhotoLibrary>(); }
    bool init() override;

    static PHAuthorizationStatus authorizationStatus();
    // The handler gets the status on the library's queue; not determined
    // becomes authorised.
    static void requestAuthorization(std::function<void(PHAuthorizationStatus status)> handler);

    using ChangeCompletion = std::function<void(bool success, const std::shared_ptr<NSError>& error)>;
    void performChanges(std::function<void()> changes, ChangeCompletion completion);
    bool performChangesAndWait(const std::function<void()>& changes, std::shared_ptr<NSError>* error);

private:
    bool runChanges(const std::function<void()>& changes, std::shared_ptr<NSError>* error);

    std::shared_ptr<PhotoLibraryStore> store_;
};

using PHPhotoLibraryPtr = std::shared_ptr<PHPhotoLibrary>;
