#pragma once
// The paging of the signed-in user's own lists (published and favourite
// videos, fans and follows), pushed from my centre as screens of their own:
// a pull-to-refresh header asks the first page, an automatic load-more
// footer (attached after a first page with records) the next. Failures end
// the running refresh silently and keep the list; a first page whose data is
// no list removes the header for good. The list's background view (its
// empty-list view) shows exactly when the list is empty after every reply. A
// refresh makes every earlier request stale, so a late next page never lands
// on new rows. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "NSObject.h"
#include "UI/Follow/ZUVUserListPage.h"
#include "UI/Home/Rows/ZUVPageRequests.h"
#include "Value.h"

class UIScrollView;

class ZUVOwnListPaging {
public:
    // `loadMoreSelector` is the load-more footer's action on the screen.
    ZUVOwnListPaging(const char* apiKey, std::string loadMoreSelector)
        : apiKey_(apiKey), loadMoreSelector_(std::move(loadMoreSelector)) {}

    // Asks a page of `uid`'s list: from 0 for the first page, else from the
    // list's length. `reply` runs only while `target` (the screen owning
    // this object) lives and no refresh was asked after this request.
    void load(const std::shared_ptr<NSObject>& target, int64_t uid, bool firstPage, const Value::List& list,
              std::function<void(ZUVUserListPage::Outcome, Value::List, bool firstPage)> reply);

    // Applies a reply to `list` shown in `listView`, with the footer's
    // `target`; answers whether the list view must reload.
    bool apply(ZUVUserListPage::Outcome outcome, Value::List records, bool firstPage, Value::List& list,
               UIScrollView& listView, const NSObjectPtr& target) const;

private:
    const char* apiKey_;
    std::string loadMoreSelector_;
    ZUVPageRequests requests_;
};
