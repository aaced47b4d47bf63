#pragma once
// The changes asked for inside one change block of the photo library
// (PHPhotoLibrary::performChanges): the change requests made in the block
// add their steps to the batch open on that thread, and the library
// applies them in order once the block has returned. A request made outside
// a change block finds no batch and does nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NSError.h"

class PhotoLibraryStore;

class PhotoLibraryChangeBatch {
public:
    // One change; false with an error stops the batch.
    using Step = std::function<bool(PhotoLibraryStore& store, std::shared_ptr<NSError>* error)>;

    // The batch the calling thread is filling; null outside a change block.
    static PhotoLibraryChangeBatch* current();

    void add(Step step) { steps_.push_back(std::move(step)); }
    // Deleting assets needs the person's confirmation before anything runs.
    void needsDeleteConfirmation() { asksToDelete_ = true; }

    // Runs `changes` with this batch open on the calling thread.
    void collect(const std::function<void()>& changes);
    // Applies the steps in order; the first failure ends the batch (the
    // steps before it stay applied). False with an error when it failed or
    // the person refused a deletion.
    bool apply(PhotoLibraryStore& store, std::shared_ptr<NSError>* error) const;

private:
    std::vector<Step> steps_;
    bool asksToDelete_ = false;
};
