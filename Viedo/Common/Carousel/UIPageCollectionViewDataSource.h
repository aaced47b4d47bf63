#pragma once
// What a carousel asks its owner: the content of each page, which page is
// current now, and taps. Every method is optional (the defaults do
// nothing); the carousel holds its data source weakly.
#include <memory>

#include "UIView.h"

class ZUVRollModel;

class UIPageCollectionViewDataSource {
public:
    virtual ~UIPageCollectionViewDataSource() = default;

    // Fill `page` for `info`: once per page, in page order, each time the
    // items are set.
    virtual void scrollImagesFromView(const UIViewPtr& page, const std::shared_ptr<ZUVRollModel>& info) {
        (void)page;
        (void)info;
    }
    // The current page changed. `pageItemView` is the content found in the
    // current page (see UIPageCollectionView::currentPageItemViewCenter):
    // check its class before using it.
    virtual void scrollImagesToInfo(const std::shared_ptr<ZUVRollModel>& info, const UIViewPtr& pageItemView) {
        (void)info;
        (void)pageItemView;
    }
    // A page of an item was tapped.
    virtual void scrollImagesDidSelectItemInfo(const std::shared_ptr<ZUVRollModel>& info) { (void)info; }
};
