/*
 * Builds the cell that fills the interest page with a network-failed placeholder, and works out
 * the page height that the onboarding pages are laid out with.
 */
#include "App/Interest/ZUVCustomInterestFailedCell.h"

#include "UIColor.h"
#include "UIScreen.h"

namespace {

constexpr double kInterestTopBarHeight = 104;
constexpr double kInterestBottomButtonsHeight = 80;
constexpr double kInterestStartButtonGap = 15;
// The placeholder sits a tenth of the page higher than the row.
constexpr double kFailedViewLift = 0.1;

}  // namespace

double ZUVCustomInterestFailedCell::heightCell() {
    // A screen 667 points high gives 667 - 104 - 80 - 15 = 468.
    return UIScreen::mainScreen()->bounds().size.height - kInterestTopBarHeight - kInterestBottomButtonsHeight -
           kInterestStartButtonGap;
}

bool ZUVCustomInterestFailedCell::initWithFrame(CGRect frame) {
    if (!ZUVBaseCollectionCell::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    // At a height of 468 the placeholder starts at y = -46.8 and keeps its full height.
    double height = heightCell();
    loadFailedView = ZUVHolderView::holderViewNetFailedWithFrame(
        CGRectMake(0, -kFailedViewLift * height, UIScreen::mainScreen()->bounds().size.width, height));
    contentView()->addSubview(loadFailedView);
    return true;
}
