/*
 * Builds a history item from its two addresses and title, moving them in; of the three,
 * initialURL_ has no setter and so keeps its first value.
 */
#include "WKBackForwardListItem.h"

std::shared_ptr<WKBackForwardListItem> WKBackForwardListItem::create(std::optional<NSURL> url,
                                                                     std::optional<NSURL> initialURL,
                                                                     std::string title) {
    auto item = createObject<WKBackForwardListItem>();
    item->url_ = std::move(url);
    item->initialURL_ = std::move(initialURL);
    item->title_ = std::move(title);
    return item;
}
