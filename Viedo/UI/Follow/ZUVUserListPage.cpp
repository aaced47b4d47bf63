/*
 * Fetches one page of a person's list and merges it into the rows on show. request sorts the reply
 * into one of three outcomes; apply then updates the caller's list, the footer and the empty-list
 * background. No state is kept here, so the caller supplies the list, `from` and the refresh flag
 * each time.
 */
#include "UI/Follow/ZUVUserListPage.h"

#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "UICollectionView.h"
#include "UITableView.h"

namespace ZUVUserListPage {

void request(const char* key, int64_t uid, int64_t from, std::function<void(Outcome, Value::List)> done) {
    Json parameters = {{"uid", uid}, {"from", from}, {"cnt", kPageCount}};
    AddLoginToken(parameters);
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        key, parameters,
        [done = std::move(done)](bool, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            // The outcome rests on the result alone; the flag and the error are ignored.
            if (!result || !result->success) {
                done(Outcome::Failed, {});
                return;
            }
            if (!result->data.isList()) {
                done(Outcome::NotAList, {});
                return;
            }
            done(Outcome::Videos, result->data.list());
        });
}

void showEmptyView(UIScrollView& listView, bool empty) {
    UIViewPtr background;
    // Table and grid each have their own backgroundView, so the type is tested; another kind of
    // scroll view is left alone.
    if (auto* table = dynamic_cast<UITableView*>(&listView)) background = table->backgroundView();
    if (auto* grid = dynamic_cast<UICollectionView*>(&listView)) background = grid->backgroundView();
    if (background) background->setHidden(!empty);
}

bool apply(Outcome outcome, Value::List records, bool refresh, Value::List& list, UIScrollView& listView) {
    switch (outcome) {
    case Outcome::Failed:
        if (refresh)
            ZUVProgressHUD::showErrorMessageWithStatus(kRefreshFailedText);
        else
            UIScrollView_ZUVRefresh::stopRefreshFooter(listView);
        return false;
    case Outcome::NotAList:
        UIScrollView_ZUVRefresh::stopRefreshFooterNoData(listView);
        showEmptyView(listView, list.empty());
        return false;
    case Outcome::Videos:
        // Cleared only once new records are in hand. With 20 rows shown, a page of 15 gives 15
        // after a refresh and 35 otherwise.
        if (refresh) list.clear();
        list.insert(list.end(), std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
        UIScrollView_ZUVRefresh::stopRefreshFooter(listView);
        showEmptyView(listView, list.empty());
        return true;
    }
    return false;
}

}  // namespace ZUVUserListPage
