/*
 * Turns calls on the view into engine calls, and the engine's reports into delegate calls and
 * key-value notices. A load makes a navigation object that waits in requestedNavigation_ until the
 * engine reports a provisional start; it then becomes currentNavigation_, which the later reports
 * carry. A run-loop timer watches a loadRequest and is cancelled when the page commits, fails or
 * is stopped. Title, URL, progress and history hold what the engine last reported. Frames are
 * copied from the engine only while the view is in a window; one that arrives outside is
 * remembered and fetched on return.
 */
#include "WKWebView.h"

#include <cmath>

#include "AnswerOnce.h"
#include "Clock.h"
#include "UIScreen.h"
#include "UIScreenEdgePanGestureRecognizer.h"
#include "UIScrollView.h"
#include "URLError.h"
#include "WebContentView.h"
#include "WebEngineFactory.h"

namespace {

// Both valueForKey and the change notice for "URL" go through here, so observers and readers see a
// missing URL in the same form.
Value urlValue(const std::optional<NSURL>& url) {
    return url ? Value(url->absoluteString()) : Value();
}

// How far a swipe from an edge must travel, as a share of the width, to
// go back or forward when the finger lifts.
constexpr double kSwipeShare = 0.3;

}  // namespace

std::shared_ptr<WKWebView> WKWebView::create(CGRect frame, std::shared_ptr<WKWebViewConfiguration> configuration) {
    return createObject<WKWebView>([&](WKWebView& view) {
        return view.initWithFrameConfiguration(frame, std::move(configuration));
    });
}

WKWebView::WKWebView() = default;

bool WKWebView::initWithFrameConfiguration(CGRect frame, std::shared_ptr<WKWebViewConfiguration> configuration) {
    if (!UIView::initWithFrame(frame)) return false;
    configuration_ = configuration ? std::move(configuration) : WKWebViewConfiguration::create();
    setBackgroundColor(UIColor::whiteColor());

    scrollView_ = UIScrollView::create(bounds());
    scrollView_->setScrollEnabled(false);
    scrollView_->scrollsToTop = false;
    scrollView_->showsHorizontalScrollIndicator = false;
    scrollView_->showsVerticalScrollIndicator = false;
    scrollView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    contentView_ = WebContentView::create(bounds());
    contentView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    scrollView_->addSubview(contentView_);
    addSubview(scrollView_);

    auto self = sharedWebView();
    WebEngineSetup setup;
    // The view owns the engine, so the engine gets only a weak reference back; a strong one would
    // keep both alive for good.
    setup.client = std::weak_ptr<WebEngineClient>(std::shared_ptr<WebEngineClient>(self));
    setup.preferences = configuration_->preferences ? configuration_->preferences : WKPreferences::create();
    setup.websiteDataStore = configuration_->websiteDataStore;
    engine_ = WebEngineFactory::shared()->makeEngine(setup);
    // Giving up here comes before the names observer is added, so the destructor finds
    // namesObserver_ still 0 and has nothing to remove.
    if (!engine_) return false;
    contentView_->setEngine(engine_.get());

    if (auto controller = configuration_->userContentController) {
        // An observer is called only on later changes, so the names registered before this view
        // existed must be handed over here.
        engine_->setScriptMessageHandlerNames(controller->scriptMessageHandlerNames());
        // The controller stores this callback and the view holds the controller through its
        // configuration, so a strong capture would form a cycle.
        std::weak_ptr<WKWebView> weak = self;
        namesObserver_ = controller->addNamesObserver([weak](const std::set<std::string>& names) {
            if (auto view = weak.lock()) view->engine_->setScriptMessageHandlerNames(names);
        });
    }
    updateViewport();
    return true;
}

WKWebView::~WKWebView() {
    NSRunLoop::mainRunLoop().cancel(timeout_);
    if (namesObserver_ && configuration_ && configuration_->userContentController) {
        configuration_->userContentController->removeNamesObserver(namesObserver_);
    }
    // The content view has a bare pointer to the engine and may outlive this view if someone else
    // holds it, so the pointer is cleared before the engine is destroyed.
    if (contentView_) contentView_->setEngine(nullptr);
    engine_.reset();
}

