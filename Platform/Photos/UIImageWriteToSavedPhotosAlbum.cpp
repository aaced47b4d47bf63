/*
 * Encodes a picture as JPEG, adds it to the shared photo library and reports the outcome to a
 * target. The call returns at once: encoding and writing run on the library's serial queue, then
 * the outcome object is passed to the main queue.
 */
#include "UIImageWriteToSavedPhotosAlbum.h"

#include "ALAssetsLibrary.h"
#include "ALAssetsLibraryError.h"
#include "DispatchQueue.h"
#include "ImageCodec.h"
#include "PhotoLibraryStore.h"

namespace {

// What the phone's saved pictures are encoded at.
constexpr double kJPEGQuality = 0.9;

// Returns null on success. The asset that the store gives back is not needed, because a failed add
// sets the error. Access is checked first, so a refusal is reported even when there is no picture.
std::shared_ptr<NSError> savePicture(PhotoLibraryStore& store, const UIImagePtr& image) {
    ALAuthorizationStatus status = ALAssetsLibrary::authorizationStatus();
    if (status == ALAuthorizationStatusRestricted || status == ALAuthorizationStatusDenied)
        return ALAssetsLibraryErrorMake(ALAssetsLibraryAccessGloballyDeniedError);
    if (!image || !image->cgImage())
        return ALAssetsLibraryErrorMake(ALAssetsLibraryWriteInvalidDataError, "no picture");
    auto bytes = ImageCodec::encodeJPEG(*image->cgImage(), kJPEGQuality);
    if (bytes.empty()) return ALAssetsLibraryErrorMake(ALAssetsLibraryWriteInvalidDataError, "the picture cannot be encoded");
    std::shared_ptr<NSError> error;
    store.addFileWithBytes(bytes, PhotoAssetKind::Photo, "JPG", &error);
    return error;
}

}  // namespace

void UIImageWriteToSavedPhotosAlbum(const UIImagePtr& image, const NSObjectPtr& completionTarget,
                                    const std::string& completionSelector, const Value& contextInfo) {
    auto store = PhotoLibraryStore::shared();
    // The lambda holds copies of its arguments, since the caller's references may be gone when it
    // runs.
    store->queue()->async([store, image, completionTarget, completionSelector, contextInfo] {
        auto outcome = createObject<UIImageSaveOutcome>();
        outcome->image = image;
        // Filled in completely before the hop to the main queue, after which this queue no longer
        // touches the outcome.
        outcome->error = savePicture(*store, image);
        outcome->contextInfo = contextInfo;
        DispatchQueue::main()->async([outcome, completionTarget, completionSelector] {
            if (completionTarget && !completionSelector.empty())
                completionTarget->performAction(completionSelector, outcome);
        });
    });
}
