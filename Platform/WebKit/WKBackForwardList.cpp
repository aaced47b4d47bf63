/*
 * Holds a history snapshot and answers positions relative to the current page; backItem() and
 * forwardItem() both go through itemAtIndex().
 */
#include "WKBackForwardList.h"

std::shared_ptr<WKBackForwardList> WKBackForwardList::create(std::vector<WKBackForwardListItemPtr> backList,
                                                             WKBackForwardListItemPtr currentItem,
                                                             std::vector<WKBackForwardListItemPtr> forwardList) {
    auto list = createObject<WKBackForwardList>();
    list->back_ = std::move(backList);
    list->current_ = std::move(currentItem);
    list->forward_ = std::move(forwardList);
    return list;
}

WKBackForwardListItemPtr WKBackForwardList::backItem() const {
    return itemAtIndex(-1);
}

WKBackForwardListItemPtr WKBackForwardList::forwardItem() const {
    return itemAtIndex(1);
}

WKBackForwardListItemPtr WKBackForwardList::itemAtIndex(int64_t index) const {
    if (index == 0) return current_;
    if (index < 0) {
        // The oldest page is first, so counting back starts at the end: with three pages, -1 gives
        // back_[2], -3 gives back_[0] and -4 gives null.
        auto behind = static_cast<std::size_t>(-index);
        return behind <= back_.size() ? back_[back_.size() - behind] : nullptr;
    }
    auto ahead = static_cast<std::size_t>(index);
    // The nearest page is first, so 1 is forward_[0]; an empty list answers null.
    return ahead <= forward_.size() ? forward_[ahead - 1] : nullptr;
}
