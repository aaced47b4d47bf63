/*
 * Builds the play history page and answers its grid: a two-column list of watched videos and live
 * rooms, with an edit bar waiting below the screen. Each appearance starts a header refresh, which
 * fills dataArray_; the grid methods read cells and sizes from that array by position. A tap
 * selects in edit mode and otherwise opens the player or looks up the live room. Selection is kept
 * as positions in dataArray_, so code that removes or replaces entries has to clear or adjust it
 * and then reload the grid.
 */
#include "UI/PersonalCenter/Controllers/ZUVPlayHistoryController.h"

#include "App/Ads/ZUVLiveRoomLookup.h"
#include "App/Router/ZUVJumpTool.h"
#include "Common/Base/ZUVLoadNothingView.h"
#include "Common/Base/ZUVNavigationBar.h"
#include "Common/Helpers/NSObject+prama.h"
#include "Common/Layout/UICollectionViewEqualLayout.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/DB/ZUVLiveHistory.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Follow/ZUVVideoGridItems.h"
#include "UI/PersonalCenter/Views/ZUVPlayHistoryCollectionCell.h"
#include "UI/Player/ZUVPlayController.h"
#include "UIApplication.h"
#include "UINavigationController.h"
#include "UIScreen.h"

namespace {

constexpr double kGridTop = 64;
constexpr uint32_t kGridBackground = 0xE7E7E7;

}  // namespace

ZUVPlayHistoryController::~ZUVPlayHistoryController() = default;

// Gives callbacks a pointer of this class, from which they make weak ones. The object must already
// be owned by a shared_ptr, so this cannot be used in a constructor.
std::shared_ptr<ZUVPlayHistoryController> ZUVPlayHistoryController::sharedSelf() {
    return std::static_pointer_cast<ZUVPlayHistoryController>(shared_from_this());
}

// Maps the action names given to buttons and refresh views to methods. A name used in addTarget or
// in a refresh target must match an entry here, colon included; others go on to the base class.
bool ZUVPlayHistoryController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVPlayHistoryController> actions{
        {"refreshHeader", &ZUVPlayHistoryController::refreshHeader},
        {"refreshFooter", &ZUVPlayHistoryController::refreshFooter},
        {"editPlayHistory:", &ZUVPlayHistoryController::editPlayHistory},
        {"cleanAllHistory:", &ZUVPlayHistoryController::cleanAllHistory},
        {"deleteHistory:", &ZUVPlayHistoryController::deleteHistory},
        {"buttonAddFollowClick:", &ZUVPlayHistoryController::buttonAddFollowClick}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

// The grid is added before the edit bar, so the bar lies over it when it slides up. editButton_ is
// set last and stays empty until then, which editPlayHistory checks for.
void ZUVPlayHistoryController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    configCollectionView();
    configEditView();
    auto navigationBar = bar();
    addZUVNavigationBar();
    addZUVNavigationBar_Back();
    navigationBar->setTitle(kTitle);
    editButton_ = navigationBar->ww_addRightTitle(kEditTitle, "editPlayHistory:");
}

void ZUVPlayHistoryController::viewWillAppear(bool animated) {
    ZUVBaseViewController::viewWillAppear(animated);
    UIApplication::sharedApplication()->setStatusBarStyle(UIStatusBarStyleLightContent, false);
}

void ZUVPlayHistoryController::viewDidAppear(bool animated) {
    ZUVBaseViewController::viewDidAppear(animated);
    // Every appearance shows the history as it is now.
    if (collectionView_) UIScrollView_ZUVRefresh::beginHeaderRefresh(*collectionView_);
}

// Creates the grid below the 64-point bar and shortens it by the same amount, so it ends at the
// screen's lower edge: on a 667-point screen it is 603 high.
void ZUVPlayHistoryController::configCollectionView() {
    layout_ = UICollectionViewEqualLayout::create();
    layout_->spacingInteritem = kSpacing;
    layout_->spacingLine = kSpacing;
    layout_->sectionInset = UIEdgeInsetsMake(kSpacing, kSpacing, kSpacing, kSpacing);
    const CGRect screen = UIScreen::mainScreen()->bounds();
    collectionView_ =
        UICollectionView::create(CGRectMake(0, kGridTop, screen.size.width, screen.size.height - kGridTop), layout_);
    auto self = sharedSelf();
    // The grid gets weak pointers to the page. The page owns the grid, so strong ones would keep
    // both alive for good.
    collectionView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    collectionView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kGridBackground));
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVPlayHistoryCollectionCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVPlayHistoryCollectionCell>());
    view()->addSubview(collectionView_);

    // The empty view is a subview of the grid, so its frame starts at 0,0 in the grid's own
    // coordinates and not below the bar.
    loadNothingView_ = ZUVLoadNothingView::create(CGRectMake(0, 0, collectionView_->frame().size.width,
                                                             collectionView_->frame().size.height));
    loadNothingView_->labelDesc->setText(kEmptyText);
    // Hidden until a load has answered; otherwise the page would claim an empty history before
    // reading it.
    loadNothingView_->setHidden(true);
    collectionView_->addSubview(loadNothingView_);
    UIScrollView_ZUVRefresh::configRefreshHeaderTarget(*collectionView_, self, "refreshHeader");
}

