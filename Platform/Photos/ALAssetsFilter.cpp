/*
 * Decides by kind whether an asset passes a group's filter. The three public factories differ only
 * in the choice they hand to filterShowing, and accepts reads that choice.
 */
#include "ALAssetsFilter.h"

std::shared_ptr<ALAssetsFilter> ALAssetsFilter::filterShowing(Shows shows) {
    auto filter = createObject<ALAssetsFilter>();
    filter->shows_ = shows;
    return filter;
}

std::shared_ptr<ALAssetsFilter> ALAssetsFilter::allPhotos() { return filterShowing(Shows::Photos); }
std::shared_ptr<ALAssetsFilter> ALAssetsFilter::allVideos() { return filterShowing(Shows::Videos); }
std::shared_ptr<ALAssetsFilter> ALAssetsFilter::allAssets() { return filterShowing(Shows::Both); }

bool ALAssetsFilter::accepts(PhotoAssetKind kind) const {
    switch (shows_) {
        case Shows::Photos:
            return kind == PhotoAssetKind::Photo;
        case Shows::Videos:
            return kind == PhotoAssetKind::Video;
        // Both kinds pass, so this leaves the switch for the final true. With no default case, a
        // compiler can warn when a new choice is left out here.
        case Shows::Both:
            break;
    }
    return true;
}
