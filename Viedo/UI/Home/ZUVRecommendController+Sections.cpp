// The recommend page's collection: its sections, their cells, sizes,
// headers and footers.
#include <algorithm>

#include "App/Ads/ZUVAdInfo.h"
#include "App/Ads/ZUVCollectionFootAdThemeView.h"
#include "Common/Base/ZUVBaseCollectionFailedCell.h"
#include "Common/Base/ZUVCellIdentifier.h"
#include "Common/Helpers/NSObject+prama.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UI/Home/Model/ZUVHomeSort.h"
#include "UI/Home/Model/ZUVRecommendControllerModel.h"
#include "UI/Home/Model/ZUVRollModel.h"
#include "UI/Home/Recommend/ZUVRecommendAdThemeFootHolderView.h"
#include "UI/Home/Recommend/ZUVRecommendListCell.h"
#include "UI/Home/Recommend/ZUVRecommendMoreTypeCell.h"
#include "UI/Home/Recommend/ZUVRecommendMoreTypeFooterView.h"
#include "UI/Home/Recommend/ZUVRecommendMoreTypeHeaderView.h"
#include "UI/Home/Recommend/ZUVRecommendReusableHeaderView.h"
#include "UI/Home/Recommend/ZUVRecommendThemeCell.h"
#include "UI/Home/ZUVRecommendController.h"
#include "UIColor.h"
#include "UICollectionViewFlowLayout.h"
#include "UIScreen.h"

namespace {

// Cell, header and footer widths follow the screen, not the collection's own bounds.
double recommendScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

// Gives null when the view registered under the identifier is not a T, so callers check the result
// before they fill it.
template <class T>
std::shared_ptr<T> dequeueRecommendCell(const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath) {
    return std::dynamic_pointer_cast<T>(
        collectionView->dequeueReusableCellWithReuseIdentifier(ZUVCellIdentifier<T>(), indexPath));
}

template <class T>
std::shared_ptr<T> dequeueRecommendSupplementary(const std::shared_ptr<UICollectionView>& collectionView,
                                                 const std::string& kind, const std::string& identifier,
                                                 NSIndexPath indexPath) {
    return std::dynamic_pointer_cast<T>(
        collectionView->dequeueReusableSupplementaryViewOfKind(kind, identifier, indexPath));
}

}  // namespace

