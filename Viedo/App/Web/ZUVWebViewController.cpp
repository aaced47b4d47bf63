/*
 * Shows a web page under the app's own bar with progress, title and a close button, and acts on
 * the messages its scripts post. viewDidLoad() lays out the views, but loadUrl() may create the
 * web view and start loading before that, so the callbacks cope with views that do not exist yet.
 * Observers and navigation callbacks keep the bar current through updateStatus(). Script messages
 * enter at didReceiveScriptMessage(), go to one of two handlers by name, and are answered through
 * answer(). url_ keeps the last accepted address for the reload after a recharge.
 */
#include "App/Web/ZUVWebViewController.h"

#include "App/Router/ZUVJumpTool.h"
#include "App/Web/ZUVWebBridge.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "JsonValue.h"
#include "Log.h"
#include "Settings.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Wallet/ZUVCoinBanlaceController.h"
#include "UIApplication.h"
#include "UIButton.h"
#include "UILabel.h"
#include "UINavigationController.h"
#include "UIProgressView.h"
#include "UIRectEdge.h"
#include "UIScreen.h"
#include "UIScrollView.h"
#include "URLRequest.h"
#include "WKScriptMessage.h"

namespace {

constexpr double kBarItemTop = 20;
constexpr double kBarItemHeight = 44;
constexpr double kTitleWidthShare = 0.35;
constexpr double kCloseLeft = 50;
constexpr double kCloseWidth = 50;
constexpr double kMinimumFontSize = 10;

}  // namespace

ZUVWebViewController::~ZUVWebViewController() {
    progressObservation_.reset();
    titleObservation_.reset();
    // Reads the member rather than calling wkWebView(), which would create a web view and use
    // shared_from_this(), impossible during destruction.
    if (!webView_) return;
    webView_->stopLoading();
    webView_->setUIDelegate({});
    webView_->setNavigationDelegate({});
    auto contents = webView_->configuration()->userContentController;
    contents->removeScriptMessageHandlerForName(ZUVWebBridge::kSuperCall);
    contents->removeScriptMessageHandlerForName(ZUVWebBridge::kRetSuperCall);
}

