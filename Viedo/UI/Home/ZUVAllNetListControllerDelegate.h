#pragma once
// What a rank list page asks of the lists tab that holds it.
#include <memory>

class ZUVBangItem;

class ZUVAllNetListControllerDelegate {
public:
    virtual ~ZUVAllNetListControllerDelegate() = default;

    // The page was refreshed while the tab's own list of rank lists had
    // failed: the tab asks for that list again.
    virtual void allNetListHasNotLoadInfoRetry() = 0;
    // Whether `item` is the rank list selected in the tab's bar; only that
    // page plays inline.
    virtual bool bangListItemSortSelected(const std::shared_ptr<ZUVBangItem>& item) = 0;
};
