#pragma once
// The photo library as the app reaches it: groups and their assets, assets
// by URL, albums, and videos written into the saved photos. The files live
// in the library folder (PhotoLibraryStore); every library object sees the
// same library.
//
// Every call returns at once: the work runs on the library's own serial
// queue and the result and failure blocks are called on the main queue,
// where the phone calls them (so a listing may fill a screen's list there).
//
// Access follows authorizationStatus, read from the setting
// "photoLibraryAuthorization" (0 to 3; authorised when missing). Restricted
// or denied, every call fails with ALAssetsLibraryAccessGloballyDeniedError,
// whose description reads "Global denied access". Not determined, the
// person is taken to allow access when it is first used.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ALAsset.h"
#include "ALAssetsGroup.h"
#include "NSError.h"
#include "NSObject.h"
#include "NSURL.h"

class PhotoLibraryStore;

enum ALAuthorizationStatus : std::int64_t {
    ALAuthorizationStatusNotDetermined = 0,
    ALAuthorizationStatusRestricted = 1,
    ALAuthorizationStatusDenied = 2,
    ALAuthorizationStatusAuthorized = 3,
};

class ALAssetsLibrary : public NSObject {
public:
    static std::shared_ptr<ALAssetsLibrary> create() { return createObject<ALAssetsLibrary>(); }
    bool init() override;

    static ALAuthorizationStatus authorizationStatus();

    using FailureBlock = std::function<void(const std::shared_ptr<NSError>& error)>;

    // Calls `block` with each group of the types asked for (the saved photos
    // first, then the albums in the order they were made) until it sets
    // *stop; then, unless stopped, once more with no group.
    using GroupsBlock = std::function<void(const ALAssetsGroupPtr& group, bool* stop)>;
    void enumerateGroupsWithTypes(std::uint64_t types, GroupsBlock block, FailureBlock failure);

    // The asset an asset URL names; `result` gets null when there is none.
    using AssetResultBlock = std::function<void(const ALAssetPtr& asset)>;
    void assetForURL(const NSURL& assetURL, AssetResultBlock result, FailureBlock failure);

    // A new album; `result` gets null when an album of that name exists.
    using GroupResultBlock = std::function<void(const ALAssetsGroupPtr& group)>;
    void addAssetsGroupAlbumWithName(const std::string& name, GroupResultBlock result, FailureBlock failure);

    // Whether a file is a video the saved photos take (one we can read with
    // a picture track). Reads the file on the caller's thread.
    bool videoAtPathIsCompatibleWithSavedPhotosAlbum(const NSURL& videoPathURL) const;
    // Copies the video into the library; `completion` gets the new asset's
    // URL, or none and the error.
    using WriteCompletionBlock =
        std::function<void(const std::optional<NSURL>& assetURL, const std::shared_ptr<NSError>& error)>;
    void writeVideoAtPathToSavedPhotosAlbum(const NSURL& videoPathURL, WriteCompletionBlock completion);

private:
    // Runs `work` on the library's queue, unless access is refused: then
    // `refused` gets the error on the main queue.
    void whenAllowed(std::function<void()> work, std::function<void(const std::shared_ptr<NSError>&)> refused);

    std::shared_ptr<PhotoLibraryStore> store_;
};

using ALAssetsLibraryPtr = std::shared_ptr<ALAssetsLibrary>;
