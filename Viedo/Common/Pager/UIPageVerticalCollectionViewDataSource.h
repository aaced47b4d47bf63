#pragma once
// What a vertical pager asks its owner: the content of each page and taps
// by page index. Both methods are optional (the defaults do nothing); the
// pager holds its data source weakly.
#include <cstdint>
#include <memory>

#include "UIView.h"

class ZUVViedoInfo;

class UIPageVerticalCollectionViewDataSource {
public:
    virtual ~UIPageVerticalCollectionViewDataSource() = default;

    // Fill `page` for `info`: once per page, in page order, each time the
    // videos are set.
    virtual void configCollectionView(const UIViewPtr& page, const std::shared_ptr<ZUVViedoInfo>& info) {
        (void)page;
        (void)info;
    }
    // A page was tapped; the index always lies within the videos.
    virtual void collectionViewDidClickIndex(int64_t index) { (void)index; }
};