std::shared_ptr<WKWebView> WKWebView::sharedWebView() const {
    return std::static_pointer_cast<WKWebView>(sharedView());
}

std::shared_ptr<WKBackForwardList> WKWebView::backForwardList() const {
    return WKBackForwardList::create(history_.back, history_.current, history_.forward);
}

// Loading.

WKNavigationPtr WKWebView::beginNavigation() {
    // The bounds may have changed since the last layout pass, so the engine learns the present
    // size before it starts to load.
    updateViewport();
    requestedNavigation_ = WKNavigation::create();
    return requestedNavigation_;
}

WKNavigationPtr WKWebView::loadRequest(const URLRequest& request) {
    auto navigation = beginNavigation();
    // The URL and the timer are set before the engine is called, because the engine may ask for
    // the policy during that call: engineDecidePolicy compares against this URL, and a refusal
    // must find the timer to cancel it.
    requestedURL_ = request.url.absoluteString();
    startTimeout(request.effectiveTimeout());
    engine_->loadRequest(request);
    return navigation;
}

WKNavigationPtr WKWebView::loadHTMLString(const std::string& html, const std::optional<NSURL>& baseURL) {
    auto navigation = beginNavigation();
    requestedURL_.clear();
    // A load from a string has no time-out, and the timer of an earlier request must not fire into
    // it.
    cancelTimeout();
    engine_->loadHTMLString(html, baseURL);
    return navigation;
}

WKNavigationPtr WKWebView::reload() {
    if (!url_) return nullptr;
    auto navigation = beginNavigation();
    requestedURL_.clear();
    engine_->reload();
    return navigation;
}

void WKWebView::stopLoading() {
    cancelTimeout();
    engine_->stopLoading();
}

WKNavigationPtr WKWebView::goBack() {
    // The check comes before beginNavigation, so a call with nowhere to go leaves a waiting
    // requestedNavigation_ untouched.
    if (!canGoBack()) return nullptr;
    auto navigation = beginNavigation();
    engine_->goBack();
    return navigation;
}

WKNavigationPtr WKWebView::goForward() {
    if (!canGoForward()) return nullptr;
    auto navigation = beginNavigation();
    engine_->goForward();
    return navigation;
}

WKNavigationPtr WKWebView::goToBackForwardListItem(const WKBackForwardListItemPtr& item) {
    // Only the back and forward lists are searched, so asking for the current item returns null.
    bool inHistory = std::find(history_.back.begin(), history_.back.end(), item) != history_.back.end() ||
                     std::find(history_.forward.begin(), history_.forward.end(), item) != history_.forward.end();
    if (!item || !inHistory) return nullptr;
    auto navigation = beginNavigation();
    engine_->goToBackForwardListItem(item);
    return navigation;
}

void WKWebView::evaluateJavaScript(const std::string& script, JavaScriptCompletion completionHandler) {
    // The wrapper gives the engine something it can call even when the caller passed no
    // completion.
    engine_->evaluateJavaScript(script, [completionHandler](const Value& result, const std::shared_ptr<NSError>& error) {
        if (completionHandler) completionHandler(result, error);
    });
}

// The request's time-out, on the run loop's clock.

void WKWebView::startTimeout(double seconds) {
    // There is one timer for the view, so a new request replaces the deadline of the one before.
    cancelTimeout();
    std::weak_ptr<WKWebView> weak = sharedWebView();
    // The deadline is absolute on the monotonic clock, so setting the system time does not move
    // it. Started at 50.0 with 60 seconds, it is due at 110.0.
    timeout_ = NSRunLoop::mainRunLoop().schedule(Clock::monotonicTime() + seconds, RunLoopMode::Common, [weak] {
        if (auto view = weak.lock()) view->requestTimedOut();
    });
}

void WKWebView::cancelTimeout() {
    if (!timeout_) return;
    NSRunLoop::mainRunLoop().cancel(timeout_);
    timeout_ = nullptr;
}

