/*
 * Loads a list page by page into a table. viewDidLoad sets up the table and starts a header
 * refresh; header and footer both lead to getUserRechargeRecordFromIsFirstPage, whose good replies
 * go on to handleRequestResult. Each reply ends the running refresh and then calls
 * configFootViewBySuccess, which picks the placeholder and reloads the table. dataArray ties this
 * together: its size is the row count, the offset of the next page and the test for an empty list.
 */
#include "UI/Wallet/ZUVChargeRecordController.h"

#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "UI/Wallet/Views/ZUVChargeRecordCell.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UIScreen.h"

namespace Refresh = UIScrollView_ZUVRefresh;

// Resolves the action names handed to the refresh helpers. A name there must match a key of this
// table exactly; names not found here go to the base class.
bool ZUVChargeRecordController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVChargeRecordController> actions{
        {"refreshHeader", &ZUVChargeRecordController::refreshHeader},
        {"refreshFooter", &ZUVChargeRecordController::refreshFooter}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVChargeRecordController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    dataArray.clear();
    tableView_ = UITableView::create(view()->bounds(), UITableViewStylePlain);
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tableView_->setBackgroundColor(UIColor::whiteColor());
    auto self = std::static_pointer_cast<ZUVChargeRecordController>(shared_from_this());
    // The controller owns the table, so the table gets weak pointers back; strong ones would form
    // a cycle.
    tableView_->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
    view()->addSubview(tableView_);
    Refresh::configRefreshHeaderTarget(*tableView_, self, "refreshHeader");
    // Starts the first load, so it must follow the header's configuration.
    Refresh::beginHeaderRefresh(*tableView_);
}

void ZUVChargeRecordController::refreshHeader() { getUserRechargeRecordFromIsFirstPage(true); }
void ZUVChargeRecordController::refreshFooter() { getUserRechargeRecordFromIsFirstPage(false); }

void ZUVChargeRecordController::getUserRechargeRecordFromIsFirstPage(bool firstPage) {
    auto me = ZUVPersonInfo::getMyself();
    // The footer asks from the number of records already held: with 40 loaded it sends from 40 and
    // cnt 20. The uid is 0 when there is no current person.
    Json parameters{{"uid", me ? me->uid : 0},
                    {"from", firstPage ? 0 : static_cast<int64_t>(dataArray.size())},
                    {"cnt", kPageSize}};
    AddLoginToken(parameters);
    // The page stays alive until its reply has been handled.
    auto self = std::static_pointer_cast<ZUVChargeRecordController>(shared_from_this());
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kApiKey, parameters,
        [self, firstPage](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            // Both the exchange and the result must have succeeded. On failure the loaded rows
            // stay, and only the exchange's flag goes to the placeholder, so an empty list after a
            // refused request reads as having no records.
            if (success && result && result->success) {
                self->handleRequestResult(result, firstPage);
                return;
            }
            if (firstPage) {
                Refresh::stopRefreshHeader(*self->tableView_);
            } else {
                Refresh::stopRefreshFooter(*self->tableView_);
            }
            self->configFootViewBySuccess(success);
        });
}

void ZUVChargeRecordController::handleRequestResult(const std::shared_ptr<ZUVResult>& result, bool isfirstPage) {
    std::vector<std::shared_ptr<ChargeRecordModel>> records;
    // Data that is not a list counts as an empty page, and elements of another type are dropped,
    // so dataArray holds no null.
    if (result && result->data.isList())
        for (const auto& element : result->data.list())
            if (auto record = std::dynamic_pointer_cast<ChargeRecordModel>(element.object())) records.push_back(record);
    if (isfirstPage) {
        Refresh::stopRefreshHeader(*tableView_);
        if (!records.empty()) {
            // A first page with records replaces the whole list, so the next footer load counts
            // from the new size.
            dataArray = std::move(records);
            Refresh::configRefreshFootTarget(*tableView_, shared_from_this(), "refreshFooter");
            // Clears the end mark an earlier run of paging may have left, so that the footer can
            // load again.
            Refresh::stopRefreshFooterResetNoData(*tableView_);
        } else {
            Refresh::removeFooterRefresh(*tableView_);
        }
    } else if (!records.empty()) {
        dataArray.insert(dataArray.end(), records.begin(), records.end());
        Refresh::stopRefreshFooter(*tableView_);
    } else {
        // Only an empty page marks the end, not a short one. With 45 records the loads start at 0,
        // 20 and 40, and a fourth from 45 finds nothing and lands here.
        Refresh::stopRefreshFooterNoData(*tableView_);
    }
    configFootViewBySuccess(true);
}

CGRect ZUVChargeRecordController::holderFrame() const {
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // On a screen of 375 by 667 the placeholder is 375 by 554.
    return CGRectMake(0, 0, screen.width, screen.height - 64 - 49);
}

const std::shared_ptr<ZUVHolderView>& ZUVChargeRecordController::holderViewNoRecord() {
    if (!holderViewNoRecord_) {
        holderViewNoRecord_ = ZUVHolderView::holderViewNoInfoWithFrame(holderFrame(), std::string(kNoRecordText));
        holderViewNoRecord_->imageView->setImage(UIImage::imageNamed("no_charge_record"));
    }
    return holderViewNoRecord_;
}

const std::shared_ptr<ZUVHolderView>& ZUVChargeRecordController::holderViewNetFailed() {
    if (!holderViewNetFailed_) {
        holderViewNetFailed_ = ZUVHolderView::holderViewNetFailedWithFrame(holderFrame());
        // The controller keeps the placeholder and the placeholder keeps this block, so a strong
        // capture would keep both alive forever.
        std::weak_ptr<ZUVChargeRecordController> weakSelf =
            std::static_pointer_cast<ZUVChargeRecordController>(shared_from_this());
        holderViewNetFailed_->blockButtonEvent = [weakSelf] {
            // Goes through the header rather than the request itself, so the spinner shows and
            // refreshHeader runs as on a pull.
            if (auto self = weakSelf.lock()) Refresh::beginHeaderRefresh(*self->tableView_);
        };
    }
    return holderViewNetFailed_;
}

void ZUVChargeRecordController::configFootViewBySuccess(bool success) {
    if (!dataArray.empty()) {
        // Takes away an earlier placeholder. As long as rows are held, a failed load shows none.
        tableView_->setTableFooterView(nullptr);
    } else {
        tableView_->setTableFooterView(success ? holderViewNoRecord() : holderViewNetFailed());
    }
    tableView_->reloadData();
}

int64_t ZUVChargeRecordController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) {
    return static_cast<int64_t>(dataArray.size());
}

UITableViewCellPtr ZUVChargeRecordController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                    NSIndexPath indexPath) {
    auto cell = ZUVBaseCell::cellFromTableView<ZUVChargeRecordCell>(table);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row past the end leaves the cell unfilled instead of reading outside the vector.
    if (row < dataArray.size()) cell->setChargeRecordModel(dataArray[row]);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    return cell;
}

double ZUVChargeRecordController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath) {
    return ZUVChargeRecordCell::heightForCell();
}

void ZUVChargeRecordController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                        NSIndexPath indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
}
