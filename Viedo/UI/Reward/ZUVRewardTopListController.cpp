/*
 * Shows a video's reward ranking, loaded page by page, with the leading places in a table header
 * and the rest as rows. A pull or a load-more sets from_ and sends the request; the reply goes
 * through handleRewardTopListsResult into rewardTopLists_, and reloadPageData redraws from there.
 * While the podium is shown, row numbers are shifted by its places, and the row count, the entry
 * lookup and the printed rank must agree on that shift. Taps on podium places and rows end in
 * gotoUserCenterWithInfo.
 */
#include "UI/Reward/ZUVRewardTopListController.h"

#include "Common/Base/ZUVNavigationBar.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UI/Reward/ZUVTopListCell.h"
#include "UI/SnatchTreasure/ZUVPrizeWinner.h"
#include "UI/SnatchTreasure/ZUVSnatchTreaureUserController.h"

namespace {

namespace Refresh = UIScrollView_ZUVRefresh;

}  // namespace

bool ZUVRewardTopListController::lookupAction(const std::string& name, ActionHandler* handler) {
    // These names must match the strings given to the refresh controls and the back button, since
    // taps and pulls are looked up by them.
    static const ActionTable<ZUVRewardTopListController> actions{
        {"back", &ZUVRewardTopListController::back},
        {"refreshHeader", &ZUVRewardTopListController::refreshHeader},
        {"refreshFooter", &ZUVRewardTopListController::refreshFooter}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVRewardTopListController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    tableView_ = UITableView::create(CGRectMake(0, kBarHeight, screen.width, screen.height - kBarHeight),
                                     UITableViewStylePlain);
    tableView_->setBackgroundColor(UIColor::whiteColor());
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tableView_->registerClassForCellReuseIdentifier<ZUVTopListCell>(ZUVBaseCell::cellBaseIdentifier<ZUVTopListCell>());
    auto self = std::static_pointer_cast<ZUVRewardTopListController>(shared_from_this());
    // The controller owns the table, so the table gets weak references back; strong ones would
    // keep both alive for good.
    tableView_->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
    view()->addSubview(tableView_);
    Refresh::configRefreshHeaderTarget(*tableView_, self, "refreshHeader");
    // The first page is loaded by starting the header refresh; nothing else here sends a request.
    // The footer is not set up yet, it comes with the first page that has entries.
    Refresh::beginHeaderRefresh(*tableView_);
    addZUVNavigationBar();
    bar()->addLeftBackAction("back");
    bar()->setTitle(kTitle);
}

// Built on first use and kept, so later reloads fill the same header and the tap blocks are set
// once.
const std::shared_ptr<ZUVTopListHeaderView>& ZUVRewardTopListController::topListHeaderView() {
    if (!topListHeaderView_) {
        topListHeaderView_ =
            ZUVTopListHeaderView::create(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, kHeaderHeight));
        const auto tap = personTap();
        for (const auto& place : {topListHeaderView_->topOneView(), topListHeaderView_->topTwoView(),
                                  topListHeaderView_->topThreeView()})
            place->blockPersonDidClick = tap;
    }
    return topListHeaderView_;
}

std::function<void(const std::shared_ptr<ZUVRewardInfo>&)> ZUVRewardTopListController::personTap() {
    // The function is stored in views the controller owns, so it holds the controller weakly; a
    // tap after the controller is gone does nothing.
    std::weak_ptr<ZUVRewardTopListController> weak =
        std::static_pointer_cast<ZUVRewardTopListController>(shared_from_this());
    return [weak](const std::shared_ptr<ZUVRewardInfo>& info) {
        if (auto self = weak.lock()) self->gotoUserCenterWithInfo(info);
    };
}

void ZUVRewardTopListController::refreshHeader() {
    // Only the offset is reset. The entries held stay on screen until a new first page replaces
    // them.
    from_ = 0;
    getVideoRewardInfoListsFirstPage(true);
}

void ZUVRewardTopListController::refreshFooter() {
    // The next page starts after the entries held: with 40 in the list the request asks from 40.
    from_ = static_cast<int64_t>(rewardTopLists_.size());
    getVideoRewardInfoListsFirstPage(false);
}

// Serves both kinds of load in spite of its name; first tells whether the reply replaces the list
// or extends it, and which refresh control must be stopped. Without a video the request goes out
// with vid 0.
void ZUVRewardTopListController::getVideoRewardInfoListsFirstPage(bool first) {
    Json parameters{{"vid", videoInfo_ ? videoInfo_->vid : 0}, {"from", from_}, {"cnt", kPageSize}};
    std::weak_ptr<ZUVRewardTopListController> weak =
        std::static_pointer_cast<ZUVRewardTopListController>(shared_from_this());
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kApiKey, parameters,
        [weak, first](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self) return;
            // The request can succeed while the server's own result refuses it, so both flags are
            // checked, and the data must be a list before it is read.
            if (!success || !result || !result->success || !result->data.isList()) {
                self->endLoading(first);
                return;
            }
            RewardInfos page;
            for (const Value& entry : result->data.list())
                if (auto info = entry.objectAs<ZUVRewardInfo>()) page.push_back(info);
            self->handleRewardTopListsResult(page, first);
        });
}

