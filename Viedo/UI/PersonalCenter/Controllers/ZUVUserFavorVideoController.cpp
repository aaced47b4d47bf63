/*
 * Shows a paged grid of videos drawn from one list, favorVideosArr_. Header and footer refreshes
 * both go through load() to the paging helper, and the reply returns to applyPage(), which lets
 * the helper update the list and then reloads the grid if told to. The data source methods read
 * the list by item index, so a change to the list has to be followed by a reload. A deletion on
 * the pushed play screen comes back through a callback and edits the same list without a new
 * request.
 */
#include "UI/PersonalCenter/Controllers/ZUVUserFavorVideoController.h"

#include "App/Router/ZUVJumpTool.h"
#include "Common/Base/TableFootView.h"
#include "Common/Base/ZUVNavigationBar.h"
#include "Common/Cells/ZUVVideoCollectionCell.h"
#include "Common/Layout/UICollectionViewEqualLayout.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UI/Follow/ZUVVideoGridItems.h"
#include "UI/Player/ZUVPlayController.h"
#include "UINavigationController.h"
#include "UIScreen.h"

namespace {

// Also subtracted from the screen height, so the grid ends at the bottom edge: a 667-point screen
// gives a grid 603 high.
constexpr double kFavorGridTop = 64;
constexpr uint32_t kFavorGridBackground = 0xE7E7E7;

}  // namespace

std::shared_ptr<ZUVUserFavorVideoController> ZUVUserFavorVideoController::sharedSelf() {
    return std::static_pointer_cast<ZUVUserFavorVideoController>(shared_from_this());
}

bool ZUVUserFavorVideoController::lookupAction(const std::string& name, ActionHandler* handler) {
    // Built once and shared by every instance. The names must match the strings handed to the
    // refresh code, "refreshHeader" in viewDidLoad() and "refreshFooter" in paging_'s initializer;
    // other names fall through to the base class.
    static const ActionTable<ZUVUserFavorVideoController> actions{
        {"refreshHeader", &ZUVUserFavorVideoController::refreshHeader},
        {"refreshFooter", &ZUVUserFavorVideoController::refreshFooter}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVUserFavorVideoController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    // Must come before the refresh setup, which dereferences collectionView_.
    configCollectionView();
    UIScrollView_ZUVRefresh::configRefreshHeaderTarget(*collectionView_, shared_from_this(), "refreshHeader");
    UIScrollView_ZUVRefresh::beginHeaderRefresh(*collectionView_);
    auto navigationBar = bar();
    addZUVNavigationBar();
    addZUVNavigationBar_Back();
    navigationBar->setTitle(kTitle);
}

void ZUVUserFavorVideoController::configCollectionView() {
    layout_ = UICollectionViewEqualLayout::create();
    layout_->spacingInteritem = kSpacing;
    layout_->spacingLine = kSpacing;
    layout_->sectionInset = UIEdgeInsetsMake(kSpacing, kSpacing, kSpacing, kSpacing);
    const CGRect screen = UIScreen::mainScreen()->bounds();
    collectionView_ = UICollectionView::create(
        CGRectMake(0, kFavorGridTop, screen.size.width, screen.size.height - kFavorGridTop), layout_);
    auto self = sharedSelf();
    // The screen owns the grid, so the grid gets only weak references back; strong ones would form
    // a cycle.
    collectionView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    collectionView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kFavorGridBackground));
    // Starts hidden so the message does not show before the first reply; after that its visibility
    // follows whether the list is empty.
    auto empty = TableFootView::create(view()->frame());
    empty->setTitle(kEmptyText);
    empty->setHidden(true);
    collectionView_->setBackgroundView(empty);
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVVideoCollectionCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVVideoCollectionCell>());
    view()->addSubview(collectionView_);
}

// --- Paging

void ZUVUserFavorVideoController::refreshHeader() { load(true); }

void ZUVUserFavorVideoController::refreshFooter() { load(false); }

void ZUVUserFavorVideoController::load(bool firstPage) {
    std::weak_ptr<ZUVUserFavorVideoController> weak = sharedSelf();
    // With no user set the request goes out with uid 0. The callback holds the screen weakly, so a
    // reply that arrives after the screen is gone does nothing.
    paging_.load(shared_from_this(), userInfo_ ? userInfo_->uid : 0, firstPage, favorVideosArr_,
                 [weak](ZUVUserListPage::Outcome outcome, Value::List records, bool first) {
                     if (auto screen = weak.lock()) screen->applyPage(outcome, std::move(records), first);
                 });
}

void ZUVUserFavorVideoController::applyPage(ZUVUserListPage::Outcome outcome, Value::List records,
                                            bool firstPage) {
    if (!collectionView_) return;
    // A false result means the list did not change, so the cells already shown stay as they are.
    if (paging_.apply(outcome, std::move(records), firstPage, favorVideosArr_, *collectionView_, shared_from_this()))
        collectionView_->reloadData();
}

void ZUVUserFavorVideoController::deleteFavorVideoByVid(int64_t vid) {
    // An id that is not in the list stops here, so the delegate is not told to cut its count for a
    // video this grid never held.
    if (!ZUVVideoGridItems::removeFirstVideo(favorVideosArr_, vid)) return;
    if (collectionView_) {
        collectionView_->reloadData();
        // No paging reply is involved here, so the empty message has to be updated by hand:
        // deleting the only video brings it up.
        ZUVUserListPage::showEmptyView(*collectionView_, favorVideosArr_.empty());
    }
    if (auto listener = collectDelegate()) listener->favorVideoVc(sharedSelf(), Json{{"favor_count", "cut"}});
}

// --- Grid

int64_t ZUVUserFavorVideoController::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    return static_cast<int64_t>(favorVideosArr_.size());
}

UICollectionViewCellPtr ZUVUserFavorVideoController::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath) {
    return ZUVVideoGridItems::cellForVideo(collectionView, indexPath,
                                           ZUVVideoGridItems::videoAt(favorVideosArr_, indexPath.item()),
                                           [](const std::shared_ptr<ZUVViedoInfo>& video) {
                                               ZUVVideoGridItems::gotoScanPerson(ZUVJumpTool::getCurrentNaviVc(),
                                                                                 video);
                                           });
}

std::optional<CGSize> ZUVUserFavorVideoController::sizeForItemAtIndexPath(const Collection&, const Layout&,
                                                                          NSIndexPath indexPath) {
    return ZUVVideoGridItems::itemSize(ZUVVideoGridItems::videoAt(favorVideosArr_, indexPath.item()), kSpacing);
}

void ZUVUserFavorVideoController::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>&,
                                                           NSIndexPath indexPath) {
    auto video = ZUVVideoGridItems::videoAt(favorVideosArr_, indexPath.item());
    auto navigation = navigationController();
    // Without a video for this index or a navigation controller to push on, the tap is ignored.
    if (!video || !navigation) return;
    auto play = ZUVPlayController::create();
    play->setInfoViedo(video);
    std::weak_ptr<ZUVUserFavorVideoController> weak = sharedSelf();
    // Weak, so the callback stored in the play screen does not keep this screen alive.
    play->DeleteVideoCompletion = [weak](int64_t vid) {
        if (auto screen = weak.lock()) screen->deleteFavorVideoByVid(vid);
    };
    navigation->pushViewController(play, true);
}
