/*
 * Runs change blocks in two phases, first collecting the steps the block asks for, then applying
 * them to the shared store. Both public entry points end in runChanges on the store's queue and
 * differ only in whether the caller waits. Refused access ends the change before the block is
 * called.
 */
#include "PHPhotoLibrary.h"

#include "ALAssetsLibrary.h"
#include "DispatchQueue.h"
#include "PhotoLibraryChangeBatch.h"
#include "PhotoLibraryStore.h"
#include "SingletonRegistry.h"

std::shared_ptr<NSError> PHPhotosErrorMake(PHPhotosErrorCode code, const std::string& reason) {
    return NSError::create(PHPhotosErrorDomain, code, {{NSLocalizedDescriptionKey, Value(reason)}});
}

std::shared_ptr<PHPhotoLibrary> PHPhotoLibrary::sharedPhotoLibrary() {
    return SingletonRegistry::shared<PHPhotoLibrary>();
}

bool PHPhotoLibrary::init() {
    store_ = PhotoLibraryStore::shared();
    return true;
}

PHAuthorizationStatus PHPhotoLibrary::authorizationStatus() {
    // The cast needs both enums to number their cases alike, from 0 for not determined to 3 for
    // authorised.
    return static_cast<PHAuthorizationStatus>(ALAssetsLibrary::authorizationStatus());
}

void PHPhotoLibrary::requestAuthorization(std::function<void(PHAuthorizationStatus status)> handler) {
    PhotoLibraryStore::shared()->queue()->async([handler = std::move(handler)] {
        PHAuthorizationStatus status = authorizationStatus();
        // Only the reported value changes and nothing is stored; runChanges also lets an
        // undetermined status through.
        if (status == PHAuthorizationStatusNotDetermined) status = PHAuthorizationStatusAuthorized;
        if (handler) handler(status);
    });
}

bool PHPhotoLibrary::runChanges(const std::function<void()>& changes, std::shared_ptr<NSError>* error) {
    PHAuthorizationStatus status = authorizationStatus();
    if (status == PHAuthorizationStatusRestricted || status == PHAuthorizationStatusDenied) {
        if (error) *error = PHPhotosErrorMake(PHPhotosErrorAccessUserDenied, "access to the photo library is refused");
        return false;
    }
    PhotoLibraryChangeBatch batch;
    batch.collect(changes);
    return batch.apply(*store_, error);
}

void PHPhotoLibrary::performChanges(std::function<void()> changes, ChangeCompletion completion) {
    // The shared pointer keeps the library alive until the queued change has run.
    auto self = std::static_pointer_cast<PHPhotoLibrary>(shared_from_this());
    store_->queue()->async([self, changes = std::move(changes), completion = std::move(completion)] {
        std::shared_ptr<NSError> error;
        bool success = self->runChanges(changes, &error);
        if (completion) completion(success, success ? nullptr : error);
    });
}

bool PHPhotoLibrary::performChangesAndWait(const std::function<void()>& changes, std::shared_ptr<NSError>* error) {
    bool success = false;
    auto run = [&] { success = runChanges(changes, error); };
    // Waiting on a serial queue from its own thread would never end, so there the change runs
    // directly. Either way it finishes before the return, which keeps the captured references
    // valid.
    if (store_->queue()->isCurrent()) run();
    else store_->queue()->sync(run);
    return success;
}