void WKWebView::requestTimedOut() {
    // The timer has already fired, so its handle is dropped without a cancel.
    timeout_ = nullptr;
    auto navigation = currentNavigation_ ? currentNavigation_ : requestedNavigation_;
    requestedNavigation_ = nullptr;
    // Set before stopLoading, because the engine may report the cancellation during that call.
    // engineDidFailNavigation then sees the flag and swallows the report, so the delegate hears of
    // one failure, the time-out, and not a second one.
    timedOut_ = true;
    engine_->stopLoading();
    auto self = sharedWebView();
    if (auto delegate = navigationDelegate()) {
        delegate->didFailProvisionalNavigation(self, navigation, URLError::make(URLErrorKind::TimedOut, requestedURL_));
    }
}

// The engine's reports.

void WKWebView::engineDecidePolicy(const WebEngineNavigationRequest& navigation, std::function<void(bool)> decision) {
    std::weak_ptr<WKWebView> weak = sharedWebView();
    // A navigation counts as the one from loadRequest when its URL text is equal and it stays in
    // this window. Refusing a navigation to a different URL thus leaves the timer and the waiting
    // navigation alone.
    bool mayBeRequested = !navigation.targetsNewWindow && navigation.request.url.absoluteString() == requestedURL_;
    auto answer = [weak, decision = std::move(decision), mayBeRequested](WKNavigationActionPolicy policy) {
        // Every policy other than allow counts as a refusal.
        bool allow = policy == WKNavigationActionPolicyAllow;
        // A cancelled load of ours never starts, so it cannot time out.
        if (!allow && mayBeRequested) {
            if (auto view = weak.lock()) {
                view->cancelTimeout();
                view->requestedNavigation_ = nullptr;
            }
        }
        decision(allow);
    };
    auto delegate = navigationDelegate();
    if (!delegate) {
        answer(WKNavigationActionPolicyAllow);
        return;
    }
    auto action = WKNavigationAction::create();
    action->request = navigation.request;
    action->navigationType = navigation.navigationType;
    action->userGesture = navigation.userGesture;
    action->targetsNewWindow = navigation.targetsNewWindow;
    // Cancel is passed as the default answer here, whereas having no delegate at all means allow.
    delegate->decidePolicyForNavigationAction(
        sharedWebView(), action,
        answerOnce<WKNavigationActionPolicy>(std::move(answer), {WKNavigationActionPolicyCancel}));
}

void WKWebView::engineDidStartProvisionalNavigation() {
    // A navigation the page starts itself, such as a followed link, has no waiting object, so it
    // gets a new one.
    currentNavigation_ = requestedNavigation_ ? requestedNavigation_ : WKNavigation::create();
    requestedNavigation_ = nullptr;
    // A mark left by an earlier time-out must not hide a later cancellation of this navigation.
    timedOut_ = false;
    if (auto delegate = navigationDelegate()) delegate->didStartProvisionalNavigation(sharedWebView(), currentNavigation_);
}

void WKWebView::engineDidReceiveServerRedirect() {
    if (auto delegate = navigationDelegate()) {
        delegate->didReceiveServerRedirectForProvisionalNavigation(sharedWebView(), currentNavigation_);
    }
}

void WKWebView::engineDidCommitNavigation() {
    // The time-out covers only the wait for content; from here on a slow page may take as long as
    // it needs.
    cancelTimeout();
    if (auto delegate = navigationDelegate()) delegate->didCommitNavigation(sharedWebView(), currentNavigation_);
}

void WKWebView::engineDidFinishNavigation() {
    cancelTimeout();
    if (auto delegate = navigationDelegate()) delegate->didFinishNavigation(sharedWebView(), currentNavigation_);
}

void WKWebView::engineDidFailNavigation(bool provisional, const std::shared_ptr<NSError>& error) {
    cancelTimeout();
    // Only a cancellation is swallowed, and only once, since the flag is cleared; other errors
    // still reach the delegate after a time-out.
    if (timedOut_ && URLError::isKind(error, URLErrorKind::Cancelled)) {
        timedOut_ = false;  // reported as the time-out already
        return;
    }
    auto navigation = currentNavigation_ ? currentNavigation_ : requestedNavigation_;
    auto delegate = navigationDelegate();
    if (!delegate) return;
    if (provisional) {
        delegate->didFailProvisionalNavigation(sharedWebView(), navigation, error);
    } else {
        delegate->didFailNavigation(sharedWebView(), navigation, error);
    }
}

