/*
 * Turns a tab configuration array into a segment strip, a paged scroll view and one page
 * controller per usable entry, then relays user actions. Set-up runs in a fixed order: the
 * segment's height positions the pager, the pager must exist before the reward row goes above it,
 * and pages are added to the pager last. The target given at creation becomes the delegate of the
 * segment and of the known pages, while load-more, reward taps and drags go to the separate
 * delegate member. Both are held weakly, so a vanished owner simply gets no calls.
 */
#include "UI/Follow/ZUVQnTabView.h"

#include <cmath>

#include "ClassRegistry.h"
#include "Common/Base/TableFootView.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "Common/Cells/ZUVVideoCollectionCell.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "UI/Feed/ZUVFollowViedoCell.h"
#include "UI/Follow/ZUVFavorCollectionViewController.h"
#include "UI/Follow/ZUVNestedScroll.h"
#include "UI/Follow/ZUVUserVideoViewController.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"

namespace {

double tabScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

// Asked afresh on each call. The row itself is placed only during set-up, so a later change of the
// switch affects the drag callbacks but neither adds nor removes the row.
bool rewardRowShown() { return !ZUVDataManager::sharedDataManager()->hideDuobaoBtn(); }

// An entry that is no object, a missing key and a value that is no string all give an empty
// string, so one malformed entry cannot stop the others from being built.
std::string entryText(const Json& entry, const char* key) {
    const Json value = entry.is_object() ? entry.value(key, Json()) : Json();
    return value.is_string() ? value.get<std::string>() : std::string();
}

// Starts hidden, so the text stays out of sight until something unhides the list's background
// view.
std::shared_ptr<TableFootView> emptyListView(const std::string& title) {
    auto view = TableFootView::create();
    view->setTitle(title);
    view->setHidden(true);
    return view;
}

}  // namespace

std::shared_ptr<ZUVQnTabView> ZUVQnTabView::create(const Json& tabConfigArray, const NSObjectPtr& target) {
    return createObject<ZUVQnTabView>(
        [&](ZUVQnTabView& view) { return view.initWithTabConfigArray(tabConfigArray, target); });
}

