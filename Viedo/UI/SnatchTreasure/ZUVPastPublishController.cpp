/*
 * Loads and shows the past draws of one prize page by page. Both refresh actions lead to
 * requestPastPublishFirstPage, whose reply goes to handleRequestResult, and that replaces or
 * extends pastPublishData and then reloads the table. The table methods read their rows from that
 * one vector, so it must be changed before reloadData is called. The prize should be set before
 * the view loads, because viewDidLoad starts the first refresh. Each way a reply can end stops the
 * header or footer that asked for it.
 */
#include "UI/SnatchTreasure/ZUVPastPublishController.h"

#include <unordered_set>

#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "UINavigationController.h"
#include "UINavigationItem.h"
#include "UI/SnatchTreasure/ZUVPastPublishCell.h"
#include "UI/SnatchTreasure/ZUVSnatchTreaureUserController.h"

namespace {

namespace Refresh = UIScrollView_ZUVRefresh;

constexpr uint32_t kBackgroundColour = 0xF5F5F5;

}  // namespace

// Turns an action name into a method, trying this page's two names before the base class's. The
// names have to match the strings given to the refresh header and footer when they are set up.
bool ZUVPastPublishController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVPastPublishController> actions{
        {"refreshHeader", &ZUVPastPublishController::refreshHeader},
        {"refreshFooter", &ZUVPastPublishController::refreshFooter}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVPastPublishController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    navigationItem()->setTitle(kTitle);
    setupSubviews();
}

void ZUVPastPublishController::viewDidLayoutSubviews() {
    ZUVBaseViewController::viewDidLayoutSubviews();
    // Layout can come before setupSubviews has made the table, hence the checks. The member is
    // read instead of loadNothingView(), which would create the view as a side effect.
    if (tableView_) tableView_->setFrame(view()->bounds());
    if (loadNothingView_) loadNothingView_->setFrame(view()->bounds());
}

void ZUVPastPublishController::setupSubviews() {
    tableView_ = UITableView::create(view()->bounds(), UITableViewStylePlain);
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tableView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kBackgroundColour));
    tableView_->showsVerticalScrollIndicator = false;
    auto self = std::static_pointer_cast<ZUVPastPublishController>(shared_from_this());
    // The table gets weak references: the page owns the table, and a strong reference back would
    // keep both alive for good.
    tableView_->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
    view()->addSubview(tableView_);
    tableView_->setBackgroundView(loadNothingView());
    // The header needs its target before the refresh is started. That refresh stands for the first
    // load; no request is made directly here. The footer is set up only once a first page has
    // brought rows.
    Refresh::configRefreshHeaderTarget(*tableView_, self, "refreshHeader");
    Refresh::beginHeaderRefresh(*tableView_);
}

// Created hidden on first use, so the empty text does not show while the first request is still
// running.
const std::shared_ptr<ZUVLoadNothingView>& ZUVPastPublishController::loadNothingView() {
    if (!loadNothingView_) {
        loadNothingView_ = ZUVLoadNothingView::create(view()->bounds());
        loadNothingView_->labelDesc->setText(kNoDataText);
        loadNothingView_->setHidden(true);
    }
    return loadNothingView_;
}

void ZUVPastPublishController::refreshHeader() {
    // Clears the "no more data" state an earlier empty page may have left, so paging can start
    // over after the reload.
    Refresh::stopRefreshFooterResetNoData(*tableView_);
    requestPastPublishFirstPage(true);
}

void ZUVPastPublishController::refreshFooter() { requestPastPublishFirstPage(false); }