// Creates the collection and registers each cell and supplementary class under the identifier used
// to dequeue it. Registration must come before the data source is set, since dequeuing an
// unregistered identifier raises an exception.
void ZUVRecommendController::buildCollection() {
    auto layout = UICollectionViewFlowLayout::create();
    layout->setMinimumLineSpacing(kSpacing);
    layout->setMinimumInteritemSpacing(kSpacing);
    // The page's view is sized by its pager; the collection keeps clear of
    // the tab bar below it.
    const CGRect bounds = view()->bounds();
    // The view may still have no size at this point; max keeps the height from going negative, and
    // the flexible mask lets the collection follow later size changes.
    collectView_ = UICollectionView::create(
        CGRectMake(0, 0, bounds.size.width, std::max(0.0, bounds.size.height - kTabBarHeight)), layout);
    collectView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    collectView_->setBackgroundColor(UIColor::whiteColor());
    collectView_->setClipsToBounds(false);
    collectView_->registerClassForCellWithReuseIdentifier<ZUVRecommendHeaderCell>(
        ZUVCellIdentifier<ZUVRecommendHeaderCell>());
    collectView_->registerClassForCellWithReuseIdentifier<ZUVRecommendThemeCell>(
        ZUVCellIdentifier<ZUVRecommendThemeCell>());
    collectView_->registerClassForCellWithReuseIdentifier<ZUVRecommendListCell>(
        ZUVCellIdentifier<ZUVRecommendListCell>());
    collectView_->registerClassForCellWithReuseIdentifier<ZUVRecommendMoreTypeCell>(
        ZUVCellIdentifier<ZUVRecommendMoreTypeCell>());
    collectView_->registerClassForCellWithReuseIdentifier<ZUVBaseCollectionFailedCell>(
        ZUVCellIdentifier<ZUVBaseCollectionFailedCell>());
    collectView_->registerClassForSupplementaryViewOfKind<ZUVRecommendReusableHeaderView>(
        UICollectionElementKindSectionHeader, ZUVRecommendReusableHeaderView::kReuseIdentifier);
    collectView_->registerClassForSupplementaryViewOfKind<ZUVRecommendMoreTypeHeaderView>(
        UICollectionElementKindSectionHeader, ZUVCellIdentifier<ZUVRecommendMoreTypeHeaderView>());
    // Three footer classes share one kind and are told apart by identifier: an ad footer and a
    // plain holder for categories, and the chip footer for the further categories.
    collectView_->registerClassForSupplementaryViewOfKind<ZUVCollectionFootAdThemeView>(
        UICollectionElementKindSectionFooter, ZUVCellIdentifier<ZUVCollectionFootAdThemeView>());
    collectView_->registerClassForSupplementaryViewOfKind<ZUVRecommendAdThemeFootHolderView>(
        UICollectionElementKindSectionFooter, ZUVCellIdentifier<ZUVRecommendAdThemeFootHolderView>());
    collectView_->registerClassForSupplementaryViewOfKind<ZUVRecommendMoreTypeFooterView>(
        UICollectionElementKindSectionFooter, ZUVCellIdentifier<ZUVRecommendMoreTypeFooterView>());
    auto me = self();
    // Data source and delegate are passed as weak references, because the page owns the collection
    // and a strong one back would keep both alive.
    collectView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(me));
    collectView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(me));
    view()->addSubview(collectView_);
}

// The section right after the last category. It moves whenever the number of categories changes,
// so compute it afresh instead of storing it. Without a model it equals kFirstSortSection, as if
// there were no categories.
int64_t ZUVRecommendController::moreSection() const {
    return kFirstSortSection + static_cast<int64_t>(model_ ? model_->arraySortDatas.size() : 0);
}

// The one test for "is this a category section" used across the page. Null covers the sections
// before the first category, those after the last one and a missing model, so callers can pass any
// section number.
std::shared_ptr<ZUVHomeSort> ZUVRecommendController::sortAt(int64_t section) const {
    if (!model_) return nullptr;
    const int64_t index = section - kFirstSortSection;
    if (index < 0 || index >= static_cast<int64_t>(model_->arraySortDatas.size())) return nullptr;
    return model_->arraySortDatas[static_cast<std::size_t>(index)];
}

// hasRequestData_ keeps the failure cell away before the first request; after that, it appears
// only when all four lists are empty. A single filled list is enough to hide it.
bool ZUVRecommendController::showsLoadFailedCell() const {
    return hasRequestData_ && model_ && model_->arrayRollDatas.empty() && model_->arrayThemeDatas.empty() &&
           model_->arraySortDatas.empty() && model_->arraySortMore.empty();
}

int64_t ZUVRecommendController::numberOfSectionsInCollectionView(const std::shared_ptr<UICollectionView>&) {
    // One is added because moreSection() is an index and not a count, and one more for the
    // load-failed section behind it. With three categories the further categories sit at
    // kFirstSortSection + 3, the failure cell at + 4, and the count is kFirstSortSection + 5.
    return moreSection() + 2;
}

int64_t ZUVRecommendController::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t section) {
    if (!model_) return 0;
    // The carousel and the topics are each one full-width cell that scrolls its own items, so the
    // section holds one cell or none.
    if (section == kSectionCarousel) return model_->arrayRollDatas.empty() ? 0 : 1;
    if (section == kSectionTopics) return model_->arrayThemeDatas.empty() ? 0 : 1;
    if (auto sort = sortAt(section)) return static_cast<int64_t>(sort->vinfoList.size());
    if (section == moreSection()) {
        const std::size_t more = model_->arraySortMore.size();
        // Further categories appear in one of two forms: more than kMaximumFooterChips become
        // cells here, while that number or fewer go into the footer as chips. The inset and footer
        // size methods use the same limit and must change with it.
        return more > kMaximumFooterChips ? static_cast<int64_t>(more) : 0;
    }
    // The load-failed section is always present and holds its cell only when there is nothing else
    // to show, so the section count does not depend on the outcome of a request.
    return showsLoadFailedCell() ? 1 : 0;
}

