#pragma once
// A collection cell that fills a page with the network-failed placeholder;
// the list sets the placeholder's button block to load again.
#include <memory>

#include "Common/Base/ZUVBaseCollectionCell.h"
#include "Common/Base/ZUVHolderView.h"

class ZUVBaseCollectionFailedCell : public ZUVBaseCollectionCell {
public:
    static std::shared_ptr<ZUVBaseCollectionFailedCell> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // The screen's height less the bars around the page (104 points).
    static double heightCell();

    std::shared_ptr<ZUVHolderView> loadFailedView;
};