bool ZUVQnTabView::lookupAction(const std::string& name, ActionHandler* handler) {
    // The load-more footers and the tap recognizer name their handlers by string, so these keys
    // must match the names passed to them below. Other names fall through to UIView.
    static const ActionTable<ZUVQnTabView> actions{{"loadMoreData", &ZUVQnTabView::loadMoreData},
                                                   {"tapRewardRow", &ZUVQnTabView::tapRewardRow}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

bool ZUVQnTabView::initWithTabConfigArray(const Json& tabConfigArray, const NSObjectPtr& target) {
    const CGRect screen = UIScreen::mainScreen()->bounds();
    if (!UIView::initWithFrame(CGRectMake(0, 0, screen.size.width, screen.size.height - kBarHeight))) return false;
    // Must be set before buildSegment and addPage, which both lock it to find their delegates.
    target_ = target;
    // Anything but an array counts as no tabs: the segment gets empty lists and the pager a
    // content width of 0.
    const Json entries = tabConfigArray.is_array() ? tabConfigArray : Json::array();
    std::vector<std::string> titles, icons;
    for (const Json& entry : entries) {
        // Pushed even when empty, so that titles and icons keep the same index as their entry.
        titles.push_back(entryText(entry, "title"));
        icons.push_back(entryText(entry, "icon"));
    }
    buildSegment(titles, icons);
    buildPager(entries.size());
    if (rewardRowShown()) {
        auto row = rewardWinView();
        row->setFrame(CGRectMake(0, segmentView_->frame().size.height, screen.size.width, RewardWinView::kHeight));
        // The row covers the top RewardWinView::kHeight points of the pager instead of pushing it
        // down; the pager's frame is the same with or without the row.
        insertSubviewAboveSubview(row, tabContentView_);
    }
    for (const Json& entry : entries) addPage(entry);
    return true;
}

void ZUVQnTabView::buildSegment(const std::vector<std::string>& titles, const std::vector<std::string>& icons) {
    segmentView_ = ZUVSegment::segmentWithFrame(CGRectMake(0, 0, tabScreenWidth(), kSegmentHeight), 0);
    segmentView_->setButtonDownLineHidden(false);
    segmentView_->setCanExchange(true);
    segmentView_->setItems(icons);
    // The cast gives null when the target is gone or does not implement ZUVSegmentDelegate; the
    // segment then has no delegate.
    segmentView_->setDelegate(std::dynamic_pointer_cast<ZUVSegmentDelegate>(target_.lock()));
    segmentView_->setBtnDataSource(titles);
    if (segmentView_->bottomLine) segmentView_->bottomLine->setHidden(false);
    addSubview(segmentView_);
}

void ZUVQnTabView::buildPager(std::size_t pageCount) {
    const double width = tabScreenWidth();
    const double top = segmentView_->frame().size.height;
    const double height = frame().size.height - top;
    tabContentView_ = UIScrollView::create(CGRectMake(0, top, width, height));
    // One screen width per configured entry, even one whose page cannot be made: 3 entries on a
    // 375-point screen give 1125.
    tabContentView_->setContentSize(CGSizeMake(width * static_cast<double>(pageCount), height));
    tabContentView_->setPagingEnabled(true);
    tabContentView_->bounces = false;
    tabContentView_->showsHorizontalScrollIndicator = false;
    // The delegate is weak because this view owns the pager; a strong pointer back would keep both
    // alive. shared_from_this also needs the view to be owned by a shared_ptr already, so this
    // cannot run from a constructor.
    tabContentView_->setDelegate(std::weak_ptr<UIScrollViewDelegate>(
        std::static_pointer_cast<ZUVQnTabView>(shared_from_this())));
    addSubview(tabContentView_);
}

const std::shared_ptr<RewardWinView>& ZUVQnTabView::rewardWinView() {
    if (!rewardWinView_) {
        rewardWinView_ = RewardWinView::create();
        rewardWinView_->addGestureRecognizer(UITapGestureRecognizer::create(shared_from_this(), "tapRewardRow"));
    }
    return rewardWinView_;
}

// Creates the row if needed, even while the switch hides it; the text is then kept in a row that
// has no superview.
void ZUVQnTabView::setAttrStr(const NSAttributedStringPtr& text) { rewardWinView()->leftLabel->setAttributedText(text); }

void ZUVQnTabView::addPage(const Json& entry) {
    const std::string className = entryText(entry, "view");
    auto page = ClassRegistry::createAs<UIViewController>(className);
    // An unknown class name leaves its tab without a page, and pages_ is not padded. If the second
    // of three entries fails, the third entry's page sits at pages_[1], so a tab index is not
    // always an index into pages_.
    if (!page) return;
    pages_.push_back(page);
    auto self = shared_from_this();
    if (auto table = std::dynamic_pointer_cast<ZUVTableItemBaseViewController>(page)) {
        // The scope has to be set first, because renderUIWithInfo registers the page's "goTop"
        // observer with the scope it finds at that moment.
        table->notificationScope = self;
        table->renderUIWithInfo(entry);
    } else if (auto grid = std::dynamic_pointer_cast<ZUVCollectItemBaseViewController>(page)) {
        grid->notificationScope = self;
        grid->renderUIWithInfo(entry);
    } else {
        // Pages of other kinds have no renderUIWithInfo to place them, so their frame is set here:
        // position 2 on a 375-point screen gives x = 750. A missing or non-numeric position means
        // 0.
        const Json position = entry.is_object() ? entry.value("position", Json()) : Json();
        const double index = position.is_number() ? position.get<double>() : 0;
        CGRect frame = tabContentView_->bounds();
        frame.origin = CGPointMake(index * tabScreenWidth(), 0);
        page->view()->setFrame(frame);
    }
    const Json flag = entry.is_object() ? entry.value("viewFlag", Json()) : Json();
    // Accepts true or a non-zero number. A missing flag means a table, but the cast below still
    // skips pages that are not one.
    const bool notTable = flag.is_boolean() ? flag.get<bool>() : (flag.is_number() && flag.get<double>() != 0);
    if (!notTable)
        if (auto table = std::dynamic_pointer_cast<ZUVTableItemBaseViewController>(page)) {
            table->tableView()->setTableFooterView(UIView::create(CGRectZero));
            table->tableView()->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
        }
    tabContentView_->addSubview(page->view());
    setViewsobject(page, className);
    // Has to follow setViewsobject, which fills userVideoViewVc_; that stays null if the page is
    // not of the expected type.
    if (!notTable && className == kVideoPageClass && userVideoViewVc_)
        userVideoViewVc_->configAutoPlayTableView(userVideoViewVc_->tableView());
}

// Wires the two known page classes and leaves others alone. It needs the page's list view, so it
// runs after the page has been rendered.
void ZUVQnTabView::setViewsobject(const UIViewControllerPtr& page, const std::string& className) {
    auto target = target_.lock();
    auto self = shared_from_this();
    if (className == kVideoPageClass) {
        userVideoViewVc_ = std::dynamic_pointer_cast<ZUVUserVideoViewController>(page);
        if (!userVideoViewVc_) return;
        userVideoViewVc_->delegate = std::dynamic_pointer_cast<ZUVTableItemBaseViewControllerDelegate>(target);
        auto table = userVideoViewVc_->tableView();
        table->setBackgroundView(emptyListView(kEmptyVideosText));
        table->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kPageBackground));
        table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
        table->registerClassForCellReuseIdentifier<ZUVFollowViedoCell>(ZUVBaseCell::cellBaseIdentifier<ZUVFollowViedoCell>());
        // The table base class aims its footer at the page's own pullLoadMore; this later call
        // names this view's loadMoreData instead, which passes the request to the delegate.
        UIScrollView_ZUVRefresh::configRefreshNormalFootTarget(*table, self, "loadMoreData");
    } else if (className == kFavorPageClass) {
        userFavorViewVc_ = std::dynamic_pointer_cast<ZUVFavorCollectionViewController>(page);
        if (!userFavorViewVc_) return;
        userFavorViewVc_->collectDelegate = std::dynamic_pointer_cast<ZUVCollectItemBaseViewControllerDelegate>(target);
        auto grid = userFavorViewVc_->collectionView();
        grid->setBackgroundView(emptyListView(kEmptyFavoursText));
        grid->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kPageBackground));
        grid->registerClassForCellWithReuseIdentifier<ZUVVideoCollectionCell>(
            ZUVBaseCollectionCell::cellBaseIdentifier<ZUVVideoCollectionCell>());
        UIScrollView_ZUVRefresh::configRefreshNormalFootTarget(*grid, self, "loadMoreData");
    }
}

