/*
 * Shows the anchors a user follows in a table that loads page by page. The header and footer
 * actions call getDataRequestFirstPage, whose reply passes through getDataRequestEndResult to a
 * background queue for ordering and back to the main queue, where installList stores it in
 * arrayInfos_. listGeneration_ guards this path: it rises when a first page is requested and when
 * the list is replaced or reordered, and results carrying an older number are dropped. Tapping a
 * row looks up the anchor's room, which may also move the anchor within the list.
 */
#include "UI/Live/ZUVLiveFollowController.h"

#include "App/Ads/ZUVLiveRoomLookup.h"
#include "Common/Helpers/NSObject+prama.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DispatchQueue.h"
#include "Log.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Live/Model/ZUVLiveFollowOrder.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"
#include "UI/Live/Rows/ZUVLiveFollowCell.h"
#include "UIApplication.h"
#include "UIColor.h"
#include "UINavigationController.h"
#include "UIScreen.h"

namespace Refresh = UIScrollView_ZUVRefresh;

namespace {

constexpr const char* kMalformedReply = "请求错误";

// The anchors of a follow-list reply; none when its data is no list.
std::optional<ZUVLiveFollowController::Anchors> anchorsOf(const ZUVResult& result) {
    // No value means a malformed reply, whereas an empty vector is a valid page without anchors;
    // the caller treats the first as a failure and installs the second.
    if (!result.data.isList()) return std::nullopt;
    ZUVLiveFollowController::Anchors anchors;
    for (const auto& element : result.data.list())
        if (auto anchor = std::dynamic_pointer_cast<ZUVLiveFollowsInfo>(element.object())) anchors.push_back(anchor);
    return anchors;
}

}  // namespace

bool ZUVLiveFollowController::lookupAction(const std::string& name, ActionHandler* handler) {
    // Targets are registered by name, so these strings must match the ones passed to the refresh
    // helpers and to addTarget exactly. Names not listed go to the base class.
    static const ActionTable<ZUVLiveFollowController> actions{
        {"refreshHeader", &ZUVLiveFollowController::refreshHeader},
        {"refreshFooter", &ZUVLiveFollowController::refreshFooter},
        {"buttonAddFollowClick:", &ZUVLiveFollowController::buttonAddFollowClick}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

std::shared_ptr<ZUVLiveFollowController> ZUVLiveFollowController::sharedSelf() {
    return std::static_pointer_cast<ZUVLiveFollowController>(shared_from_this());
}

std::string ZUVLiveFollowController::rowPosition(int64_t row) {
    return std::string(kPageCode) + ":" + std::to_string(row + kRowCodeBase);
}

void ZUVLiveFollowController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    tableView_ = UITableView::create(view()->bounds(), UITableViewStylePlain);
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tableView_->setBackgroundColor(UIColor::whiteColor());
    auto self = sharedSelf();
    tableView_->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
    view()->addSubview(tableView_);
    // No request starts here: viewDidAppear finds the list empty and begins the first refresh.
    Refresh::configRefreshHeaderTarget(*tableView_, self, "refreshHeader");
}

void ZUVLiveFollowController::viewWillAppear(bool animated) {
    ZUVBaseViewController::viewWillAppear(animated);
    UIApplication::sharedApplication()->setStatusBarStyle(UIStatusBarStyleLightContent, false);
}

void ZUVLiveFollowController::viewDidAppear(bool animated) {
    ZUVBaseViewController::viewDidAppear(animated);
    // Back from a room, whose follow button may have changed the list.
    if (arrayInfos_.empty() || roomEntered_) Refresh::beginHeaderRefresh(*tableView_);
    // Cleared after use, so that coming back later from a page other than a room does not reload a
    // list that has rows.
    roomEntered_ = false;
}

void ZUVLiveFollowController::didMoveToParentViewController(const std::shared_ptr<UIViewController>& parent) {
    ZUVBaseViewController::didMoveToParentViewController(parent);
    // Gone from the navigation: the opener hears nothing more.
    if (!parent) blockRequestList = nullptr;
}

void ZUVLiveFollowController::refreshHeader() {
    // An earlier list may have left the footer in its no-data state, which a fresh first page must
    // undo.
    Refresh::stopRefreshFooterResetNoData(*tableView_);
    getDataRequestFirstPage(true);
}

void ZUVLiveFollowController::refreshFooter() { getDataRequestFirstPage(false); }

void ZUVLiveFollowController::getDataRequestFirstPage(bool firstPage) {
    // A first page asked for makes every reply still on its way stale.
    if (firstPage) ++listGeneration_;
    // Footer requests do not raise the number. Two sent at generation 4 both carry 4; installing
    // the first makes it 5, so the second, asked from the same offset, is dropped instead of being
    // merged again.
    const uint64_t generation = listGeneration_;
    // The offset is the number of rows held, so with 40 anchors shown the next page is asked from
    // 40.
    Json parameters{{"from", firstPage ? 0 : static_cast<int64_t>(arrayInfos_.size())},
                    {"cnt", kPageSize},
                    {"myuid", ZUVDataManager::sharedDataManager()->userId()}};
    AddLoginToken(parameters);
    std::weak_ptr<ZUVLiveFollowController> weak = sharedSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kApiKey, parameters,
        [weak, firstPage, generation](bool success, const std::shared_ptr<ZUVResult>& result,
                                      const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self || !self->tableView_) return;
            if (self->listGeneration_ != generation) {
                // A reply for a list no longer shown; a newer first page ends the header.
                if (!firstPage) Refresh::stopRefreshFooter(*self->tableView_);
                return;
            }
            self->getDataRequestEndResult(result, firstPage, success);
        });
}