// Asks for the first page or the next one. The next "page" is the count of rows held, not a page
// index: with 20 rows held it sends 20, with 40 it sends 40. Without a prize the goodsid sent is
// 0.
void ZUVPastPublishController::requestPastPublishFirstPage(bool first) {
    Json parameters{{"goodsid", treasureInfo_ ? treasureInfo_->goodsid : 0},
                    {"page", first ? 1 : static_cast<int64_t>(pastPublishData.size())},
                    {"limit", kPageSize}};
    AddLoginToken(parameters);
    // The page stays alive until its reply has been handled.
    auto self = std::static_pointer_cast<ZUVPastPublishController>(shared_from_this());
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kApiKey, parameters,
        [self, first](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            // Answered means that both the transport and the server report success. An answered
            // reply without a list shows no error message, but still stops the refresh below.
            const bool answered = success && result && result->success;
            if (answered && result->data.isList()) {
                // Elements that are not treasure models are skipped. If none remain, the reply is
                // handled like an empty page.
                std::vector<std::shared_ptr<ZUVTreasureModel>> records;
                for (const auto& element : result->data.list())
                    if (auto record = std::dynamic_pointer_cast<ZUVTreasureModel>(element.object()))
                        records.push_back(record);
                self->handleRequestResult(records, first);
                return;
            }
            if (!answered) ZUVProgressHUD::showErrorMessageWithStatus(kFailedMessage);
            // The footer keeps "load more": the next pull asks again.
            if (first) {
                Refresh::stopRefreshHeader(*self->tableView_);
            } else {
                Refresh::stopRefreshFooter(*self->tableView_);
            }
            self->configNoDataUI();
        });
}

void ZUVPastPublishController::handleRequestResult(const std::vector<std::shared_ptr<ZUVTreasureModel>>& records,
                                                   bool isFirst) {
    // A first page with rows replaces the whole list; a later one is appended. An empty first page
    // only stops the header and leaves pastPublishData as it is, while an empty later page puts
    // the footer into its "no more data" state.
    if (!records.empty() && isFirst) {
        pastPublishData = records;
        Refresh::stopRefreshHeader(*tableView_);
        tableView_->reloadData();
        // Set up after the first rows exist, so there is no "load more" under an empty table.
        Refresh::configRefreshFootTarget(*tableView_, shared_from_this(), "refreshFooter");
    } else if (!records.empty()) {
        // However few came, the footer stays ready: only an empty page ends the list.
        Refresh::stopRefreshFooter(*tableView_);
        appendNewIssues(records);
        tableView_->reloadData();
    } else if (isFirst) {
        Refresh::stopRefreshHeader(*tableView_);
    } else {
        Refresh::stopRefreshFooterNoData(*tableView_);
    }
    configNoDataUI();
}

void ZUVPastPublishController::appendNewIssues(const std::vector<std::shared_ptr<ZUVTreasureModel>>& records) {
    // With one row held the next page asks for "page" 1, which the server
    // reads as the first page: an issue already shown is not shown twice.
    std::unordered_set<int64_t> shown;
    // Insert reports whether the issue was new, which also drops repeats within the same page.
    // With issue 105 held and a page of 105, 104 and 103, only 104 and 103 are added, in that
    // order.
    for (const auto& held : pastPublishData) shown.insert(held->issue);
    for (const auto& record : records)
        if (shown.insert(record->issue).second) pastPublishData.push_back(record);
}

// Goes by the rows held, not by the last reply, so a failed request over a filled list does not
// bring up the empty text.
void ZUVPastPublishController::configNoDataUI() { loadNothingView()->setHidden(!pastPublishData.empty()); }

int64_t ZUVPastPublishController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) {
    return static_cast<int64_t>(pastPublishData.size());
}

UITableViewCellPtr ZUVPastPublishController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                   NSIndexPath indexPath) {
    auto cell = ZUVBaseCell::cellFromTableView<ZUVPastPublishCell>(table);
    // A negative row becomes a huge unsigned value, so the single size check below covers both
    // ends.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < pastPublishData.size()) cell->setPrizeWinner(pastPublishData[row]->winInfo);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    return cell;
}

double ZUVPastPublishController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath) {
    return ZUVPastPublishCell::heightForCell();
}

void ZUVPastPublishController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // An issue without a winner record has no page to open, so its tap does nothing.
    if (row >= pastPublishData.size() || !pastPublishData[row]->winInfo) return;
    auto page = ZUVSnatchTreaureUserController::create();
    // Set before the push, so the page knows its person by the time its view loads.
    page->setSnatchUserInfo(pastPublishData[row]->winInfo);
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}
