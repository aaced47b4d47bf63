/*
 * Turns each library request into work on the store's queue and an answer on the main queue. The
 * asynchronous calls pass through whenAllowed, which checks access before anything is queued. The
 * work reads or changes the store, then posts its outcome to the main queue, where empty blocks
 * are skipped. The objects share one store, taken in init, so init must have run before any of
 * these calls.
 */
#include "ALAssetsLibrary.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "ALAssetsLibraryError.h"
#include "AVAsset.h"
#include "AVMediaFormat.h"
#include "DispatchQueue.h"
#include "Log.h"
#include "PhotoLibraryStore.h"
#include "Settings.h"

bool ALAssetsLibrary::init() {
    store_ = PhotoLibraryStore::shared();
    return true;
}

ALAuthorizationStatus ALAssetsLibrary::authorizationStatus() {
    Json value = Settings::sharedSettings()->objectForKey(SettingsKey::photoLibraryAuthorization);
    if (value.is_null()) return ALAuthorizationStatusAuthorized;
    if (value.is_number_integer()) {
        auto status = value.get<std::int64_t>();
        // The range is checked before the cast, so only declared statuses come out: 2 gives
        // denied, while 7 or the text "3" is logged and refused.
        if (status >= ALAuthorizationStatusNotDetermined && status <= ALAuthorizationStatusAuthorized)
            return static_cast<ALAuthorizationStatus>(status);
    }
    // A setting that says something else is a mistake; refusing is the
    // answer that gives nothing away.
    Log::error("the setting {} is no status from 0 to 3; access is refused", SettingsKey::photoLibraryAuthorization);
    return ALAuthorizationStatusDenied;
}

void ALAssetsLibrary::whenAllowed(std::function<void()> work,
                                  std::function<void(const std::shared_ptr<NSError>&)> refused) {
    // Access is judged when the call is made, not when the work runs, so work already queued still
    // runs if the setting changes. A status of not determined passes.
    ALAuthorizationStatus status = authorizationStatus();
    if (status == ALAuthorizationStatusRestricted || status == ALAuthorizationStatusDenied) {
        auto error = ALAssetsLibraryErrorMake(ALAssetsLibraryAccessGloballyDeniedError);
        // Posted rather than called directly, so that a refusal reaches the caller the same way as
        // a result.
        DispatchQueue::main()->async([refused = std::move(refused), error] {
            if (refused) refused(error);
        });
        return;
    }
    store_->queue()->async(std::move(work));
}

void ALAssetsLibrary::enumerateGroupsWithTypes(std::uint64_t types, GroupsBlock block, FailureBlock failure) {
    // The work captures the store instead of this object, so the library object may be released
    // while the work is waiting.
    auto store = store_;
    whenAllowed(
        [store, types, block = std::move(block)] {
            std::vector<ALAssetsGroupPtr> groups;
            PhotoLibraryContents contents = store->contents();
            // The types are bits and can be combined: 16 | 2 = 18 lists the saved photos and the
            // albums. If neither bit is set the list stays empty and the block gets only the
            // closing call.
            if (types & ALAssetsGroupSavedPhotos) groups.push_back(ALAssetsGroup::savedPhotos(store));
            if (types & ALAssetsGroupAlbum) {
                for (const auto& album : contents.albums) groups.push_back(ALAssetsGroup::album(store, album));
            }
            // The whole list travels in one main-queue task, so the groups arrive in order and a
            // stop can end the loop at once.
            DispatchQueue::main()->async([groups = std::move(groups), block] {
                if (!block) return;
                bool stop = false;
                for (const auto& group : groups) {
                    block(group, &stop);
                    if (stop) return;
                }
                block(nullptr, &stop);
            });
        },
        std::move(failure));
}

void ALAssetsLibrary::assetForURL(const NSURL& assetURL, AssetResultBlock result, FailureBlock failure) {
    auto store = store_;
    whenAllowed(
        [store, assetURL, result = std::move(result)] {
            ALAssetPtr asset;
            // A URL that names no identifier and an identifier the store does not know both leave
            // the asset null; neither counts as a failure.
            if (auto identifier = ALAsset::identifierInAssetURL(assetURL)) {
                if (auto record = store->assetWithIdentifier(*identifier)) asset = ALAsset::create(store, *record);
            }
            DispatchQueue::main()->async([asset, result] {
                if (result) result(asset);
            });
        },
        std::move(failure));
}

void ALAssetsLibrary::addAssetsGroupAlbumWithName(const std::string& name, GroupResultBlock result,
                                                  FailureBlock failure) {
    auto store = store_;
    // The failure block is copied, not moved, because both the work and the refusal path need it.
    whenAllowed(
        [store, name, result = std::move(result), failure] {
            std::shared_ptr<NSError> error;
            auto album = store->addAlbum(name, &error);
            ALAssetsGroupPtr group = album ? ALAssetsGroup::album(store, *album) : nullptr;
            DispatchQueue::main()->async([group, error, result, failure] {
                // The error decides, not the missing group: with neither album nor error, the
                // result block is called with null.
                if (error) {
                    if (failure) failure(error);
                } else if (result) {
                    result(group);
                }
            });
        },
        failure);
}

bool ALAssetsLibrary::videoAtPathIsCompatibleWithSavedPhotosAlbum(const NSURL& videoPathURL) const {
    if (!videoPathURL.isFileURL()) return false;
    auto asset = AVAsset::assetWithURL(videoPathURL);
    return asset->isPlayable() && !asset->tracksWithMediaType(AVMediaTypeVideo).empty();
}

void ALAssetsLibrary::writeVideoAtPathToSavedPhotosAlbum(const NSURL& videoPathURL, WriteCompletionBlock completion) {
    // This work calls a method of the library, so it holds the object itself until it is done.
    // shared_from_this needs the object to be owned by a shared_ptr, as create() provides.
    auto self = std::static_pointer_cast<ALAssetsLibrary>(shared_from_this());
    auto finish = [completion](std::optional<NSURL> url, std::shared_ptr<NSError> error) {
        DispatchQueue::main()->async([completion, url = std::move(url), error = std::move(error)] {
            if (completion) completion(url, error);
        });
    };
    whenAllowed(
        [self, videoPathURL, finish] {
            // The check reads the file, so it runs here on the library's queue and not on the
            // caller's thread.
            if (!self->videoAtPathIsCompatibleWithSavedPhotosAlbum(videoPathURL)) {
                finish(std::nullopt, ALAssetsLibraryErrorMake(ALAssetsLibraryWriteIncompatibleDataError,
                                                              videoPathURL.absoluteString() + " is no video we take"));
                return;
            }
            std::string path = videoPathURL.path();
            std::shared_ptr<NSError> error;
            auto asset = self->store_->addCopyOfFile(path, PhotoAssetKind::Video, PhotoLibraryIndex::videoExtension(path), &error);
            if (!asset) {
                finish(std::nullopt, error);
                return;
            }
            finish(ALAsset::assetURLOf(*asset), nullptr);
        },
        [completion](const std::shared_ptr<NSError>& error) {
            // Called directly, since whenAllowed already runs the refusal on the main queue; going
            // through finish would only post it a second time.
            if (completion) completion(std::nullopt, error);
        });
}
