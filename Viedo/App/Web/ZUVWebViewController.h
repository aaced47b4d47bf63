#pragma once
// The in-app web page. An opener makes it with create(), gives it the
// person the page may ask about and a URL, and pushes it.
//
// The page view with its history, title, progress and script bridge is
// not here yet; this screen keeps what an opener hands it and the request
// the page view is to load.
#include <memory>
#include <optional>

#include "NSURL.h"
#include "URLRequest.h"
#include "UIViewController.h"

class ZUVPersonInfo;

class ZUVWebViewController : public UIViewController {
public:
    static constexpr double kLoadTimeout = 30;

    static std::shared_ptr<ZUVWebViewController> create() { return createObject<ZUVWebViewController>(); }

    // The person whose data the page asks for; may be null.
    void setUserInfo(std::shared_ptr<ZUVPersonInfo> person) { userInfo_ = std::move(person); }
    const std::shared_ptr<ZUVPersonInfo>& userInfo() const { return userInfo_; }

    // Remembers the URL and loads it afresh: never from locally cached
    // data, timing out after 30 s. No URL loads nothing.
    void loadUrl(const std::optional<NSURL>& url);
    // The URL of the last loadUrl.
    const std::optional<NSURL>& url() const { return url_; }
    // The request of the last load.
    const std::optional<URLRequest>& currentRequest() const { return currentRequest_; }

private:
    std::shared_ptr<ZUVPersonInfo> userInfo_;
    std::optional<NSURL> url_;
    std::optional<URLRequest> currentRequest_;
};