UICollectionViewCellPtr ZUVRecommendController::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath) {
    const int64_t section = indexPath.section;
    if (section == kSectionCarousel) {
        auto cell = dequeueRecommendCell<ZUVRecommendHeaderCell>(collectionView, indexPath);
        if (!cell) return cell;
        cell->setDelegate(std::weak_ptr<ZUVRecommendHeaderCellDelegate>(self()));
        // The cell is bound again each time it scrolls back into view. Setting the items only when
        // they differ keeps the carousel at its current page and leaves a duration of 0 alone
        // while a video plays.
        if (cell->viewPage()->imageInfos() != model_->arrayRollDatas) {
            cell->viewPage()->setImageInfos(model_->arrayRollDatas);
            cell->viewPage()->setDuration(kPagingInterval);
        }
        return cell;
    }
    if (section == kSectionTopics) {
        auto cell = dequeueRecommendCell<ZUVRecommendThemeCell>(collectionView, indexPath);
        if (!cell) return cell;
        cell->viewTheme->setItems(model_->arrayThemeDatas);
        // The page owns the collection, the collection its cells, and the cell this block; a
        // strong reference to the page would close that circle and none of them would be freed.
        std::weak_ptr<ZUVRecommendController> weak = self();
        cell->viewTheme->blockDidSelect = [weak](const std::shared_ptr<ZUVHomeTopicModel>& topic) {
            if (auto page = weak.lock()) page->gotoThemeRemomend(topic);
        };
        return cell;
    }
    if (sortAt(section)) return videoCard(collectionView, indexPath);
    if (section == moreSection()) {
        auto cell = dequeueRecommendCell<ZUVRecommendMoreTypeCell>(collectionView, indexPath);
        const auto index = static_cast<std::size_t>(indexPath.item());
        // A null record leaves the label as it was; a null name becomes empty text, which clears
        // the text of a reused cell.
        if (cell && index < model_->arraySortMore.size() && model_->arraySortMore[index])
            cell->labelDesc->setText(NSNull_m::replaceNull(model_->arraySortMore[index]->name, ""));
        return cell;
    }
    auto cell = dequeueRecommendCell<ZUVBaseCollectionFailedCell>(collectionView, indexPath);
    if (cell && cell->loadFailedView) {
        std::weak_ptr<ZUVRecommendController> weak = self();
        // The retry button starts the same header refresh as a pull, so there is one path for
        // loading the page.
        cell->loadFailedView->blockButtonEvent = [weak] {
            if (auto page = weak.lock()) page->beginHeaderRefresh();
        };
    }
    return cell;
}