// Puts the bar just outside the lower screen edge, where editPlayHistory picks it up and slides it
// in.
void ZUVPlayHistoryController::configEditView() {
    const CGRect screen = UIScreen::mainScreen()->bounds();
    editView_ = UIView::create(CGRectMake(0, screen.size.height, screen.size.width, kEditBarHeight));
    editView_->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(editView_);
    auto self = shared_from_this();
    const double buttonWidth = 100;

    selectAllBtn_ = UIButton::buttonWithType(UIButtonTypeCustom);
    selectAllBtn_->setFrame(CGRectMake(10, 0, buttonWidth, kEditBarHeight));
    selectAllBtn_->titleLabel()->setFont(MakeSystemFont(15));
    selectAllBtn_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    selectAllBtn_->setTitle(std::string(kClearAllTitle), UIControlStateNormal);
    selectAllBtn_->setTitleColor(UIColor_Extend::colorWithRGBHex(0x333333), UIControlStateNormal);
    selectAllBtn_->addTarget(self, "cleanAllHistory:", UIControlEventTouchUpInside);
    editView_->addSubview(selectAllBtn_);

    deleteBtn_ = UIButton::buttonWithType(UIButtonTypeCustom);
    // Mirrors the left button's 10-point margin: on a 375-point screen the button starts at 265
    // and ends at 365.
    deleteBtn_->setFrame(CGRectMake(screen.size.width - 10 - buttonWidth, 0, buttonWidth, kEditBarHeight));
    deleteBtn_->titleLabel()->setFont(MakeSystemFont(15));
    deleteBtn_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentRight);
    deleteBtn_->setTitle(std::string(kDeleteTitle), UIControlStateNormal);
    deleteBtn_->setTitleColor(UIColor_Extend::colorWithRGBHex(0xE6453C), UIControlStateNormal);
    deleteBtn_->addTarget(self, "deleteHistory:", UIControlEventTouchUpInside);
    deleteBtn_->setEnabled(false);
    editView_->addSubview(deleteBtn_);
}

// Follows dataArray_ alone, so it has to be called after the array has changed, not before.
void ZUVPlayHistoryController::showEmptyViewIfNeeded() {
    if (loadNothingView_) loadNothingView_->setHidden(!dataArray_.empty());
}

// Clears both records of the selection: the page's own set and the grid's. UIKit does not call
// didDeselectItemAtIndexPath for a deselection made from code, so clearing one would leave the
// other behind.
void ZUVPlayHistoryController::clearSelection() {
    selectedIndexSet_.clear();
    if (!collectionView_) return;
    for (const auto& path : collectionView_->indexPathsForSelectedItems())
        collectionView_->deselectItemAtIndexPath(path, false);
}

// --- Grid

int64_t ZUVPlayHistoryController::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    return static_cast<int64_t>(dataArray_.size());
}

// Fills a cell that may have shown another entry before, so the entry, edit state and follow
// button's index path are set again each time.
UICollectionViewCellPtr ZUVPlayHistoryController::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUVPlayHistoryCollectionCell>(
        collectionView->dequeueReusableCellWithReuseIdentifier(
            ZUVBaseCollectionCell::cellBaseIdentifier<ZUVPlayHistoryCollectionCell>(), indexPath));
    if (!cell) return nullptr;
    const auto item = static_cast<std::size_t>(indexPath.item());
    if (item < dataArray_.size()) cell->setInfoHistory(dataArray_[item]);
    // The cell keeps this callback and the grid keeps the cell, so a strong pointer to the page
    // would close an ownership circle.
    std::weak_ptr<ZUVPlayHistoryController> weak = sharedSelf();
    cell->blockPersonDidClick = [weak](const std::shared_ptr<ZUVViedoInfo>& video) {
        if (auto page = weak.lock()) page->clickPerson(video);
    };
    cell->updateLiveTopStatusWithEdit(isAllowEdit_);
    // The button carries its position with it; buttonAddFollowClick receives only the sender and
    // reads the path back from there.
    NSObject_prama::setIndexPathParameter(*cell->buttonFollow(), indexPath);
    cell->buttonFollow()->addTarget(shared_from_this(), "buttonAddFollowClick:", UIControlEventTouchUpInside);
    return cell;
}

std::optional<CGSize> ZUVPlayHistoryController::sizeForItemAtIndexPath(const Collection&, const Layout&,
                                                                       NSIndexPath indexPath) {
    const auto item = static_cast<std::size_t>(indexPath.item());
    // No size is given for a position past the end. A negative item would become a huge unsigned
    // number and fail the same check.
    if (item >= dataArray_.size()) return std::nullopt;
    // Two columns leave three gaps: left edge, middle and right edge. If kSpacing were 5, a
    // 375-point screen would give (375 - 15) / 2 = 180 for each cell.
    const double width = (UIScreen::mainScreen()->bounds().size.width - 3 * kSpacing) / 2;
    return CGSizeMake(width, ZUVPlayHistoryCollectionCell::heightCellForItem(dataArray_[item]));
}