bool ZUVWebViewController::lookupAction(const std::string& name, ActionHandler* handler) {
    // The text has to equal the one given to addTarget() in viewDidLoad(). Names not in this table
    // go on to the base class.
    static const ActionTable<ZUVWebViewController> actions{{"closeAction", &ZUVWebViewController::closeAction}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

// The views --------------------------------------------------------------------------------

std::shared_ptr<WKWebView> ZUVWebViewController::wkWebView() {
    // Made by whichever of loadUrl() and viewDidLoad() comes first; later calls get the same view.
    // The screen must already be owned by a shared_ptr, because of shared_from_this() below, so a
    // constructor cannot call this.
    if (webView_) return webView_;
    auto configuration = WKWebViewConfiguration::create();
    configuration->preferences->minimumFontSize = kMinimumFontSize;
    configuration->preferences->javaScriptEnabled = true;
    configuration->preferences->javaScriptCanOpenWindowsAutomatically = false;
    configuration->processPool = WKProcessPool::create();
    // Handlers are held weakly: the page never keeps this screen alive.
    auto self = std::static_pointer_cast<ZUVWebViewController>(shared_from_this());
    std::weak_ptr<WKScriptMessageHandler> handler = std::static_pointer_cast<WKScriptMessageHandler>(self);
    // Both names arrive at didReceiveScriptMessage(), which tells them apart by the message's
    // name. A name added here also has to be removed in the destructor.
    configuration->userContentController->addScriptMessageHandler(handler, ZUVWebBridge::kSuperCall);
    configuration->userContentController->addScriptMessageHandler(handler, ZUVWebBridge::kRetSuperCall);

    webView_ = WKWebView::create(CGRectZero, configuration);
    webView_->setUIDelegate(std::static_pointer_cast<WKUIDelegate>(self));
    webView_->setNavigationDelegate(std::static_pointer_cast<WKNavigationDelegate>(self));
    webView_->setAllowsBackForwardNavigationGestures(true);
    std::weak_ptr<ZUVWebViewController> weakSelf = self;
    // The screen owns the observation, so the callback holds the screen weakly; a strong pointer
    // could keep both alive for good. A value that is no number counts as 0, which hides the
    // progress view.
    progressObservation_ = webView_->observeValueForKeyPath(
        "estimatedProgress", NSKeyValueObservingOptionNew, [weakSelf](const KeyValueChange& change) {
            if (auto page = weakSelf.lock()) page->progressChanged(change.newValue.json().is_number()
                                                                       ? change.newValue.json().get<double>()
                                                                       : 0);
        });
    // The engine may report a page's title after its load finished: a
    // title that arrives once the load is over refreshes the bar too.
    titleObservation_ = webView_->observeValueForKeyPath(
        "title", NSKeyValueObservingOptionNew, [weakSelf](const KeyValueChange&) {
            // A title that arrives during a load is left alone here, since navigationEnded()
            // refreshes the bar when the load is over.
            auto page = weakSelf.lock();
            if (page && page->webView_ && !page->webView_->isLoading()) page->updateStatus();
        });
    webView_->setClipsToBounds(true);
    webView_->scrollView()->setClipsToBounds(false);
    return webView_;
}

std::shared_ptr<UIProgressView> ZUVWebViewController::progressView() {
    if (progressView_) return progressView_;
    progressView_ = UIProgressView::create();
    progressView_->setTrackTintColor(UIColor_Extend::colorWithRGBHex(0xFFD5D5));
    progressView_->setProgressTintColor(UIColor_Extend::colorWithRGBHex(0xFF7971));
    // didStartProvisionalNavigation() shows it, or any progress between 0 and 1.
    progressView_->setHidden(true);
    return progressView_;
}

void ZUVWebViewController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    setEdgesForExtendedLayout(UIRectEdgeNone);
    CGRect bounds = view()->bounds();
    double width = bounds.size.width;
    double barHeight = ZUVNavigationBar::kHeight;

    auto page = wkWebView();
    page->setFrame(CGRectMake(0, barHeight, width, bounds.size.height - barHeight));
    page->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view()->addSubview(page);
    // Added after the page and at the same top, so it lies over the page's first points instead of
    // pushing the page down.
    auto progress = progressView();
    progress->setFrame(CGRectMake(0, barHeight, width, kProgressHeight));
    view()->addSubview(progress);

    addZUVNavigationBar_Back();
    addZUVNavigationBar();
    // Centred with 35% of the width: on a bar 375 wide the label is 131.25 wide and starts at
    // 121.875, clear of the close button, which ends at 100.
    titleLabel_ = UILabel::create(
        CGRectMake((width - width * kTitleWidthShare) / 2, kBarItemTop, width * kTitleWidthShare, kBarItemHeight));
    titleLabel_->setTextColor(UIColor::whiteColor());
    titleLabel_->setFont(MakeSystemFont(17));
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    // The screen's own title stands here until updateStatus() runs for the first time.
    titleLabel_->setText(title());
    bar()->addSubview(titleLabel_);

    closeButton_ = UIButton::create(CGRectMake(kCloseLeft, kBarItemTop, kCloseWidth, kBarItemHeight));
    closeButton_->setTitle(kCloseTitle, UIControlStateNormal);
    closeButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    closeButton_->titleLabel()->setFont(MakeSystemFont(16));
    closeButton_->addTarget(shared_from_this(), "closeAction", UIControlEventTouchUpInside);
    // Not needed on the first page, where the back choice already leaves the screen;
    // updateStatus() shows it later.
    closeButton_->setHidden(true);
    bar()->addSubview(closeButton_);
}

// Loading ----------------------------------------------------------------------------------

bool ZUVWebViewController::opensURL(const std::optional<NSURL>& url) {
    // Other schemes and a missing address are refused with a warning. loadUrl() deals with null
    // itself and does not ask about it.
    if (url && (url->isHTTP() || url->isHTTPS())) return true;
    // The scheme only: the rest may carry anything.
    Log::warning("web page: refused to open an address that is no web page ({})",
                 url ? url->scheme() + ":" : "no URL");
    return false;
}

void ZUVWebViewController::loadUrl(const std::optional<NSURL>& url) {
    // A refused address leaves url_ and the running load as they were, while null clears url_ and
    // loads nothing.
    if (url && !opensURL(url)) return;
    url_ = url;
    if (!url) return;
    auto page = wkWebView();
    // Skips the local cache, so the reload after a recharge fetches the page anew.
    URLRequest request(*url, URLRequestCachePolicy::ReloadIgnoringLocalCacheData, kLoadTimeout);
    // The reloaded page starts a fresh history after the oldest one: the
    // request goes once the way back there has committed, so it replaces
    // everything after it.
    pendingRequest_.reset();
    // Forgetting an earlier way back makes the latest call win: when that navigation commits it no
    // longer matches, and its request is not sent.
    returnNavigation_.reset();
    // With A and B in the back list and C on screen, the view returns to A and the request waits.
    // Once A commits, the new page follows A, and B and C are gone from the history.
    if (page->canGoBack() && !page->backForwardList()->backList().empty()) {
        returnNavigation_ = page->goToBackForwardListItem(page->backForwardList()->backList().front());
        // Without a navigation to wait for, no callback would ever send the request, so it goes
        // out directly below.
        if (returnNavigation_) {
            pendingRequest_ = request;
            return;
        }
    }
    page->loadRequest(request);
}

bool ZUVWebViewController::loadPendingRequestAfter(const WKNavigationPtr& navigation) {
    // Only the way back that loadUrl() started may release the request. returnNavigation_ is
    // tested for null first, as a callback with a null navigation would otherwise equal an empty
    // one.
    if (!returnNavigation_ || navigation != returnNavigation_ || !pendingRequest_) return false;
    // Copied and cleared before loading, so callbacks of the new load find nothing waiting and the
    // request goes out once.
    URLRequest request = *pendingRequest_;
    pendingRequest_.reset();
    returnNavigation_.reset();
    if (webView_) webView_->loadRequest(request);
    return true;
}

void ZUVWebViewController::progressChanged(double progress) {
    // A load started before viewDidLoad() can report progress while there is no view to show it.
    if (!progressView_) return;
    progressView_->setProgress(static_cast<float>(progress));
    // Visible strictly between the ends: 0.4 shows it, 0 and 1 hide it.
    progressView_->setHidden(progress <= 0 || progress >= 1);
}

void ZUVWebViewController::updateStatus() {
    // The label and button exist only after viewDidLoad(), and a load may end sooner.
    if (!titleLabel_ || !closeButton_ || !webView_) return;
    // Once there is a page to go back to, the back choice steps through pages instead of leaving,
    // so the close button appears as the direct way out and the title follows the page.
    if (webView_->canGoBack()) {
        titleLabel_->setText(webView_->title());
        closeButton_->setHidden(false);
    } else {
        titleLabel_->setText(NSNull_m::replaceNull(title(), webView_->title()));
        closeButton_->setHidden(true);
    }
}

void ZUVWebViewController::navigationEnded() {
    // Goes through the accessor, which makes the view if a load ends before viewDidLoad(); that
    // later places the same view.
    progressView()->setHidden(true);
    updateStatus();
}

void ZUVWebViewController::backAction() {
    // Steps back one page at a time and leaves the screen only from the oldest page.
    if (webView_ && webView_->canGoBack())
        webView_->goBack();
    else
        ZUVBaseViewController::backAction();
}

// Names the base version on purpose: this class's backAction() would go back one page while there
// is one.
void ZUVWebViewController::closeAction() { ZUVBaseViewController::backAction(); }

void ZUVWebViewController::rechargeSuccess(ZUVCoinBanlaceController&, bool success) {
    // Loads the address last given to loadUrl(), not a page the user reached from there by links.
    // Without an address this does nothing.
    if (success) loadUrl(url_);
}

// Navigation -------------------------------------------------------------------------------

void ZUVWebViewController::decidePolicyForNavigationAction(
    const std::shared_ptr<WKWebView>&, const std::shared_ptr<WKNavigationAction>& navigationAction,
    std::function<void(WKNavigationActionPolicy)> decisionHandler) {
    const NSURL& url = navigationAction->request.url;
    if (!url.isHTTP() && !url.isHTTPS()) {
        auto application = UIApplication::sharedApplication();
        if (application->canOpenURL(url)) application->openURL(url);
    }
    decisionHandler(WKNavigationActionPolicyAllow);
}

void ZUVWebViewController::didStartProvisionalNavigation(const std::shared_ptr<WKWebView>&,
                                                         const WKNavigationPtr&) {
    progressView()->setHidden(false);
}

void ZUVWebViewController::didCommitNavigation(const std::shared_ptr<WKWebView>&,
                                               const WKNavigationPtr& navigation) {
    // The result is not needed: other navigations simply carry on, and the callbacks for their end
    // settle the bar.
    loadPendingRequestAfter(navigation);
}

void ZUVWebViewController::didFinishNavigation(const std::shared_ptr<WKWebView>&, const WKNavigationPtr&) {
    // A navigation commits before it finishes, so a waiting request has already been sent by now.
    navigationEnded();
}

void ZUVWebViewController::didFailNavigation(const std::shared_ptr<WKWebView>&, const WKNavigationPtr& navigation,
                                             const std::shared_ptr<NSError>&) {
    // If the way back fails, the waiting request is sent all the same and the bar is left to that
    // load. Any other failure ends the progress here.
    if (!loadPendingRequestAfter(navigation)) navigationEnded();
}

void ZUVWebViewController::didFailProvisionalNavigation(const std::shared_ptr<WKWebView>&,
                                                        const WKNavigationPtr& navigation,
                                                        const std::shared_ptr<NSError>&) {
    // The way back can also fail before it commits; without this call its request would stay
    // waiting.
    if (!loadPendingRequestAfter(navigation)) navigationEnded();
}

// The script bridge ------------------------------------------------------------------------

void ZUVWebViewController::didReceiveScriptMessage(const std::shared_ptr<WKUserContentController>&,
                                                   const std::shared_ptr<WKScriptMessage>& message) {
    if (!message) return;
    // Anything but a JSON object is dropped without an answer to the page.
    const Json* body = ZUVWebBridge::messageBody(message->body());
    if (!body) return;
    int64_t command = ZUVWebBridge::command(*body);
    if (message->name() == ZUVWebBridge::kSuperCall) {
        // One check covers all of these commands, since it comes before the switch. For
        // RetSuperCall the frame is passed on and the handler decides by command.
        if (senderIsOwnSite(message->frameInfo())) handleSuperCall(command, *body);
    } else if (message->name() == ZUVWebBridge::kRetSuperCall) {
        handleRetSuperCall(command, message->frameInfo());
    }
}

void ZUVWebViewController::handleSuperCall(int64_t command, const Json& body) {
    auto router = ZUVJumpTool::shareInstance();
    // A lambda, so only the commands that log the body build its text. Replacing bytes that are
    // not UTF-8 keeps dump() from throwing on them.
    auto bodyText = [&body] { return body.dump(-1, ' ', false, Json::error_handler_t::replace); };
    switch (command) {
        case ZUVWebBridge::kShowVideo: {
            Log::debug("<<<<<<<<<< ShowVideo发送给iOS的数据 >>>>>>>>>>>>>>\n{}", bodyText());
            // The text "12" and the number 12 both open video 12; 12.5, 0 or a missing "vid" open
            // nothing.
            if (auto vid = ZUVWebBridge::positiveId(body, "vid"))
                router->jumpToVideoDetailVideoId(ZUVJumpTool::getCurrentNaviVc(), *vid);
            break;
        }
        case ZUVWebBridge::kShowTopic: {
            Log::debug("<<<<<<<<<< ShowTopic发给iOS的数据 >>>>>>>>>>>>>>\n{}", bodyText());
            if (auto topicId = ZUVWebBridge::positiveId(body, "topic_id"))
                router->jumpToTopicDetail(ZUVJumpTool::getCurrentNaviVc(), *topicId);
            break;
        }
        case ZUVWebBridge::kShowUserHome: {
            Log::debug("<<<<<<<<<< ShowUserHome发给iOS的数据 >>>>>>>>>>>>>>\n{}", bodyText());
            if (auto uid = ZUVWebBridge::positiveId(body, "uid")) {
                auto person = ZUVPersonInfo::create();
                // Only the uid is known here, so the record's other fields keep their defaults.
                person->uid = *uid;
                router->jumpToUserCenter(ZUVJumpTool::getCurrentNaviVc(), person, Value());
            }
            break;
        }
        case ZUVWebBridge::kRecharge: {
            auto recharge = ZUVCoinBanlaceController::create();
            auto self = std::static_pointer_cast<ZUVWebViewController>(shared_from_this());
            // Makes this screen the one whose rechargeSuccess() is called, which loads the page
            // again after a payment.
            recharge->setDelegate(std::static_pointer_cast<ZUVCoinBanlaceControllerDelegate>(self));
            // Read as leniently as "cmd": a page that names no amount gives 0.
            recharge->needBiAmount = JsonValue::integerValue(JsonValue::member(body, "biAmount"));
            if (auto navigation = navigationController()) navigation->pushViewController(recharge, true);
            auto myself = ZUVPersonInfo::getMyself();
            // The event carries "1" for a signed-in user with a VIP level above 0 and "0" for
            // everyone else, signed out included. The VIP page command below reports "2".
            bool vip = ZUVLoginToken::getLoginState() && myself && myself->vipLevelInfo().level > 0;
            ZUVStatisticData::defaltStat()->trackEvent(kBridgeEvent, vip ? "1" : "0", kBridgePosition, std::nullopt,
                                                       nullptr);
            break;
        }
        case ZUVWebBridge::kShowVipPage: {
            auto myself = ZUVPersonInfo::getMyself();
            // Without a signed-in user the login view appears instead and no event is recorded.
            // Nothing here resumes the command after the login.
            if (ZUVLoginToken::getLoginState() && myself) {
                ZUVBaseModel::gotoImageUserVipLevel(myself, navigationController());
                ZUVStatisticData::defaltStat()->trackEvent(kBridgeEvent, "2", kBridgePosition, std::nullopt,
                                                           nullptr);
            } else {
                ZUVLoginRegisterView::show();
            }
            break;
        }
        default:
            break;
    }
}

void ZUVWebViewController::handleRetSuperCall(int64_t command, const WKFrameInfo& sender) {
    switch (command) {
        case ZUVWebBridge::kUserInfo:
            // The answer can contain a login token, so it goes only to the app's own site; for
            // others the callback is simply not called.
            if (!senderIsOwnSite(sender)) return;
            // The record is about userInfo_; the signed-in user only decides the "online" member.
            answer(ZUVWebBridge::kUserInfoCallback,
                   ZUVWebBridge::userInfoAnswer(userInfo_, ZUVLoginToken::getLoginState(),
                                                ZUVPersonInfo::getMyself()));
            break;
        case ZUVWebBridge::kDeviceModel:
            answer(ZUVWebBridge::kDeviceModelCallback, ZUVStatisticData::deviceModel());
            break;
        case ZUVWebBridge::kDeviceId:
            // The device's identifier is held back from other sites in the same way as the user's
            // record.
            if (!senderIsOwnSite(sender)) return;
            answer(ZUVWebBridge::kDeviceIdCallback, ZUVStatisticData::getIDFV());
            break;
        default:
            break;
    }
}

bool ZUVWebViewController::senderIsOwnSite(const WKFrameInfo& sender) {
    auto origin = sender.originURL();
    // Judges the frame that sent the message, not the address the web view shows. An embedded
    // frame is refused even when it comes from the site itself.
    if (sender.isMainFrame &&
        ZUVWebBridge::isOwnSite(origin, Settings::sharedSettings()->secret(SettingsKey::webSiteBase)))
        return true;
    // Logged once per screen, so a page that keeps posting cannot flood the log; later messages
    // are refused silently.
    if (!loggedRefusedOrigin_) {
        loggedRefusedOrigin_ = true;
        Log::warning("web page: a message from {} outside the app's web site ({}://{}) was refused",
                     sender.isMainFrame ? "a page" : "a frame", sender.securityOrigin.protocol,
                     sender.securityOrigin.host);
    }
    return false;
}

void ZUVWebViewController::answer(const char* callback, const std::string& text) {
    if (!webView_) return;
    // The answer travels as one quoted text, so a page that wants the members of a JSON answer has
    // to parse it. The completion only logs, for example when the page lacks the callback
    // function, and captures nothing, so it may run after the screen is gone.
    webView_->evaluateJavaScript(ZUVWebBridge::callbackScript(callback, text),
                                 [](const Value& result, const std::shared_ptr<NSError>& error) {
                                     Log::debug("{}----{}", result.toJson().dump(-1, ' ', false,
                                                                                 Json::error_handler_t::replace),
                                                error ? error->localizedDescription() : "(null)");
                                 });
}