// Fills one card of a category, either with a video or, in today's picks, with an ad. Cells are
// reused, so both branches set the ad flag, the icon's touch state and the person block; anything
// set in one branch must be undone in the other.
UICollectionViewCellPtr ZUVRecommendController::videoCard(const std::shared_ptr<UICollectionView>& collectionView,
                                                          NSIndexPath indexPath) {
    auto cell = dequeueRecommendCell<ZUVRecommendListCell>(collectionView, indexPath);
    auto sort = sortAt(indexPath.section);
    const auto index = static_cast<std::size_t>(indexPath.item());
    // A cell is returned even for an index outside the list, since the collection view needs one
    // for each path it asks about.
    if (!cell || !sort || index >= sort->vinfoList.size()) return cell;
    cell->showDescOP = true;
    // Today's picks may put a promoted item in a video's place.
    auto ad = sort->isTodayFeatured && index < sort->adInfos.size() ? sort->adInfos[index] : nullptr;
    if (ad) {
        cell->setAdInfo(ad);
        cell->setIsShowAdInfo(true);
        // An ad has no author to open, so the block left by an earlier video is removed and the
        // icon stops taking touches.
        cell->blockPersonDidClick = nullptr;
        cell->imageViewIcon->setUserInteractionEnabled(false);
        // Called each time the ad card is bound, which happens again whenever it scrolls back into
        // view.
        ad->trackShownOnce();
        return cell;
    }
    cell->setIsShowAdInfo(false);
    cell->setItem(sort->vinfoList[index]);
    cell->imageViewIcon->setUserInteractionEnabled(true);
    std::weak_ptr<ZUVRecommendController> weak = self();
    cell->blockPersonDidClick = [weak](const std::shared_ptr<ZUVViedoInfo>& video) {
        if (auto page = weak.lock()) page->clickPerson(video);
    };
    return cell;
}

std::shared_ptr<UICollectionReusableView> ZUVRecommendController::viewForSupplementaryElementOfKind(
    const std::shared_ptr<UICollectionView>& collectionView, const std::string& kind, NSIndexPath indexPath) {
    const int64_t section = indexPath.section;
    const bool header = kind == UICollectionElementKindSectionHeader;
    // The last category has no other category below it, so its footer hides the separator line.
    const bool lastSort = section == moreSection() - 1;
    if (auto sort = sortAt(section)) {
        if (header) {
            auto view = dequeueRecommendSupplementary<ZUVRecommendReusableHeaderView>(
                collectionView, kind, ZUVRecommendReusableHeaderView::kReuseIdentifier, indexPath);
            if (!view) return view;
            view->setItem(sort);
            // A reused header keeps one target per button.
            view->buttonMore->setTag(kMoreButtonTagBase + section);
            // In UIKit a null target with no action removes all targets for the event. Without
            // this, each reuse could leave an older target behind and one tap would run the
            // handler several times.
            view->buttonMore->removeTarget(nullptr, "", UIControlEventTouchUpInside);
            view->buttonMore->addTarget(shared_from_this(), "viedoMoreClick:", UIControlEventTouchUpInside);
            // Read back by attachedIndexPath as section and item. The handler uses only the
            // section, so the item is a plain 0.
            NSObject_prama::setParameter(*view->buttonChange, Value(Json::array({section, 0})));
            view->buttonChange->removeTarget(nullptr, "", UIControlEventTouchUpInside);
            view->buttonChange->addTarget(shared_from_this(), "buttonChangeMoreClick:", UIControlEventTouchUpInside);
            return view;
        }
        // The choice between ad footer and holder rests on adRollInfo, as it does in
        // referenceSizeForFooterInSection; the two must agree, or a footer gets the other one's
        // height.
        if (sort->adRollInfo) {
            auto view = dequeueRecommendSupplementary<ZUVCollectionFootAdThemeView>(
                collectionView, kind, ZUVCellIdentifier<ZUVCollectionFootAdThemeView>(), indexPath);
            if (!view) return view;
            view->setInfo(sort->adRollInfo);
            view->lineViewBottom->setHidden(lastSort);
            return view;
        }
        auto view = dequeueRecommendSupplementary<ZUVRecommendAdThemeFootHolderView>(
            collectionView, kind, ZUVCellIdentifier<ZUVRecommendAdThemeFootHolderView>(), indexPath);
        if (view) view->lineView->setHidden(lastSort);
        return view;
    }
    // From here on the section is not a category. The flow layout asks for no header or footer of
    // zero size, so in practice this serves the further categories.
    if (header)
        return collectionView->dequeueReusableSupplementaryViewOfKind(
            kind, ZUVCellIdentifier<ZUVRecommendMoreTypeHeaderView>(), indexPath);
    auto view = dequeueRecommendSupplementary<ZUVRecommendMoreTypeFooterView>(
        collectionView, kind, ZUVCellIdentifier<ZUVRecommendMoreTypeFooterView>(), indexPath);
    if (!view) return view;
    view->setItems(model_->arraySortMore);
    std::weak_ptr<ZUVRecommendController> weak = self();
    // The record comes from the chip itself, so a tap needs no index and stays right even if the
    // list has changed since.
    view->clickHomeSortEvent = [weak](const std::shared_ptr<ZUVHomeSort>& sort) {
        auto page = weak.lock();
        if (!page) return;
        if (auto owner = page->delegate.lock()) owner->recommendControllerClickMoreVideoType(sort);
    };
    return view;
}