// In edit mode a tap only records the position. Otherwise the entry's type decides: a video opens
// without login, while a live room needs a signed-in user.
void ZUVPlayHistoryController::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                        NSIndexPath indexPath) {
    const auto item = static_cast<std::size_t>(indexPath.item());
    if (item >= dataArray_.size()) return;
    if (isAllowEdit_) {
        selectedIndexSet_.insert(indexPath.item());
        return;
    }
    // Outside edit mode a tap only opens: nothing stays selected.
    collectionView->deselectItemAtIndexPath(indexPath, false);
    const auto& entry = dataArray_[item];
    if (entry->type != ZUVLiveHistoryTypeLive) {
        auto navigation = navigationController();
        // An entry without video details cannot be played, so the tap ends here.
        if (!navigation || !entry->infoVideo) return;
        auto play = ZUVPlayController::create();
        play->setInfoViedo(entry->infoVideo);
        std::weak_ptr<ZUVPlayHistoryController> weak = sharedSelf();
        // If a video is deleted in the player, its entry is taken out of this grid by id, since
        // positions may have changed by then.
        play->DeleteVideoCompletion = [weak](int64_t vid) {
            if (auto page = weak.lock()) page->deleteFavorVideoByVid(vid);
        };
        navigation->pushViewController(play, true);
        return;
    }
    if (!ZUVLoginToken::getLoginState()) {
        ZUVLoginRegisterView::show();
        return;
    }
    openLiveRoom(indexPath);
}

void ZUVPlayHistoryController::didDeselectItemAtIndexPath(const std::shared_ptr<UICollectionView>&,
                                                          NSIndexPath indexPath) {
    // Outside edit mode the set is left alone, as taps there do not add to it.
    if (isAllowEdit_) selectedIndexSet_.erase(indexPath.item());
}

// Expects a position that didSelectItemAtIndexPath has already checked; dataArray_ is read here
// without a range test.
void ZUVPlayHistoryController::openLiveRoom(NSIndexPath indexPath) {
    const auto& entry = dataArray_[static_cast<std::size_t>(indexPath.item())];
    // The route is the source name, a colon and a running number: the first entry gets
    // kLiveRouteFirstNumber and the third gets that number plus 2.
    const std::string route =
        std::string(kLiveRouteSource) + ":" + std::to_string(indexPath.item() + kLiveRouteFirstNumber);
    std::weak_ptr<ZUVPlayHistoryController> weak = sharedSelf();
    ZUVLiveRoomLookup::lookUp(
        std::to_string(entry->vid),
        [weak]() -> std::shared_ptr<UINavigationController> {
            auto page = weak.lock();
            return page ? page->navigationController() : nullptr;
        },
        route);
}

// Checks the login first, then goes from the button to its index path and from there to the cell,
// which makes the follow change itself.
void ZUVPlayHistoryController::buttonAddFollowClick(const NSObjectPtr& sender) {
    if (!ZUVLoginToken::getLoginState()) {
        ZUVLoginRegisterView::show();
        return;
    }
    auto indexPath = NSObject_prama::indexPathParameter(sender);
    if (!indexPath || !collectionView_) return;
    auto cell = std::dynamic_pointer_cast<ZUVPlayHistoryCollectionCell>(collectionView_->cellForItemAtIndexPath(*indexPath));
    // UIKit returns a cell only while it is on screen, so a position that has scrolled away ends
    // the action here.
    if (!cell) return;
    std::weak_ptr<UICollectionView> weakGrid = collectionView_;
    const NSIndexPath path = *indexPath;
    // The cell is looked up again when the change reports back, because the earlier one may have
    // been reused for another entry or scrolled off. Only the cell then shown at that path is
    // refreshed.
    cell->changeFollowStatus([weakGrid, path]() {
        auto grid = weakGrid.lock();
        if (!grid) return;
        if (auto shown = std::dynamic_pointer_cast<ZUVPlayHistoryCollectionCell>(grid->cellForItemAtIndexPath(path)))
            shown->resetStatusShowForFollow();
    });
}

void ZUVPlayHistoryController::clickPerson(const std::shared_ptr<ZUVViedoInfo>& video) {
    // Uses the navigation controller that ZUVJumpTool reports as current, not the page's own.
    ZUVVideoGridItems::gotoScanPerson(ZUVJumpTool::getCurrentNaviVc(), video);
}

// Removes the first video entry with this id. Live entries are passed over even when their number
// is equal, because their vid is used as a live room id.
void ZUVPlayHistoryController::deleteFavorVideoByVid(int64_t vid) {
    for (auto it = dataArray_.begin(); it != dataArray_.end(); ++it) {
        if ((*it)->type == ZUVLiveHistoryTypeLive || (*it)->vid != vid) continue;
        dataArray_.erase(it);
        // The erase moves later entries down by one, so selected positions would point at the
        // wrong ones. Returning right after this also matters: the erase has made the iterator
        // invalid.
        clearSelection();
        if (collectionView_) collectionView_->reloadData();
        showEmptyViewIfNeeded();
        return;
    }
}
