/*
 * Handles paging for a screen that owns both the list and this object. load() works out the offset
 * and sends the request, dropping replies that are out of date; the screen then passes the reply
 * to apply(), which updates the list, the refresh controls and the empty view.
 */
#include "UI/PersonalCenter/Lists/ZUVOwnListPaging.h"

#include "Common/Refresh/UIScrollView+ZUVRefresh.h"

void ZUVOwnListPaging::load(const std::shared_ptr<NSObject>& target, int64_t uid, bool firstPage,
                            const Value::List& list,
                            std::function<void(ZUVUserListPage::Outcome, Value::List, bool)> reply) {
    // The offset is the number of records held: with 20 loaded, the next page starts at 20, and
    // after one local deletion at 19.
    const int64_t from = firstPage ? 0 : static_cast<int64_t>(list.size());
    // Taken before sending, so the reply can be matched against requests made since.
    const ZUVPageRequests::Ticket ticket = requests_.sent(firstPage);
    std::weak_ptr<NSObject> weak = target;
    ZUVUserListPage::request(apiKey_, uid, from,
                             [this, weak, ticket, firstPage, reply = std::move(reply)](
                                 ZUVUserListPage::Outcome outcome, Value::List records) {
                                 // `this` lives in the screen `weak` names.
                                 if (!weak.lock() || !requests_.isCurrent(ticket)) return;
                                 if (firstPage) requests_.firstPageShown();
                                 reply(outcome, std::move(records), firstPage);
                             });
}

// Returns whether the caller should reload. A failed page leaves the list as it was but still
// returns true.
bool ZUVOwnListPaging::apply(ZUVUserListPage::Outcome outcome, Value::List records, bool firstPage,
                             Value::List& list, UIScrollView& listView, const NSObjectPtr& target) const {
    bool reload = true;
    if (firstPage) {
        UIScrollView_ZUVRefresh::stopRefreshHeader(listView);
        if (outcome == ZUVUserListPage::Outcome::Videos) {
            // Replaces the list even with an empty page, so old rows do not survive a refresh that
            // finds nothing.
            list = std::move(records);
            if (!list.empty()) {
                UIScrollView_ZUVRefresh::configRefreshFootTarget(listView, target, loadMoreSelector_);
                UIScrollView_ZUVRefresh::stopRefreshFooterResetNoData(listView);
            }
        } else if (outcome == ZUVUserListPage::Outcome::NotAList) {
            UIScrollView_ZUVRefresh::removeHeaderRefresh(listView);
            reload = false;
        }
    } else if (outcome == ZUVUserListPage::Outcome::Failed) {
        UIScrollView_ZUVRefresh::stopRefreshFooter(listView);
    } else if (outcome == ZUVUserListPage::Outcome::Videos && !records.empty()) {
        list.insert(list.end(), std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
        UIScrollView_ZUVRefresh::stopRefreshFooter(listView);
    } else {
        // An empty later page, or a reply that is not a list, ends load-more; nothing was added,
        // so no reload is needed.
        UIScrollView_ZUVRefresh::stopRefreshFooterNoData(listView);
        reload = false;
    }
    ZUVUserListPage::showEmptyView(listView, list.empty());
    return reload;
}
