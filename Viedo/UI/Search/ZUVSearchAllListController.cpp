#include "UI/Search/ZUVSearchAllListController.h"

#include "Common/Base/ZUVNavigationBar.h"
#include "Common/Base/ZUVLoadFailedView.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "UIScreen.h"

namespace {

constexpr double kAllListTop = 64;
constexpr double kAllListTitleHeight = 44;
constexpr double kAllListLineHeight = 22;
constexpr uint32_t kAllListCountColour = 0x999999;

}  // namespace

bool ZUVSearchAllListController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVSearchAllListController> actions{
        {"refreshHeader", &ZUVSearchAllListController::refreshHeader},
        {"refreshFooter", &ZUVSearchAllListController::refreshFooter}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVSearchAllListController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    configView();
    addZUVNavigationBar();
    addZUVNavigationBar_Back();
    configTopView();
    UIScrollView_ZUVRefresh::configRefreshHeaderTarget(*tableView, shared_from_this(), "refreshHeader");
    UIScrollView_ZUVRefresh::beginHeaderRefresh(*tableView);
}

void ZUVSearchAllListController::configTopView() {
    const double width = UIScreen::mainScreen()->bounds().size.width / 2;
    auto title = UIView::create(CGRectMake(0, 0, width, kAllListTitleHeight));
    labelSearchKey = UILabel::create(CGRectMake(0, 0, width, kAllListTitleHeight - kAllListLineHeight));
    labelSearchKey->setText(keySearch);
    labelSearchKey->setTextColor(UIColor::whiteColor());
    labelSearchKey->setFont(MakeSystemFont(17));
    labelSearchKey->setTextAlignment(NSTextAlignmentCenter);
    title->addSubview(labelSearchKey);
    labelSearchCount = UILabel::create(CGRectMake(0, kAllListLineHeight, width, kAllListTitleHeight - kAllListLineHeight));
    labelSearchCount->setText(countLine());
    labelSearchCount->setTextColor(UIColor_Extend::colorWithRGBHex(kAllListCountColour));
    labelSearchCount->setFont(MakeSystemFont(11));
    labelSearchCount->setTextAlignment(NSTextAlignmentCenter);
    title->addSubview(labelSearchCount);
    bar()->setTitleView(title);
}

void ZUVSearchAllListController::configView() {
    const CGRect screen = UIScreen::mainScreen()->bounds();
    tableView = UITableView::create(CGRectMake(0, kAllListTop, screen.size.width, screen.size.height - kAllListTop),
                                    UITableViewStylePlain);
    tableView->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tableView->setBackgroundColor(UIColor::whiteColor());
    registerRows(*tableView);
    auto self = std::static_pointer_cast<ZUVSearchAllListController>(shared_from_this());
    tableView->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    tableView->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
    view()->addSubview(tableView);
}

void ZUVSearchAllListController::getDataFirstPage(bool firstPage) {
    Json parameters = {{"key", NSNull_m::replaceNull(keySearch, "")},
                       {"from", firstPage ? 0 : static_cast<int64_t>(arrayRecords.size())},
                       {"cnt", kPageSize}};
    AddLoginToken(parameters);
    std::weak_ptr<ZUVSearchAllListController> weak =
        std::static_pointer_cast<ZUVSearchAllListController>(shared_from_this());
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        apiKey(), parameters, [weak, firstPage](bool success, const std::shared_ptr<ZUVResult>& result, const auto&) {
            if (auto self = weak.lock()) self->getDataEndResult(result, success, firstPage);
        });
}

void ZUVSearchAllListController::getDataEndResult(const std::shared_ptr<ZUVResult>& result, bool success,
                                                  bool firstPage) {
    const bool isList = result && result->data.isList();
    if (isList && firstPage) {
        arrayRecords = result->data.list();
        UIScrollView_ZUVRefresh::stopRefreshHeader(*tableView);
        if (!arrayRecords.empty()) {
            UIScrollView_ZUVRefresh::removeHeaderRefresh(*tableView);
            UIScrollView_ZUVRefresh::configRefreshFootTarget(*tableView, shared_from_this(), "refreshFooter");
        }
    } else if (isList) {
        const Value::List& page = result->data.list();
        arrayRecords.insert(arrayRecords.end(), page.begin(), page.end());
        if (page.empty())
            UIScrollView_ZUVRefresh::stopRefreshFooterNoData(*tableView);
        else
            UIScrollView_ZUVRefresh::stopRefreshFooter(*tableView);
    } else if (firstPage) {
        UIScrollView_ZUVRefresh::stopRefreshHeader(*tableView);
    } else if (success) {
        UIScrollView_ZUVRefresh::stopRefreshFooterNoData(*tableView);
    } else {
        UIScrollView_ZUVRefresh::stopRefreshFooter(*tableView);
    }
    tableView->reloadData();
    configTableFoot(firstPage);
}

void ZUVSearchAllListController::configTableFoot(bool firstPage) {
    if (!firstPage || !arrayRecords.empty()) {
        tableView->setTableFooterView(nullptr);
        return;
    }
    if (!loadFailedView) {
        loadFailedView = ZUVLoadFailedView::create(tableView->bounds());
        std::weak_ptr<UITableView> table = tableView;
        loadFailedView->blockAgainEvent = [table] {
            if (auto shown = table.lock()) UIScrollView_ZUVRefresh::beginHeaderRefresh(*shown);
        };
    }
    loadFailedView->setFrame(tableView->bounds());
    tableView->setTableFooterView(loadFailedView);
}

NSObjectPtr ZUVSearchAllListController::recordAt(NSIndexPath indexPath) const {
    if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= static_cast<int64_t>(arrayRecords.size()))
        return nullptr;
    const Value& record = arrayRecords[static_cast<std::size_t>(indexPath.row)];
    return record.isObject() ? record.object() : nullptr;
}

int64_t ZUVSearchAllListController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) {
    return static_cast<int64_t>(arrayRecords.size());
}

double ZUVSearchAllListController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath) {
    return kRowHeight;
}