// The new value is stored before observers are told, so one that reads the view's getter sees the
// new value. An equal value is dropped without a notice. The key must be one that valueForKey
// answers with the same member.
template <class T>
void WKWebView::changeValue(const char* key, T& member, T newValue) {
    if (member == newValue) return;
    T old = std::exchange(member, std::move(newValue));
    if (isObserved(key)) didChangeValueForKey(key, Value(old), Value(member));
}

void WKWebView::engineTitleChanged(const std::string& title) {
    changeValue("title", title_, title);
}

void WKWebView::engineURLChanged(const std::optional<NSURL>& url) {
    // This follows the steps of changeValue by hand, because an optional URL has to pass through
    // urlValue to become a Value.
    if (url_ == url) return;
    auto old = std::exchange(url_, url);
    if (isObserved("URL")) didChangeValueForKey("URL", urlValue(old), urlValue(url_));
}

void WKWebView::engineProgressChanged(double progress) {
    // Clamping comes before the comparison: after 1.0, a report of 1.2 becomes 1.0 again and sends
    // no notice.
    changeValue("estimatedProgress", progress_, std::clamp(progress, 0.0, 1.0));
}

void WKWebView::engineLoadingChanged(bool loading) {
    changeValue("loading", loading_, loading);
}

void WKWebView::engineHistoryChanged(const WebEngineHistory& history) {
    // canGoBack and canGoForward read history_, so the old answers must be taken before it is
    // replaced. Observers hear only of a changed answer: a back list growing from 0 to 1 items
    // sends a notice, from 1 to 2 none.
    bool couldGoBack = canGoBack();
    bool couldGoForward = canGoForward();
    history_ = history;
    if (couldGoBack != canGoBack() && isObserved("canGoBack")) {
        didChangeValueForKey("canGoBack", Value(couldGoBack), Value(canGoBack()));
    }
    if (couldGoForward != canGoForward() && isObserved("canGoForward")) {
        didChangeValueForKey("canGoForward", Value(couldGoForward), Value(canGoForward()));
    }
}

void WKWebView::engineScriptMessage(const std::string& name, const Value& body, const WKFrameInfo& frame) {
    // The result of the delivery is not used, so a message no handler takes is dropped silently.
    if (auto controller = configuration_->userContentController) {
        controller->deliverScriptMessage(name, body, frame, sharedWebView());
    }
}

void WKWebView::engineFrameAvailable() {
    // Outside a window nothing is copied. However many frames arrive meanwhile, they leave one
    // mark, and showFrame later makes a single copy.
    if (window()) {
        showFrame();
    } else {
        framePending_ = true;  // copied when the view is on screen again
    }
}

void WKWebView::showFrame() {
    framePending_ = false;
    // The scale is the one last given to the engine by updateViewport, not a fresh reading from
    // the screen.
    contentView_->showFrame(engine_->copyFrame(), viewportScale_);
}

void WKWebView::engineEditingChanged(bool editing) {
    contentView_->setEditing(editing);
}

void WKWebView::engineAlert(const std::string& message, std::function<void()> done) {
    auto delegate = UIDelegate();
    // The page waits for its answer, so without a delegate it must be given here. The confirm and
    // the prompt do the same, with false and with no text.
    if (!delegate) {
        done();
        return;
    }
    delegate->runJavaScriptAlertPanelWithMessage(sharedWebView(), message, answerOnce<>(std::move(done), {}));
}

void WKWebView::engineConfirm(const std::string& message, std::function<void(bool)> done) {
    auto delegate = UIDelegate();
    if (!delegate) {
        done(false);
        return;
    }
    // The default handed to answerOnce equals the answer given without a delegate.
    delegate->runJavaScriptConfirmPanelWithMessage(sharedWebView(), message, answerOnce<bool>(std::move(done), {false}));
}

