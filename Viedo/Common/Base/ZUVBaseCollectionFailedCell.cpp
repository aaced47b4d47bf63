/*
 * Fills a collection cell with a network-failed placeholder sized from the screen, not from the
 * frame passed in.
 */
#include "Common/Base/ZUVBaseCollectionFailedCell.h"

#include "UIScreen.h"

std::shared_ptr<ZUVBaseCollectionFailedCell> ZUVBaseCollectionFailedCell::create(CGRect frame) {
    return createObject<ZUVBaseCollectionFailedCell>(
        [&](ZUVBaseCollectionFailedCell& cell) { return cell.initWithFrame(frame); });
}

// On a screen 667 points high this gives 667 - 64 - 40 = 563. The placeholder uses the same value,
// so a list that sizes the cell by it gets a matching fit.
double ZUVBaseCollectionFailedCell::heightCell() { return UIScreen::mainScreen()->bounds().size.height - 64 - 40; }

bool ZUVBaseCollectionFailedCell::initWithFrame(CGRect frame) {
    if (!ZUVBaseCollectionCell::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::clearColor());
    double width = UIScreen::mainScreen()->bounds().size.width;
    loadFailedView = ZUVHolderView::holderViewNetFailedWithFrame(CGRectMake(0, 0, width, heightCell()));
    addSubview(loadFailedView);
    return true;
}
