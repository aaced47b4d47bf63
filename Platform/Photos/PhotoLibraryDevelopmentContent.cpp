/*
 * Fills an empty library with sample clips and a still picture of each. fillIfEmpty checks the
 * setting at once and leaves the rest to the store's queue, where addSamples copies each clip and
 * stores its middle frame as a JPEG. A file that fails is skipped and the others still come in.
 */
#include "PhotoLibraryDevelopmentContent.h"

#include "AVAsset.h"
#include "AVAssetImageGenerator.h"
#include "BuildPaths.h"
#include "ImageCodec.h"
#include "Log.h"
#include "NSFileManager.h"
#include "PhotoLibraryStore.h"
#include "Settings.h"

namespace PhotoLibraryDevelopmentContent {

namespace {

constexpr double kStillQuality = 0.9;

// The picture in the middle of a clip, upright; null when there is none.
CGImagePtr stillOf(const std::string& path) {
    auto asset = AVAsset::assetWithURL(NSURL::fileURLWithPath(path));
    auto generator = AVAssetImageGenerator::create(asset);
    if (!generator) return nullptr;
    generator->appliesPreferredTrackTransform = true;
    // A clip of 10 seconds gives 5, which at 600 units a second is the time value 3000.
    double middle = CMTimeGetSeconds(asset->duration()) / 2;
    std::shared_ptr<NSError> error;
    return generator->copyCGImageAtTime(CMTimeMakeWithSeconds(middle, 600), nullptr, &error);
}

}  // namespace

std::string samplesFolder() { return BuildPaths::binaryDir() + "/development-photos"; }

std::size_t addSamples(const std::string& folder) {
    auto store = PhotoLibraryStore::shared();
    std::size_t added = 0;
    for (const std::string& name : NSFileManager::contentsOfDirectoryAtPath(folder)) {
        if (PhotoLibraryIndex::kindOfFile(name) != PhotoAssetKind::Video) continue;
        std::string path = folder + "/" + name;
        std::shared_ptr<NSError> error;
        // A clip that cannot be copied gets no still either, so a still has its clip in the
        // library before it.
        if (!store->addCopyOfFile(path, PhotoAssetKind::Video, "MP4", &error)) continue;
        ++added;
        auto still = stillOf(path);
        if (!still) continue;
        // A failed still does not undo its clip: three clips of which one gives no still count as
        // 5.
        if (store->addFileWithBytes(ImageCodec::encodeJPEG(*still, kStillQuality), PhotoAssetKind::Photo, "JPG", &error))
            ++added;
    }
    return added;
}

void fillIfEmpty(const std::string& folder) {
    // Only a JSON true turns this on; a string or a number does not.
    if (Settings::sharedSettings()->objectForKey(SettingsKey::developmentPhotoLibrary) != Json(true)) return;
    auto store = PhotoLibraryStore::shared();
    store->queue()->async([store, folder] {
        // Tested on the queue rather than before queuing, so assets added by work queued earlier
        // are seen and the samples stay out.
        if (!store->contents().assets.empty()) return;
        if (!NSFileManager::fileExistsAtPath(folder)) {
            Log::warning("photo library: no development samples in {} (the build makes them)", folder);
            return;
        }
        std::size_t added = addSamples(folder);
        Log::info("photo library: {} development samples added to {}", added, store->folder());
    });
}

}  // namespace PhotoLibraryDevelopmentContent
