#pragma once
// The in-app web page: a page of the service's web site or an ad's landing
// page in a web view under the app's own 64-point bar, with a thin progress
// bar, the page's title, a back arrow that goes back within the page
// before it pops the screen, and "关闭" to pop it from any depth. Links with
// schemes other than http and https are also handed to the system.
//
// The page talks to the app through the script bridge (ZUVWebBridge):
// "SuperCall" 1-5 open the play screen, a topic, a user's centre, the
// recharge page and the VIP page; "RetSuperCall" 100-102 answer the
// person's record, the device model and the device id. The person's record
// (with its login token) and the device id go only to pages of the app's
// own web site (the "webSiteBase" setting); any page gets the model.
//
// An opener makes it with create(), sets a title and the person the page
// may ask about (both optional), calls loadUrl and pushes it.
#include <memory>
#include <optional>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"
#include "KeyValueObserving.h"
#include "NSURL.h"
#include "URLRequest.h"
#include "UI/Wallet/ZUVCoinBanlaceControllerDelegate.h"
#include "WKFrameInfo.h"
#include "WKNavigationDelegate.h"
#include "WKScriptMessageHandler.h"
#include "WKUIDelegate.h"
#include "WKWebView.h"

class UIButton;
class UILabel;
class UIProgressView;
class ZUVPersonInfo;

class ZUVWebViewController : public ZUVBaseViewController,
                             public WKUIDelegate,
                             public WKNavigationDelegate,
                             public WKScriptMessageHandler,
                             public ZUVCoinBanlaceControllerDelegate {
public:
    static constexpr double kLoadTimeout = 30;
    static constexpr double kProgressHeight = 3;
    static constexpr const char* kCloseTitle = "关闭";
    // The analytics of the recharge and VIP commands.
    static constexpr const char* kBridgeEvent = "e3001";
    static constexpr const char* kBridgePosition = "A42:102";

    static std::shared_ptr<ZUVWebViewController> create() { return createObject<ZUVWebViewController>(); }
    ~ZUVWebViewController() override;

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;

    // The person whose data the page asks for; may be null.
    void setUserInfo(std::shared_ptr<ZUVPersonInfo> person) { userInfo_ = std::move(person); }
    const std::shared_ptr<ZUVPersonInfo>& userInfo() const { return userInfo_; }

    // Remembers the URL and loads it afresh: never from locally cached
    // data, timing out after 30 s. When the page has history, it first
    // goes back to the oldest page, so the new one starts a fresh history
    // after it. No URL loads nothing, and an address the page refuses
    // (below) is only logged. Works before the view is loaded.
    void loadUrl(const std::optional<NSURL>& url);
    // The URL of the last loadUrl.
    const std::optional<NSURL>& url() const { return url_; }
    // Whether the page opens the address: web addresses (http, https)
    // only, since links from replies (an ad's target) could name a local
    // file or a script. Logs a refused one.
    static bool opensURL(const std::optional<NSURL>& url);

    // The title label and the close button as the page's history has them:
    // deeper than the first page, the page's own title and the close
    // button; on the first page the screen's title (the page's when the
    // screen has none) and no close button.
    void updateStatus();

    // The bar's back arrow: back within the page, else pop the screen.
    void backAction() override;
    // The close button: pops the screen at once.
    void closeAction();

    // Made on first use.
    std::shared_ptr<WKWebView> wkWebView();
    std::shared_ptr<UIProgressView> progressView();
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }

    // WKNavigationDelegate.
    void decidePolicyForNavigationAction(const std::shared_ptr<WKWebView>& webView,
                                         const std::shared_ptr<WKNavigationAction>& navigationAction,
                                         std::function<void(WKNavigationActionPolicy)> decisionHandler) override;
    void didStartProvisionalNavigation(const std::shared_ptr<WKWebView>& webView,
                                       const WKNavigationPtr& navigation) override;
    void didCommitNavigation(const std::shared_ptr<WKWebView>& webView, const WKNavigationPtr& navigation) override;
    void didFinishNavigation(const std::shared_ptr<WKWebView>& webView, const WKNavigationPtr& navigation) override;
    void didFailNavigation(const std::shared_ptr<WKWebView>& webView, const WKNavigationPtr& navigation,
                           const std::shared_ptr<NSError>& error) override;
    void didFailProvisionalNavigation(const std::shared_ptr<WKWebView>& webView, const WKNavigationPtr& navigation,
                                      const std::shared_ptr<NSError>& error) override;

    // WKScriptMessageHandler.
    void didReceiveScriptMessage(const std::shared_ptr<WKUserContentController>& userContentController,
                                 const std::shared_ptr<WKScriptMessage>& message) override;

    // ZUVCoinBanlaceControllerDelegate: a recharge that succeeded reloads
    // the page, so it shows the new balance.
    void rechargeSuccess(ZUVCoinBanlaceController& coinBalanceVc, bool success) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVPersonInfo> userInfo_;
    std::optional<NSURL> url_;
    std::shared_ptr<WKWebView> webView_;
    std::shared_ptr<UIProgressView> progressView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIButton> closeButton_;
    std::unique_ptr<KeyValueObservation> progressObservation_;
    std::unique_ptr<KeyValueObservation> titleObservation_;
    // A load that waits for the way back to the oldest page.
    std::optional<URLRequest> pendingRequest_;
    WKNavigationPtr returnNavigation_;
    // A refused message is logged once per page.
    bool loggedRefusedOrigin_ = false;

    void progressChanged(double progress);
    // Sends the waiting load once `navigation` (the way back) committed or
    // failed; answers whether it did.
    bool loadPendingRequestAfter(const WKNavigationPtr& navigation);
    void navigationEnded();
    void handleSuperCall(int64_t command, const Json& body);
    void handleRetSuperCall(int64_t command, const WKFrameInfo& sender);
    // Whether a message came from the main frame of a document of the app's
    // own web site: only such a page may open screens or get the token and
    // the device id (answers go to the main frame, and an own page may hold
    // another site's frame).
    bool senderIsOwnSite(const WKFrameInfo& sender);
    void answer(const char* callback, const std::string& text);
};
