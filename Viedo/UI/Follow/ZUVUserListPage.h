#pragma once
// The paging the video and favourite tabs of a user centre share: one page
// of a person's list ("uid", "from", "cnt" 20, the token when signed in)
// and what the reply means for the list shown. Main thread.
#include <cstdint>
#include <functional>

#include "Value.h"

class UIScrollView;

namespace ZUVUserListPage {

inline constexpr int64_t kPageCount = 20;
inline constexpr const char* kRefreshFailedText = "数据刷新失败!";

enum class Outcome { Failed, Videos, NotAList };

// Asks `key` for the page; `done` gets the outcome and, for Videos, the
// reply's records.
void request(const char* key, int64_t uid, int64_t from, std::function<void(Outcome, Value::List)> done);

// Shows the list view's background (its empty-list view) exactly when
// `empty`.
void showEmptyView(UIScrollView& listView, bool empty);

// Applies a reply to `list` shown in `listView`: a refresh empties the list
// first; records are appended and the footer goes idle; a reply that is no
// list shows no more data; a failure keeps the list (a failed refresh shows
// the toast). The list view's background (the empty-list view) shows
// exactly when the list is empty after a success. Answers whether the list
// changed (the caller reloads its view).
bool apply(Outcome outcome, Value::List records, bool refresh, Value::List& list, UIScrollView& listView);

}  // namespace ZUVUserListPage