void ZUVQnTabView::loadMoreData() {
    if (auto listener = delegate.lock()) listener->loadMoreDataByTabView(*this);
}

void ZUVQnTabView::tapRewardRow() {
    if (auto listener = delegate.lock()) listener->clickedGotoDuobaoHome();
}

// State 0 marks the start of a horizontal drag and 1 its end. The view posts itself as the sender,
// so observers that filter by sender can tell one tab view from another.
void ZUVQnTabView::postSliping(int state) {
    NSNotificationCenter::defaultCenter()->postNotificationName(
        ZUVNestedScroll::kHorizonSlipingNotification, shared_from_this(),
        {{ZUVNestedScroll::kSlippingStateKey, Value(Json(state))}});
}

void ZUVQnTabView::scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>& scrollView) {
    if (scrollView != tabContentView_) return;
    // Sent whether or not the reward row is shown; only the delegate call below depends on the
    // switch.
    postSliping(0);
    if (!rewardRowShown()) return;
    if (auto listener = delegate.lock()) listener->tabViewScrollHorizen(scrollView);
}

void ZUVQnTabView::scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) {
    if (scrollView != tabContentView_) return;
    const double width = tabScreenWidth();
    // Truncation picks the page at the left edge: offset 750 at width 375 selects 2, while 740
    // would select 1. The guard avoids dividing by zero.
    if (width > 0) segmentView_->setSelectIndex(static_cast<int64_t>(std::trunc(scrollView->contentOffset().x / width)));
    postSliping(1);
    if (!rewardRowShown()) return;
    if (auto listener = delegate.lock()) listener->tabViewScrollHorizen_End(scrollView);
}
