/*
 * Holds a single choice, fixed when one of the public factories makes the filter; there is no
 * setter, so groups can share one filter without changing each other's view.
 */
#pragma once
// Which assets a group shows: pictures, videos or both.
#include <memory>

#include "NSObject.h"
#include "PhotoLibraryIndex.h"

class ALAssetsFilter : public NSObject {
public:
    static std::shared_ptr<ALAssetsFilter> allPhotos();
    static std::shared_ptr<ALAssetsFilter> allVideos();
    static std::shared_ptr<ALAssetsFilter> allAssets();

    bool accepts(PhotoAssetKind kind) const;

private:
    enum class Shows { Photos, Videos, Both };
    static std::shared_ptr<ALAssetsFilter> filterShowing(Shows shows);
    Shows shows_ = Shows::Both;
};

using ALAssetsFilterPtr = std::shared_ptr<ALAssetsFilter>;