void ZUVLiveFollowController::getDataRequestEndResult(const std::shared_ptr<ZUVResult>& result, bool firstPage,
                                                      bool success) {
    const bool replied = success && result && result->success;
    std::optional<Anchors> page = replied ? anchorsOf(*result) : std::nullopt;
    if (replied && !page) {
        Log::error("YzbFollowList: a reply whose data is no list");
        ZUVProgressHUD::showErrorMessageWithStatus(kMalformedReply);
    }
    if (!page) {
        // The list is passed only to fill the parameter: with replied false, installList ignores
        // it and keeps the present rows. Failed requests and malformed replies both end here.
        installList(arrayInfos_, firstPage, false, false);
        return;
    }
    // Worked out on a snapshot off the main thread; installed only when
    // the list is still the one the snapshot was taken of.
    const uint64_t generation = listGeneration_;
    // The vector is copied so the background work never touches arrayInfos_; the anchors in it are
    // still the objects the rows show.
    auto snapshot = std::make_shared<Anchors>(arrayInfos_);
    auto incoming = std::make_shared<Anchors>(std::move(*page));
    std::weak_ptr<ZUVLiveFollowController> weak = sharedSelf();
    DispatchQueue::global()->async([weak, snapshot, incoming, firstPage, generation] {
        // Read before the page is moved from on the next line. It tells whether the reply held
        // anchors, not whether the merged list grew.
        const bool pageAdded = !incoming->empty();
        Anchors worked = firstPage ? ZUVLiveFollowOrder::sortedFirstPage(std::move(*incoming))
                                   : ZUVLiveFollowOrder::mergedNextPage(std::move(*snapshot), *incoming);
        DispatchQueue::main()->async([weak, worked = std::move(worked), firstPage, generation, pageAdded]() mutable {
            auto self = weak.lock();
            if (!self || !self->tableView_) return;
            // Checked a second time, as a new first page or a moved anchor may have changed the
            // generation while the ordering ran.
            if (self->listGeneration_ != generation) {
                if (!firstPage) Refresh::stopRefreshFooter(*self->tableView_);
                return;
            }
            self->installList(std::move(worked), firstPage, true, pageAdded);
        });
    });
}

// Ends a load, good or bad, on the main queue. Only a reply replaces the list and raises the
// generation, so a failure keeps the rows already shown. A first page with rows also sets up the
// footer and hands the list back; a next page only settles the footer.
void ZUVLiveFollowController::installList(Anchors list, bool firstPage, bool replied, bool pageAdded) {
    if (replied) {
        arrayInfos_ = std::move(list);
        ++listGeneration_;
    }
    if (firstPage) {
        if (!arrayInfos_.empty()) {
            Refresh::configRefreshFootTarget(*tableView_, shared_from_this(), "refreshFooter");
            handBackList();
        }
        Refresh::stopRefreshHeader(*tableView_);
    } else if (replied && pageAdded) {
        Refresh::stopRefreshFooter(*tableView_);
    } else {
        // A next page without anchors leaves the footer in its no-data state until refreshHeader
        // resets it.
        Refresh::stopRefreshFooterNoData(*tableView_);
    }
    if (!arrayInfos_.empty()) {
        tableView_->setTableFooterView(nullptr);
    } else {
        // The table's footer view serves as the placeholder for an empty list, with one view for a
        // reply without anchors and another for a failed load. Once there are rows it is removed.
        tableView_->setTableFooterView(replied ? loadNothingView() : loadFailedView());
    }
    tableView_->reloadData();
}

// Runs after a first page that leaves rows and after an anchor has moved, not after a next page.
// The block may be unset, as it is once the controller has left its parent.
void ZUVLiveFollowController::handBackList() {
    if (blockRequestList) blockRequestList(arrayInfos_);
}

CGRect ZUVLiveFollowController::holderFrame() const {
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    return CGRectMake(0, 0, screen.width, screen.height - 64);
}

const std::shared_ptr<ZUVHolderView>& ZUVLiveFollowController::loadFailedView() {
    if (!loadFailedView_) {
        loadFailedView_ = ZUVHolderView::holderViewNetFailedWithFrame(holderFrame());
        // The controller owns the view and the view owns this block, so a strong capture would
        // keep both alive.
        std::weak_ptr<ZUVLiveFollowController> weak = sharedSelf();
        loadFailedView_->blockButtonEvent = [weak] {
            if (auto self = weak.lock()) Refresh::beginHeaderRefresh(*self->tableView_);
        };
    }
    return loadFailedView_;
}

