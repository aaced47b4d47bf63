#pragma once
// One page of a web view's history: where it is (after redirects), the
// URL first asked for, and its title. The same page answers the same item
// for as long as it stays in the history.
#include <memory>
#include <optional>
#include <string>

#include "NSObject.h"
#include "NSURL.h"

class WKBackForwardListItem : public NSObject {
public:
    static std::shared_ptr<WKBackForwardListItem> create(std::optional<NSURL> url, std::optional<NSURL> initialURL,
                                                         std::string title);

    const std::optional<NSURL>& URL() const { return url_; }
    const std::optional<NSURL>& initialURL() const { return initialURL_; }
    const std::string& title() const { return title_; }

    // Engines keep the item up to date as the page changes.
    void setURL(std::optional<NSURL> url) { url_ = std::move(url); }
    void setTitle(std::string title) { title_ = std::move(title); }

private:
    std::optional<NSURL> url_;
    std::optional<NSURL> initialURL_;
    std::string title_;
};

using WKBackForwardListItemPtr = std::shared_ptr<WKBackForwardListItem>;
