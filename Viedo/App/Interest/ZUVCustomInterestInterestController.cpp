/*
 * Loads the video categories and shows them as a three-column grid whose entries can be ticked, or
 * a full-page failure row in their place. Loading runs through the pull-to-refresh header: its
 * action sends the request, the reply fills arrayItems, and getDataEnd settles the header and
 * reloads the collection. The data source and layout methods then read that same list. Ticks live
 * in the category records, so cells can be reused freely.
 */
#include "App/Interest/ZUVCustomInterestInterestController.h"

#include "App/Interest/ZUVCustomInterestCell.h"
#include "App/Interest/ZUVCustomInterestFailedCell.h"
#include "App/Interest/ZUVCustomVtTypes.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "UICollectionViewFlowLayout.h"
#include "UIColor.h"
#include "UIScreen.h"

namespace {

constexpr int64_t kCategorySection = 0;
constexpr int64_t kFailedSection = 1;
// The two insets are scaled to the screen before use, whereas the line spacing below them is used
// in points as it stands.
constexpr double kCategorySectionSideInset = 35;   // design width
constexpr double kCategorySectionTopInset = 20;    // design height
constexpr double kCategoryLineSpacing = 17;
constexpr int kCategoriesPerRow = 3;

double interestPageWidth() { return UIScreen::mainScreen()->bounds().size.width; }

}  // namespace

bool ZUVCustomInterestInterestController::lookupAction(const std::string& name, ActionHandler* handler) {
    // The key must equal the action name given to the refresh header in viewDidLoad, since the
    // header's target is found by this string.
    static const ActionTable<ZUVCustomInterestInterestController> actions{
        {"refreshHeader", &ZUVCustomInterestInterestController::refreshHeader},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVCustomInterestInterestController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    auto self = std::static_pointer_cast<ZUVCustomInterestInterestController>(shared_from_this());
    auto layout = UICollectionViewFlowLayout::create();
    layout->setScrollDirection(UICollectionViewScrollDirectionVertical);
    collectionView = UICollectionView::create(
        CGRectMake(0, 0, interestPageWidth(), ZUVCustomInterestFailedCell::heightCell()), layout);
    collectionView->setBackgroundColor(UIColor::clearColor());
    collectionView->showsVerticalScrollIndicator = false;
    collectionView->registerClassForCellWithReuseIdentifier<ZUVCustomInterestCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVCustomInterestCell>());
    collectionView->registerClassForCellWithReuseIdentifier<ZUVCustomInterestFailedCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVCustomInterestFailedCell>());
    // The collection gets weak references to the page, which itself owns the collection; strong
    // ones would keep both alive for good.
    collectionView->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    view()->addSubview(collectionView);
    UIScrollView_ZUVRefresh::configRefreshHeaderTarget(*collectionView, self, "refreshHeader");
}

void ZUVCustomInterestInterestController::configBeginToLoadData() {
    // The collection is created in viewDidLoad, so the view has to be loaded before the collection
    // is dereferenced below. This lets the owner start loading before the page has been shown.
    loadViewIfNeeded();
    UIScrollView_ZUVRefresh::beginHeaderRefresh(*collectionView);
}

void ZUVCustomInterestInterestController::refreshHeader() {
    Json parameters = Json::object();
    auto myself = ZUVPersonInfo::getMyself();
    // Without a current user the request goes out with uid 0.
    parameters["myuid"] = myself ? myself->uid : 0;
    AddLoginToken(parameters);
    // The reply may arrive after the page is gone; holding it weakly lets the page be released
    // meanwhile, and the reply is then dropped.
    std::weak_ptr<ZUVCustomInterestInterestController> weak =
        std::static_pointer_cast<ZUVCustomInterestInterestController>(shared_from_this());
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kVideoTypesKey, parameters,
        [weak](bool exchanged, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self) return;
            // Set for a failed reply too, and ahead of the reload in getDataEnd, so the collection
            // is rebuilt with the load already marked as done.
            self->hasLoadinfo = true;
            // A failed exchange, a missing result or an unsuccessful one leaves arrayItems as it
            // was; getDataEnd runs in each case, so the header does not keep spinning.
            if (exchanged && result && result->success) self->getDataSuccess(*result);
            self->getDataEnd();
        });
}

void ZUVCustomInterestInterestController::getDataSuccess(const ZUVResult& result) {
    // A successful reply whose data is not an array clears the list. An empty array instead stores
    // an empty list; both give zero category rows.
    if (!result.dataOriginal().is_array()) {
        arrayItems.reset();
        return;
    }
    std::vector<std::shared_ptr<ZUVCustomVtTypes>> items;
    // Elements that yield no record are skipped, so the list can be shorter than the reply and
    // holds no null entries. The rows below rely on that when they dereference a category.
    for (const Json& element : result.dataOriginal())
        if (auto item = ZUVCustomVtTypes::recordFromDictionary(element)) items.push_back(item);
    arrayItems = std::move(items);
}

void ZUVCustomInterestInterestController::getDataEnd() {
    // Once categories are shown, later requests (another gender choice)
    // must not replace them and lose the ticks.
    if (hasItems())
        UIScrollView_ZUVRefresh::removeHeaderRefresh(*collectionView);
    else
        UIScrollView_ZUVRefresh::stopRefreshHeader(*collectionView);
    collectionView->reloadData();
}