void WKWebView::enginePrompt(const std::string& prompt, const std::string& defaultText,
                             std::function<void(std::optional<std::string>)> done) {
    auto delegate = UIDelegate();
    if (!delegate) {
        done(std::nullopt);
        return;
    }
    delegate->runJavaScriptTextInputPanelWithPrompt(
        sharedWebView(), prompt, defaultText,
        answerOnce<std::optional<std::string>>(std::move(done), {std::nullopt}));
}

void WKWebView::engineCloseRequested() {
    if (auto delegate = UIDelegate()) delegate->webViewDidClose(sharedWebView());
}

void WKWebView::engineContentProcessTerminated() {
    if (auto delegate = navigationDelegate()) delegate->webViewWebContentProcessDidTerminate(sharedWebView());
}

// The view.

Value WKWebView::valueForKey(const std::string& key) const {
    // These keys must match the ones used in the change notices, and the values are read at the
    // time of the call.
    if (key == "title") return title_;
    if (key == "URL") return urlValue(url_);
    if (key == "loading") return loading_;
    if (key == "estimatedProgress") return progress_;
    if (key == "canGoBack") return canGoBack();
    if (key == "canGoForward") return canGoForward();
    return UIView::valueForKey(key);
}

void WKWebView::updateViewport() {
    CGSize size = bounds().size;
    double scale = UIScreen::mainScreen()->scale();
    // An unchanged size and scale never reach the engine, so callers can run this as often as they
    // like. The stored scale starts at 0, so the first call gets through even for an empty frame,
    // given a nonzero screen scale.
    if (size.width == viewportSize_.width && size.height == viewportSize_.height && scale == viewportScale_) return;
    viewportSize_ = size;
    viewportScale_ = scale;
    engine_->setViewport(size, scale);
}

void WKWebView::layoutSubviews() {
    UIView::layoutSubviews();
    updateViewport();
}

void WKWebView::didMoveToWindow() {
    UIView::didMoveToWindow();
    // This also runs when the view leaves its window, and then there is nothing to show.
    if (!window()) return;
    updateViewport();
    if (framePending_) showFrame();
}

// Swipes from the edges.

void WKWebView::setAllowsBackForwardNavigationGestures(bool allows) {
    allowsSwipes_ = allows;
    // The two recognizers are made together the first time swipes are allowed, so testing one
    // stands for both. Later calls only enable or disable them, and a view that never allows
    // swipes has none.
    if (allows && !backSwipe_) {
        auto self = sharedWebView();
        // The action names must match the table in lookupAction, where they are turned into
        // methods.
        backSwipe_ = UIScreenEdgePanGestureRecognizer::create(self, "handleBackSwipe");
        backSwipe_->edges = UIRectEdgeLeft;
        forwardSwipe_ = UIScreenEdgePanGestureRecognizer::create(self, "handleForwardSwipe");
        forwardSwipe_->edges = UIRectEdgeRight;
        addGestureRecognizer(backSwipe_);
        addGestureRecognizer(forwardSwipe_);
    }
    if (backSwipe_) {
        backSwipe_->setEnabled(allows);
        forwardSwipe_->setEnabled(allows);
    }
}

void WKWebView::handleBackSwipe(const NSObjectPtr&) {
    // The swipe is judged only when the finger lifts, so moving back below the threshold before
    // that calls it off.
    if (backSwipe_->state() != UIGestureRecognizerStateEnded) return;
    // On a view 400 wide the threshold is 400 * 0.3 = 120: a travel of 130 goes back, one of 100
    // does nothing.
    if (backSwipe_->translationInView(sharedWebView()).x > bounds().size.width * kSwipeShare) goBack();
}

void WKWebView::handleForwardSwipe(const NSObjectPtr&) {
    if (forwardSwipe_->state() != UIGestureRecognizerStateEnded) return;
    // A swipe from the right edge moves left, so its x is negative and is negated first: -130
    // counts as 130 and passes a threshold of 120.
    if (-forwardSwipe_->translationInView(sharedWebView()).x > bounds().size.width * kSwipeShare) goForward();
}

bool WKWebView::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<WKWebView> actions{{"handleBackSwipe", &WKWebView::handleBackSwipe},
                                                {"handleForwardSwipe", &WKWebView::handleForwardSwipe}};
    // Names not in the table go on to UIView, so the actions it knows keep working.
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}
