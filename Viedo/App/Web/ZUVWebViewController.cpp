#include "App/Web/ZUVWebViewController.h"

#include "DataCenter/Model/ZUVPersonInfo.h"

void ZUVWebViewController::loadUrl(const std::optional<NSURL>& url) {
    url_ = url;
    if (!url) return;
    currentRequest_ = URLRequest(*url, URLRequestCachePolicy::ReloadIgnoringLocalCacheData, kLoadTimeout);
}
