/*
 * Builds the vertical collection that a coin page fills and supplies the coloured-clear footers
 * between its sections. makeCollectionView stores the view in collectionView_ and registers the
 * footer class under the identifier that viewForSupplementaryElementOfKind dequeues with, so it
 * has to run before the collection asks for a footer.
 */
#include "UI/Wallet/ZUVCoinPageController.h"

#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UICollectionReusableView.h"
#include "UICollectionViewFlowLayout.h"
#include "UIScreen.h"

namespace {

constexpr const char* kCoinPageFooterIdentifier = "ZUVCoinPageFooter";
constexpr uint32_t kCoinPageColor = 0xF5F5F5;
constexpr double kCoinPageBarHeight = 64;

}  // namespace

void ZUVCoinPageController::makeCollectionView(double width) {
    auto layout = UICollectionViewFlowLayout::create();
    layout->setScrollDirection(UICollectionViewScrollDirectionVertical);
    layout->setMinimumLineSpacing(0.5);
    layout->setMinimumInteritemSpacing(0.5);
    // Measured from the screen, since no parent view is involved yet: a screen 667 points high
    // gives 667 - 64 = 603.
    const double height = UIScreen::mainScreen()->bounds().size.height - kCoinPageBarHeight;
    collectionView_ = UICollectionView::create(CGRectMake(0, 0, width, height), layout);
    collectionView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kCoinPageColor));
    // shared_from_this needs a page already owned by a shared_ptr, so this cannot run from a
    // constructor.
    auto self = std::static_pointer_cast<ZUVCoinPageController>(shared_from_this());
    // Passed as weak pointers because the page owns the collection; strong ones would form a
    // cycle.
    collectionView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(
        std::static_pointer_cast<UICollectionViewDelegateFlowLayout>(self)));
    collectionView_->registerClassForSupplementaryViewOfKind<UICollectionReusableView>(
        UICollectionElementKindSectionFooter, kCoinPageFooterIdentifier);
}

std::shared_ptr<UICollectionReusableView> ZUVCoinPageController::viewForSupplementaryElementOfKind(
    const std::shared_ptr<UICollectionView>& collection, const std::string& kind, NSIndexPath indexPath) {
    auto gap = collection->dequeueReusableSupplementaryViewOfKind(kind, kCoinPageFooterIdentifier, indexPath);
    if (gap) gap->setBackgroundColor(UIColor::clearColor());
    return gap;
}
