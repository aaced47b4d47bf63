#pragma once
// A web view's history as it stands: the pages behind the current one
// (oldest first), the current page, and the pages ahead of it (nearest
// first).
#include <cstdint>
#include <memory>
#include <vector>

#include "NSObject.h"
#include "WKBackForwardListItem.h"

class WKBackForwardList : public NSObject {
public:
    static std::shared_ptr<WKBackForwardList> create(std::vector<WKBackForwardListItemPtr> backList,
                                                     WKBackForwardListItemPtr currentItem,
                                                     std::vector<WKBackForwardListItemPtr> forwardList);

    const WKBackForwardListItemPtr& currentItem() const { return current_; }
    WKBackForwardListItemPtr backItem() const;
    WKBackForwardListItemPtr forwardItem() const;
    const std::vector<WKBackForwardListItemPtr>& backList() const { return back_; }
    const std::vector<WKBackForwardListItemPtr>& forwardList() const { return forward_; }
    // 0 is the current item, -1 the one behind it, 1 the one ahead; null
    // outside the list.
    WKBackForwardListItemPtr itemAtIndex(int64_t index) const;

private:
    std::vector<WKBackForwardListItemPtr> back_;
    WKBackForwardListItemPtr current_;
    std::vector<WKBackForwardListItemPtr> forward_;
};