const std::shared_ptr<ZUVHolderView>& ZUVLiveFollowController::loadNothingView() {
    if (!loadNothingView_) loadNothingView_ = ZUVHolderView::holderViewNoInfoWithFrame(holderFrame(), kNoAnchorText);
    return loadNothingView_;
}

// --- Rows

int64_t ZUVLiveFollowController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) {
    return static_cast<int64_t>(arrayInfos_.size());
}

UITableViewCellPtr ZUVLiveFollowController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                  NSIndexPath indexPath) {
    auto cell = ZUVBaseCell::cellFromTableView<ZUVLiveFollowCell>(table);
    // A negative row becomes a huge unsigned value, so the one comparison below rejects it too.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < arrayInfos_.size()) cell->setInfo(arrayInfos_[row]);
    // A reused cell still carries the index path of its former row, so both buttons get the new
    // one each time; buttonAddFollowClick finds the row through it.
    for (const auto& button : {cell->buttonCareAdd, cell->buttonCareCancle}) {
        NSObject_prama::setIndexPathParameter(*button, indexPath);
        button->addTarget(shared_from_this(), "buttonAddFollowClick:", UIControlEventTouchUpInside);
    }
    return cell;
}

double ZUVLiveFollowController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath) {
    return ZUVLiveFollowCell::heightForCell();
}

void ZUVLiveFollowController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                      NSIndexPath indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= arrayInfos_.size()) return;
    if (!ZUVLoginToken::getLoginState()) {
        ZUVLoginRegisterView::show();
        return;
    }
    auto anchor = arrayInfos_[row];
    std::weak_ptr<ZUVLiveFollowController> weak = sharedSelf();
    // The callbacks hold the controller weakly but the anchor strongly, and the anchor rather than
    // its row, since rows may move before the reply. Only an on-air or replay status makes
    // viewDidAppear refresh on return.
    ZUVLiveRoomLookup::lookUp(
        anchor->memberid,
        [weak]() -> std::shared_ptr<UINavigationController> {
            auto self = weak.lock();
            return self ? self->navigationController() : nullptr;
        },
        rowPosition(indexPath.row),
        [weak, anchor](const Json& room, int64_t status) {
            auto self = weak.lock();
            if (!self) return;
            self->roomEntered_ = status == ZUVLiveRoomLookup::kLiveOnAir || status == ZUVLiveRoomLookup::kLiveReplay;
            self->getDataForLiveRoomInfo(anchor, room, status);
        });
    // The tap is reported whatever the lookup finds, but not when it led to the login view.
    reportClickedFollowsRowInfo(anchor, indexPath, false);
}

// Applies a looked-up status to the anchor, provided the room belongs to that member. The cast is
// checked by converting back: 4294967306 would shrink to 10, the on-air value, and is taken as 0
// instead. An unchanged status causes no redraw.
void ZUVLiveFollowController::getDataForLiveRoomInfo(const std::shared_ptr<ZUVLiveFollowsInfo>& anchor,
                                                     const Json& room, int64_t status) {
    if (!anchor || !ZUVLiveRoomLookup::sameMember(room, anchor->memberid)) return;
    // A status beyond 32 bits is no live state.
    const int32_t newStatus = status == static_cast<int32_t>(status) ? static_cast<int32_t>(status) : 0;
    if (newStatus == anchor->statusLive) return;
    if (!ZUVLiveFollowOrder::moveAnchor(arrayInfos_, anchor, newStatus)) return;
    // The new order counts as a new list, so a page still being merged from the old snapshot
    // cannot overwrite it.
    ++listGeneration_;
    tableView_->reloadData();
    handBackList();
}

void ZUVLiveFollowController::buttonAddFollowClick(const NSObjectPtr& sender) {
    auto indexPath = sender ? NSObject_prama::indexPathParameter(sender) : std::nullopt;
    auto row = indexPath ? std::dynamic_pointer_cast<ZUVLiveFollowCell>(tableView_->cellForRowAtIndexPath(*indexPath))
                         : nullptr;
    auto anchor = row ? row->info() : nullptr;
    // The anchor is read beforehand, so the report names the one shown at the tap.
    // followTappedInTable comes first in the condition and so runs even when no anchor was found,
    // for example because the row is off screen. A non-null anchor implies that indexPath has a
    // value.
    if (!ZUVLiveFollowCell::followTappedInTable(tableView_, sender) || !anchor) return;
    reportClickedFollowsRowInfo(anchor, *indexPath, true);
}

// A row tap reports the row's position alone, and a follow tap appends a colon and
// kFollowButtonCode. A null anchor is reported with an empty member id.
void ZUVLiveFollowController::reportClickedFollowsRowInfo(const std::shared_ptr<ZUVLiveFollowsInfo>& anchor,
                                                          NSIndexPath indexPath, bool isFollow) {
    std::string position = rowPosition(indexPath.row);
    if (isFollow) position += ":" + std::to_string(kFollowButtonCode);
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, position, JoinStatRoute(route, position),
                                               Json{{"s0016", anchor ? anchor->memberid : std::string()}});
}