// The order of tests matches cellForItemAtIndexPath, so each size belongs to the cell made for
// that section; what is left at the end is the load-failed cell.
std::optional<CGSize> ZUVRecommendController::sizeForItemAtIndexPath(const Collection&, const Layout&,
                                                                     NSIndexPath indexPath) {
    const double width = recommendScreenWidth();
    const int64_t section = indexPath.section;
    if (section == kSectionCarousel) return CGSizeMake(width, ZUVRecommendHeaderCell::heightAll());
    if (section == kSectionTopics) return CGSizeMake(width, ZUVRecommendThemeCell::heightCell());
    if (sortAt(section)) return CGSizeMake(ZUVRecommendListCell::widthForCell(), ZUVRecommendListCell::heightForCell());
    if (section == moreSection()) return CGSizeMake(ZUVRecommendMoreTypeCell::widthCell(), kMoreTypeCellHeight);
    return CGSizeMake(width, ZUVBaseCollectionFailedCell::heightCell());
}

std::optional<UIEdgeInsets> ZUVRecommendController::insetForSectionAtIndex(const Collection&, const Layout&,
                                                                           int64_t section) {
    if (sortAt(section)) return UIEdgeInsetsMake(0, kSpacing, 0, kSpacing);
    if (section != moreSection()) return UIEdgeInsetsZero;
    const std::size_t more = model_->arraySortMore.size();
    if (more == 0) return UIEdgeInsetsZero;
    // With cells, the bottom inset is a full cell height, as no footer follows; with chips, it is
    // one spacing between the section and its footer.
    return UIEdgeInsetsMake(0, kSpacing, more > kMaximumFooterChips ? kMoreTypeCellHeight : kSpacing, kSpacing);
}

std::optional<CGSize> ZUVRecommendController::referenceSizeForHeaderInSection(const Collection&, const Layout&,
                                                                              int64_t section) {
    const double width = recommendScreenWidth();
    if (sortAt(section)) return CGSizeMake(width, ZUVRecommendReusableHeaderView::heightHeader());
    // The title above the further categories is shown for both forms, cells and chips, and goes
    // away only when there are none.
    if (section == moreSection() && !model_->arraySortMore.empty()) return CGSizeMake(width, kMoreTypeHeaderHeight);
    return CGSizeZero;
}

std::optional<CGSize> ZUVRecommendController::referenceSizeForFooterInSection(const Collection&, const Layout&,
                                                                              int64_t section) {
    const double width = recommendScreenWidth();
    if (auto sort = sortAt(section)) {
        if (sort->adRollInfo) return CGSizeMake(width, ZUVCollectionFootAdThemeView::heightForFoot());
        return CGSizeMake(width, ZUVRecommendAdThemeFootHolderView::kHeightFoot);
    }
    if (section != moreSection()) return CGSizeZero;
    const std::size_t more = model_->arraySortMore.size();
    // The counterpart of numberOfItemsInSection: a footer exists from one further category up to
    // kMaximumFooterChips. With more the cells show them, so the zero size keeps them from
    // appearing twice.
    if (more == 0 || more > kMaximumFooterChips) return CGSizeZero;
    return CGSizeMake(width, ZUVRecommendMoreTypeFooterView::heightMoreFoot());
}