// A failed or refused request leaves the page as it was, ready to be pulled
// or loaded again.
void ZUVRewardTopListController::endLoading(bool first) {
    if (first) {
        Refresh::stopRefreshHeader(*tableView_);
    } else {
        Refresh::stopRefreshFooter(*tableView_);
    }
}

void ZUVRewardTopListController::handleRewardTopListsResult(const RewardInfos& page, bool first) {
    auto& table = *tableView_;
    // A page with fewer entries than were asked for is taken as the last one.
    const bool shortPage = static_cast<int64_t>(page.size()) < kPageSize;
    if (first) {
        Refresh::stopRefreshHeader(table);
        if (page.empty()) {
            // An empty first page takes the pull control away and leaves the list as it was.
            Refresh::removeHeaderRefresh(table);
        } else {
            rewardTopLists_ = page;
            Refresh::configRefreshFootTarget(table, shared_from_this(), "refreshFooter");
            if (shortPage) {
                Refresh::stopRefreshFooterNoData(table);
            } else {
                // Clears a "no more" state left by an earlier load, so that the refreshed list can
                // be continued.
                Refresh::stopRefreshFooterResetNoData(table);
            }
        }
    } else if (page.empty()) {
        Refresh::stopRefreshFooterNoData(table);
    } else {
        rewardTopLists_.insert(rewardTopLists_.end(), page.begin(), page.end());
        Refresh::stopRefreshFooter(table);
        // The spinner is stopped first, then a short page marks the end, so no further load is
        // offered.
        if (shortPage) Refresh::stopRefreshFooterNoData(table);
    }
    reloadPageData();
}

void ZUVRewardTopListController::reloadPageData() {
    if (showsPodium()) {
        auto& header = topListHeaderView();
        // The first three entries are read without a check, so showsPodium must be false whenever
        // fewer are held.
        header->setTopOne(rewardTopLists_[0]);
        header->setTopTwo(rewardTopLists_[1]);
        header->setTopThree(rewardTopLists_[2]);
        // The header is set again only when it is not already in place; its contents were updated
        // just above.
        if (tableView_->tableHeaderView() != header) tableView_->setTableHeaderView(header);
    } else {
        // Tests the member, not the accessor, which would build a header just to remove it.
        if (topListHeaderView_) topListHeaderView_->removeFromSuperview();
        tableView_->setTableHeaderView(nullptr);
    }
    tableView_->reloadData();
}

std::shared_ptr<ZUVRewardInfo> ZUVRewardTopListController::entryForRow(int64_t row) const {
    // With three podium places, row 0 is entry 3. A negative row wraps in the cast, but the next
    // line rejects it before the index is used; a row past the end also gives null.
    const std::size_t index = static_cast<std::size_t>(row) + (showsPodium() ? kPodiumPlaces : 0);
    if (row < 0 || index >= rewardTopLists_.size()) return nullptr;
    return rewardTopLists_[index];
}

void ZUVRewardTopListController::gotoUserCenterWithInfo(const std::shared_ptr<ZUVRewardInfo>& info) {
    const auto& person = info ? info->rewardPersonInfo : nullptr;
    if (!person) return;
    auto myself = ZUVPersonInfo::getMyself();
    // The signed-in user's own entry opens nothing. This comes before the state check, so tapping
    // oneself does not bring up the message either.
    if (myself && myself->uid == person->uid) return;
    if (person->state != 0) {
        ZUVProgressHUD::showErrorMessageWithStatus(kBannedMessage);
        return;
    }
    // The user page takes a prize winner, so the person's name, picture and id are copied into
    // one.
    auto winner = ZUVPrizeWinner::create();
    winner->nick = person->nick;
    winner->head = person->head;
    winner->uid = person->uid;
    auto page = ZUVSnatchTreaureUserController::create();
    page->setSnatchUserInfo(winner);
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

int64_t ZUVRewardTopListController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) {
    const auto count = static_cast<int64_t>(rewardTopLists_.size());
    // Must subtract the same places that entryForRow adds: 10 entries with a podium of three leave
    // 7 rows.
    return showsPodium() ? count - static_cast<int64_t>(kPodiumPlaces) : count;
}

UITableViewCellPtr ZUVRewardTopListController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                     NSIndexPath indexPath) {
    auto cell = ZUVBaseCell::cellFromTableView<ZUVTopListCell>(table);
    cell->setRewardInfo(entryForRow(indexPath.row));
    // The rank counts from 1 and goes on after the podium, so row 0 is number 4 under three places
    // and number 1 without them.
    cell->setNumber(indexPath.row + 1 + (showsPodium() ? static_cast<int64_t>(kPodiumPlaces) : 0));
    // Set on each use because cells are recycled. A tap on the person and a tap on the row lead to
    // the same method.
    cell->blockPersonDidClick = personTap();
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    return cell;
}

double ZUVRewardTopListController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath) {
    return ZUVTopListCell::heightForCell();
}

void ZUVRewardTopListController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath indexPath) {
    gotoUserCenterWithInfo(entryForRow(indexPath.row));
}
