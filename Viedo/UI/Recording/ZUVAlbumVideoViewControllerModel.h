#pragma once
// The album tab's data: the camera roll's videos (oldest first, as the
// library enumerates them) and the copy of a chosen one into
// Documents/tmpVideo, piece by piece on a global queue while a timer on
// the main run loop reports the part written as the observable "progress".
// The library object lives as long as the model, as the listed assets
// stay valid only while it does. So do the copies: the trim screen works
// on them while the model lives, so what empties tmpVideo (a finished
// upload, a saved draft) leaves them alone until it goes.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ALAssetRepresentation.h"
#include "ALAssetsLibrary.h"
#include "NSObject.h"
#include "NSURL.h"
#include "ZUVVideoAssetEntity.h"

class ZUVAlbumVideoViewControllerModel : public NSObject {
public:
    static constexpr const char* kVideoFolder = "tmpVideo";
    static constexpr const char* kFileSuffix = "album.mp4";
    static constexpr const char* kProgressKey = "progress";
    static constexpr std::size_t kCopyPieceBytes = 1048576;
    static constexpr double kProgressInterval = 0.001;

    static std::shared_ptr<ZUVAlbumVideoViewControllerModel> create() {
        return createObject<ZUVAlbumVideoViewControllerModel>();
    }
    bool init() override;

    std::vector<ZUVVideoAssetEntityPtr> videoArray;
    const ALAssetsLibraryPtr& lib() const { return lib_; }

    double progress() const { return progress_; }
    void setProgress(double progress);
    Value valueForKey(const std::string& key) const override;

    // Lists the camera roll's videos. YES (main queue) once the roll was
    // read; NO at once when access is restricted or denied.
    void getData(std::function<void(bool listed)> completion);

    // Copies the bytes of the asset an asset URL names into a new file.
    // The completion (main queue) gets the copy's file URL, or none when
    // the asset is gone, the file cannot be written or a read fails; a
    // failed copy leaves no file behind.
    using SaveCompletion = std::function<void(const std::optional<NSURL>& fileURL)>;
    void saveVideoUrl(const NSURL& assetURL, SaveCompletion completion);

    // Copies the whole representation into `path`, replacing what was
    // there; false (the file removed) when it could not be written or a
    // read came short or failed.
    static bool copyBytes(const ALAssetRepresentation& representation, const std::string& path);

    // The progress timer's action: the destination's size over the
    // representation's, while the destination exists.
    void updateProgress(const NSObjectPtr& timer);

    // Documents/tmpVideo, made when missing (a failure is only logged).
    void createVideoFolderIfNotExist();
    // Documents/tmpVideo/<yyyyMMddHHmmss>album.mp4; a second one within the
    // same second gets "_2", "_3", ... before "album.mp4". The model holds
    // the file from now on.
    std::string getVideoPathString();

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void copy(const ALAssetPtr& asset, SaveCompletion completion);
    void progressOf(const std::string& path, const ALAssetRepresentation& representation);

    ALAssetsLibraryPtr lib_;
    double progress_ = 0;
    // The holds on the copies' files (ZUVTmpVideoFiles).
    std::vector<std::shared_ptr<void>> copyHolds_;
};

using ZUVAlbumVideoViewControllerModelPtr = std::shared_ptr<ZUVAlbumVideoViewControllerModel>;