// --- Collection

int64_t ZUVCustomInterestInterestController::numberOfSectionsInCollectionView(const std::shared_ptr<UICollectionView>&) {
    // Both sections are present at all times; their item counts decide whether categories or the
    // failure row appear, so no section has to be inserted or removed.
    return 2;
}

int64_t ZUVCustomInterestInterestController::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&,
                                                                     int64_t section) {
    if (section == kCategorySection) return arrayItems ? static_cast<int64_t>(arrayItems->size()) : 0;
    return showsFailedRow() ? 1 : 0;
}

UICollectionViewCellPtr ZUVCustomInterestInterestController::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collection, NSIndexPath indexPath) {
    if (indexPath.section == kFailedSection) {
        auto cell = std::dynamic_pointer_cast<ZUVCustomInterestFailedCell>(collection->dequeueReusableCellWithReuseIdentifier(
            ZUVBaseCollectionCell::cellBaseIdentifier<ZUVCustomInterestFailedCell>(), indexPath));
        if (cell) {
            // The page owns the collection, which holds the cell and its block; a strong capture
            // here would close that circle. The block is set again whenever the cell is dequeued.
            std::weak_ptr<ZUVCustomInterestInterestController> weak =
                std::static_pointer_cast<ZUVCustomInterestInterestController>(shared_from_this());
            // Retrying starts the refresh header instead of calling the request directly, so it
            // takes the same path as the first load.
            cell->loadFailedView->blockButtonEvent = [weak] {
                if (auto self = weak.lock()) UIScrollView_ZUVRefresh::beginHeaderRefresh(*self->collectionView);
            };
        }
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ZUVCustomInterestCell>(collection->dequeueReusableCellWithReuseIdentifier(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVCustomInterestCell>(), indexPath));
    auto item = indexPath.item();
    // The index is checked against the current list before use; a cell outside it is returned
    // without new info.
    if (cell && arrayItems && item >= 0 && item < static_cast<int64_t>(arrayItems->size()))
        cell->setInfo((*arrayItems)[static_cast<size_t>(item)]);
    return cell;
}

void ZUVCustomInterestInterestController::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collection,
                                                                   NSIndexPath indexPath) {
    // Taps on the failure row are ignored here; its retry button handles loading.
    if (indexPath.section != kCategorySection || !arrayItems) return;
    auto item = indexPath.item();
    if (item < 0 || item >= static_cast<int64_t>(arrayItems->size())) return;
    auto& category = (*arrayItems)[static_cast<size_t>(item)];
    // Flips the flag in the shared record, so a second tap takes the tick back. The reload then
    // passes the record to its cell again through setInfo.
    category->selected = !category->selected;
    collection->reloadData();
}

std::optional<CGSize> ZUVCustomInterestInterestController::sizeForItemAtIndexPath(const Collection&, const Layout&,
                                                                                 NSIndexPath indexPath) {
    if (indexPath.section == kFailedSection)
        return CGSizeMake(interestPageWidth(), ZUVCustomInterestFailedCell::heightCell());
    // The scaled icon diameter sets the width, and the unscaled name height is added below it.
    double width = ZUVCommonDefine::changeWidth(ZUVCustomInterestCell::kIconDiameter);
    return CGSizeMake(width, width + ZUVCustomInterestCell::kNameHeight);
}

std::optional<UIEdgeInsets> ZUVCustomInterestInterestController::insetForSectionAtIndex(const Collection&, const Layout&,
                                                                                       int64_t section) {
    // A flow layout applies insets even to an empty section. Zero insets while there are no
    // categories keep the failure row, which is as tall as the collection, from being pushed down.
    if (section != kCategorySection || !hasItems()) return UIEdgeInsetsZero;
    double side = ZUVCommonDefine::changeWidth(kCategorySectionSideInset);
    double topBottom = ZUVCommonDefine::changeHeight(kCategorySectionTopInset);
    return UIEdgeInsetsMake(topBottom, side, topBottom, side);
}

std::optional<double> ZUVCustomInterestInterestController::minimumLineSpacingForSectionAtIndex(const Collection&,
                                                                                             const Layout&,
                                                                                             int64_t section) {
    return section == kCategorySection ? kCategoryLineSpacing : 0.0;
}

std::optional<double> ZUVCustomInterestInterestController::minimumInteritemSpacingForSectionAtIndex(const Collection&,
                                                                                                  const Layout&,
                                                                                                  int64_t section) {
    // Shares the width left beside the insets and three icons between the two gaps of a row. On a
    // 375 point screen, with insets scaled to 35 and icons to 70, that is (375 - 70 - 210) / 2 =
    // 47.5. The insets must match those of insetForSectionAtIndex, or three icons no longer fill
    // the row exactly.
    if (section != kCategorySection) return 0.0;
    double items = kCategoriesPerRow * ZUVCommonDefine::changeWidth(ZUVCustomInterestCell::kIconDiameter);
    return (interestPageWidth() - 2 * ZUVCommonDefine::changeWidth(kCategorySectionSideInset) - items) /
           (kCategoriesPerRow - 1);
}
