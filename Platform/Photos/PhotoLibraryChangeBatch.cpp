/*
 * Gathers steps while a change block runs and applies them afterwards in the order they were
 * added. Requests reach the batch through a per-thread pointer that is set only during collect.
 */
#include "PhotoLibraryChangeBatch.h"

#include "Log.h"
#include "PHPhotoLibrary.h"
#include "PhotoLibrarySettings.h"

namespace {

thread_local PhotoLibraryChangeBatch* openBatch = nullptr;

// The person's answer to the system's question before assets are deleted:
// the setting "photoLibraryDeleteAnswer" (true when missing).
bool personAllowsDeletion() {
    Json answer = Settings::sharedSettings()->objectForKey(SettingsKey::photoLibraryDeleteAnswer);
    // Only an explicit false refuses; a missing or non-boolean value counts as yes.
    return !answer.is_boolean() || answer.get<bool>();
}

}  // namespace

PhotoLibraryChangeBatch* PhotoLibraryChangeBatch::current() { return openBatch; }

void PhotoLibraryChangeBatch::collect(const std::function<void()>& changes) {
    // Remembering the outer batch lets a block run another change inside it and then go on filling
    // its own batch.
    PhotoLibraryChangeBatch* outer = openBatch;
    openBatch = this;
    if (changes) changes();
    openBatch = outer;
}

bool PhotoLibraryChangeBatch::apply(PhotoLibraryStore& store, std::shared_ptr<NSError>* error) const {
    // Asked before the first step, so a refusal leaves the store untouched.
    if (asksToDelete_ && !personAllowsDeletion()) {
        Log::info("photo library: the person did not allow the deletion");
        if (error) *error = PHPhotosErrorMake(PHPhotosErrorUserCancelled, "the person did not allow the deletion");
        return false;
    }
    for (const Step& step : steps_) {
        std::shared_ptr<NSError> failure;
        if (step(store, &failure)) continue;
        if (!failure) failure = PHPhotosErrorMake(PHPhotosErrorInvalidRequest, "the change could not be made");
        if (error) *error = failure;
        return false;
    }
    return true;
}
