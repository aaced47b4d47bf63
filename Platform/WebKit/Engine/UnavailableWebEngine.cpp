/*
 * Turns each load into a failed navigation, reported from the main run loop so that the client is
 * not called back inside its own call. Loads and reloads meet in failLoad, which stores the
 * address and ends by announcing a frame; copyFrame then draws the panel from that address and the
 * last viewport.
 */
#include "UnavailableWebEngine.h"

#include <atomic>

#include "Log.h"
#include "NSRunLoop.h"
#include "NSString+Drawing.h"
#include "UIGraphics.h"
#include "UIImage.h"
#include "WKError.h"

namespace {

void logOnce(const std::string& reason) {
    static std::atomic<bool> logged{false};
    // exchange returns the old value, so just the first caller logs, even across threads; later
    // reasons are dropped.
    if (!logged.exchange(true)) Log::warning("web pages cannot be shown: {}", reason);
}

}  // namespace

UnavailableWebEngine::UnavailableWebEngine(std::weak_ptr<WebEngineClient> client, std::string reason)
    : client_(std::move(client)), reason_(std::move(reason)) {
    logOnce(reason_);
}

void UnavailableWebEngine::later(std::function<void(WebEngineClient&)> work) {
    // Expires with the engine's lifetime_, so queued work is dropped once the engine is gone,
    // without touching `this`.
    std::weak_ptr<int> alive = lifetime_;
    auto client = client_;
    NSRunLoop::mainRunLoop().enqueue([alive, client, work = std::move(work)] {
        if (alive.expired()) return;
        if (auto strong = client.lock()) work(*strong);
    });
}

void UnavailableWebEngine::failLoad(std::optional<NSURL> url) {
    url_ = std::move(url);
    auto error = WKError::make(WKErrorUnknown, std::string(kPanelText) + " (" + reason_ + ")");
    // A copy, since another load may replace url_ before this work runs.
    auto shown = url_;
    later([error, shown](WebEngineClient& client) {
        client.engineURLChanged(shown);
        client.engineDidStartProvisionalNavigation();
        // True because nothing was ever committed.
        client.engineDidFailNavigation(true, error);
        client.engineFrameAvailable();
    });
}

void UnavailableWebEngine::loadRequest(const URLRequest& request) {
    failLoad(request.url);
}

void UnavailableWebEngine::loadHTMLString(const std::string&, const std::optional<NSURL>& baseURL) {
    failLoad(baseURL);
}

void UnavailableWebEngine::reload() {
    failLoad(url_);
}

void UnavailableWebEngine::evaluateJavaScript(const std::string&, ScriptCompletion completion) {
    auto error = WKError::make(WKErrorWebViewInvalidated, std::string(kPanelText));
    // Queued directly and not through later(), so the completion is answered even if the engine or
    // client has gone.
    NSRunLoop::mainRunLoop().enqueue([completion = std::move(completion), error] {
        if (completion) completion(Value(), error);
    });
}

void UnavailableWebEngine::setViewport(CGSize size, double scale) {
    size_ = size;
    scale_ = scale;
}

CGImagePtr UnavailableWebEngine::copyFrame() {
    // Also covers the time before the first setViewport, when the size is zero.
    if (size_.width < 1 || size_.height < 1) return nullptr;
    UIGraphicsBeginImageContextWithOptions(size_, true, scale_);
    auto context = UIGraphicsGetCurrentContext();
    context->setFillColor(UIColor::colorWithWhite(0.95, 1));
    context->fillRect(CGRectMake(0, 0, size_.width, size_.height));
    double margin = 20;
    // A viewport 30 wide would give -10, hence the floor at zero.
    double width = std::max(0.0, size_.width - 2 * margin);
    NSString_Drawing::drawInRect(kPanelText, CGRectMake(margin, margin * 2, width, 24),
                                 {{NSFontAttributeName, Value(UIFont::systemFontOfSize(16))},
                                  {NSForegroundColorAttributeName, Value(UIColor::darkGrayColor())}});
    if (url_) {
        NSString_Drawing::drawInRect(url_->absoluteString(), CGRectMake(margin, margin * 2 + 32, width, 60),
                                     {{NSFontAttributeName, Value(UIFont::systemFontOfSize(12))},
                                      {NSForegroundColorAttributeName, Value(UIColor::grayColor())}});
    }
    // Must be taken before the context is ended.
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image ? image->cgImage() : nullptr;
}
