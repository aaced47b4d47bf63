#pragma once
// One picture or video of the photo library: its properties, a thumbnail
// and the bytes of its file. An asset shows the library as it was when the
// asset was handed out.
//
// Asset URLs read "assets-library://asset/asset.<EXT>?id=<identifier>&ext=<EXT>".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ALAssetRepresentation.h"
#include "CGImage.h"
#include "NSObject.h"
#include "NSURL.h"
#include "PhotoLibraryIndex.h"
#include "Value.h"

class PhotoLibraryStore;

// Properties (valueForProperty).
inline constexpr const char* ALAssetPropertyType = "ALAssetPropertyType";          // ALAssetTypePhoto or ALAssetTypeVideo
inline constexpr const char* ALAssetPropertyDuration = "ALAssetPropertyDuration";  // seconds (videos)
inline constexpr const char* ALAssetPropertyDate = "ALAssetPropertyDate";          // seconds since 1970
inline constexpr const char* ALAssetPropertyAssetURL = "ALAssetPropertyAssetURL";  // the URL's text
inline constexpr const char* ALAssetTypePhoto = "ALAssetTypePhoto";
inline constexpr const char* ALAssetTypeVideo = "ALAssetTypeVideo";
// The answer for a property the asset does not have (a picture's duration).
inline constexpr const char* ALErrorInvalidProperty = "ALErrorInvalidProperty";

class ALAsset : public NSObject {
public:
    // The long side of the thumbnails' pictures covers this many pixels
    // both ways (a grid cell at the phone's scale), never more than the
    // picture's own.
    static constexpr int kThumbnailPixels = 256;

    static std::shared_ptr<ALAsset> create(const std::shared_ptr<PhotoLibraryStore>& store, PhotoLibraryAsset record);

    // Null for an unknown property; ALErrorInvalidProperty for one that
    // does not apply. A video that cannot be read lasts 0 s.
    Value valueForProperty(const std::string& property);
    // The picture at a small size, its shape kept (made once and kept in the
    // library's Thumbnails folder); null for a file that is no picture or
    // video we can read.
    CGImagePtr aspectRatioThumbnail();
    // The file as it is now; null when it is gone.
    ALAssetRepresentationPtr defaultRepresentation();

    const PhotoLibraryAsset& record() const { return record_; }
    NSURL assetURL() const { return assetURLOf(record_); }

    static NSURL assetURLOf(const PhotoLibraryAsset& record);
    // The identifier an asset URL names; none for another URL.
    static std::optional<std::string> identifierInAssetURL(const NSURL& url);

private:
    CGImagePtr makeThumbnail(const std::string& path) const;

    std::shared_ptr<PhotoLibraryStore> store_;
    PhotoLibraryAsset record_;
    std::optional<double> duration_;
};

using ALAssetPtr = std::shared_ptr<ALAsset>;
