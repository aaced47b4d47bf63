/*
 * Plays page loads as timed work on the main run loop, and the client hears of them only from
 * there, not from inside the call that caused them. A navigation runs from navigate() through the
 * client's policy answer to start(), which schedules either commit() and the finishStep() calls or
 * a fail(). load_ holds the one load under way, and steps_ the timers that belong to it, so both
 * must be dropped together. history_ changes its entries only at the commit, so a load that is
 * refused or fails earlier leaves it untouched.
 */
#include "ScriptedWebEngine.h"

#include <cmath>

#include "Clock.h"
#include "ScriptedWeb.h"
#include "URLError.h"

namespace {

// Finds the tags by exact lower-case match; a missing or reversed pair gives an empty title. In
// "<title>Hi</title>" the tags are at 0 and 9, the start moves on by the tag's 7 characters, and
// substr(7, 2) gives "Hi".
std::string titleOf(const std::string& html) {
    auto start = html.find("<title>");
    auto end = html.find("</title>");
    if (start == std::string::npos || end == std::string::npos || end < start) return {};
    start += 7;
    return html.substr(start, end - start);
}

}  // namespace

ScriptedWebEngine::ScriptedWebEngine(std::weak_ptr<WebEngineClient> client, std::shared_ptr<ScriptedWeb> web)
    : client_(std::move(client)), web_(std::move(web)) {}

ScriptedWebEngine::~ScriptedWebEngine() {
    cancelSteps();
}

// Work is dropped if the engine or the client has gone by the time it is due. The default delay of
// -1 is raised to 0, which still means a turn of the run loop and not a direct call.
void ScriptedWebEngine::later(std::function<void(WebEngineClient&)> work, double delay) {
    std::weak_ptr<int> alive = lifetime_;
    auto client = client_;
    auto handle = NSRunLoop::mainRunLoop().schedule(Clock::monotonicTime() + std::max(0.0, delay), RunLoopMode::Common,
                                                    [alive, client, work = std::move(work)] {
                                                        if (alive.expired()) return;
                                                        if (auto strong = client.lock()) work(*strong);
                                                    });
    // Only delayed work counts as a step of the load. Immediate work, such as a policy question or
    // the report of a failure, is not recorded and so survives cancelSteps().
    if (delay > 0) steps_.push_back(handle);
}

void ScriptedWebEngine::cancelSteps() {
    for (auto& step : steps_) NSRunLoop::mainRunLoop().cancel(step);
    steps_.clear();
}

// Navigations.

void ScriptedWebEngine::navigate(const NSURL& url, WKNavigationType type, bool userGesture, Move move,
                                 WKBackForwardListItemPtr target, bool newWindow) {
    WebEngineNavigationRequest navigation;
    navigation.request = URLRequest(url);
    navigation.navigationType = type;
    navigation.userGesture = userGesture;
    navigation.targetsNewWindow = newWindow;
    Load load{url, url, {}, move, std::move(target), false};
    // The page is copied from the table now, so changing the table while the policy is being
    // decided does not affect this load. A URL without a page still asks the policy and starts,
    // and fails only then.
    if (auto page = web_->pageFor(url.absoluteString())) {
        load.page = *page;
    } else {
        load.page.failure = URLError::make(URLErrorKind::CannotFindHost, url.absoluteString());
    }
    std::weak_ptr<int> alive = lifetime_;
    later([this, alive, navigation, load, newWindow](WebEngineClient& client) {
        // The client may keep this handler and answer long after, when the engine is gone, so it
        // checks the lifetime again before touching the engine. A new window's navigation ends
        // here even when allowed: this engine only asks.
        client.engineDecidePolicy(navigation, [this, alive, load, newWindow](bool allow) {
            if (!alive.expired() && allow && !newWindow) start(load);
        });
    });
}

void ScriptedWebEngine::start(Load load) {
    // The load being replaced is reported as cancelled, provisional if it had not committed. This
    // must come before load_ is overwritten, because fail() clears load_ and cancels the timers in
    // steps_.
    if (load_) fail(!load_->committed, URLError::make(URLErrorKind::Cancelled, load_->url.absoluteString()));
    load_ = std::move(load);
    loading_ = true;
    auto url = load_->url;
    later([url](WebEngineClient& client) {
        client.engineLoadingChanged(true);
        client.engineProgressChanged(0.1);
        client.engineURLChanged(url);
        client.engineEditingChanged(false);
        client.engineDidStartProvisionalNavigation();
    });
    // load_ stays set and isLoading() true until stopLoading() or another navigation ends the
    // load.
    if (load_->page.hangs) return;
    // Delays count from the start. With the default progress a plain page commits at 0.1, reports
    // 0.5 at 0.2 and finishes at 0.3; a redirect takes the 0.1 slot and moves each of these one
    // step later.
    double at = kStepInterval;
    if (!load_->page.redirectTo.empty()) {
        auto target = NSURL::URLWithString(load_->page.redirectTo);
        if (target) {
            // Only url moves to the target; initialURL keeps the address first asked for, and the
            // history item gets both. A redirect that does not parse as a URL is ignored and the
            // page loads in place.
            load_->url = *target;
            auto page = web_->pageFor(target->absoluteString());
            if (page) {
                load_->page = *page;
            } else {
                load_->page = ScriptedPage{};
                load_->page.failure = URLError::make(URLErrorKind::CannotFindHost, target->absoluteString());
            }
            later([target](WebEngineClient& client) {
                client.engineDidReceiveServerRedirect();
                client.engineURLChanged(target);
            }, at);
            at += kStepInterval;
        }
    }
    // Checked after the redirect, so the target's failure counts as well. No commit is scheduled
    // on this path, which is why the failure is always provisional.
    if (load_->page.failure) {
        auto error = load_->page.failure;
        std::weak_ptr<int> alive = lifetime_;
        later([this, alive, error](WebEngineClient&) {
            if (!alive.expired()) fail(true, error);
        }, at);
        return;
    }
    later([this](WebEngineClient&) { commit(); }, at);
    // The last progress value is what finishes the load, so a page needs at least one to finish.
    for (std::size_t i = 0; i < load_->page.progress.size(); ++i) {
        later([this, i](WebEngineClient&) { finishStep(i); }, at + kStepInterval * static_cast<double>(i + 1));
    }
}

void ScriptedWebEngine::commit() {
    if (!load_) return;
    load_->committed = true;
    auto& history = history_;
    switch (load_->move) {
        case Move::Push:
            if (history.current) history.back.push_back(history.current);
            history.forward.clear();
            history.current = WKBackForwardListItem::create(load_->url, load_->initialURL, load_->page.title);
            break;
        case Move::Back:
        case Move::Forward:
        case Move::Jump: {
            // Lays the whole list out in order and cuts it again at the target, so one path serves
            // any distance. With A and B behind, C current and A as the target, nothing is left
            // behind, A is current, and B and C lie ahead. A target no longer in the list leaves
            // the history as it was.
            std::vector<WKBackForwardListItemPtr> all = history.back;
            if (history.current) all.push_back(history.current);
            all.insert(all.end(), history.forward.begin(), history.forward.end());
            auto found = std::find(all.begin(), all.end(), load_->target);
            if (found == all.end()) break;
            history.back.assign(all.begin(), found);
            history.current = *found;
            history.forward.assign(found + 1, all.end());
            history.current->setTitle(load_->page.title);
            break;
        }
        case Move::Reload:
            if (history.current) history.current->setTitle(load_->page.title);
            break;
    }
    // Copied before the client is called, since a callback may stop the load and so clear load_,
    // or change the history.
    auto title = load_->page.title;
    auto snapshot = history_;
    if (auto client = client_.lock()) {
        client->engineDidCommitNavigation();
        client->engineTitleChanged(title);
        client->engineHistoryChanged(snapshot);
    }
}

void ScriptedWebEngine::finishStep(std::size_t index) {
    if (!load_) return;
    double progress = load_->page.progress[index];
    bool last = index + 1 == load_->page.progress.size();
    // The load is closed before the client hears of it, so a callback that navigates again finds
    // nothing to cancel. The handles can be forgotten without cancelling because the last step is
    // the latest of them to run.
    if (last) {
        load_.reset();
        loading_ = false;
        steps_.clear();
    }
    if (auto client = client_.lock()) {
        client->engineProgressChanged(progress);
        if (last) {
            client->engineProgressChanged(1.0);
            client->engineLoadingChanged(false);
            client->engineDidFinishNavigation();
        }
    }
}

void ScriptedWebEngine::fail(bool provisional, const std::shared_ptr<NSError>& error) {
    // Without this the dropped load's commit and progress steps would run against whichever load
    // comes next.
    cancelSteps();
    load_.reset();
    loading_ = false;
    later([provisional, error](WebEngineClient& client) {
        client.engineProgressChanged(1.0);
        client.engineLoadingChanged(false);
        client.engineDidFailNavigation(provisional, error);
    });
}

void ScriptedWebEngine::loadRequest(const URLRequest& request) {
    requests.push_back(request);
    navigate(request.url, WKNavigationTypeOther, false, Move::Push, nullptr);
}

void ScriptedWebEngine::loadHTMLString(const std::string& html, const std::optional<NSURL>& baseURL) {
    NSURL url = baseURL ? *baseURL : *NSURL::URLWithString("about:blank");
    ScriptedPage page;
    page.title = titleOf(html);
    // Stored under the base URL, replacing any page already there, so that navigate() finds it now
    // and a reload or a move back finds it later. Of the HTML only the title is used.
    web_->addPage(url.absoluteString(), page);
    navigate(url, WKNavigationTypeOther, false, Move::Push, nullptr);
}

void ScriptedWebEngine::reload() {
    if (!history_.current || !history_.current->URL()) return;
    navigate(*history_.current->URL(), WKNavigationTypeReload, false, Move::Reload, history_.current);
}

void ScriptedWebEngine::stopLoading() {
    ++stops;
    if (load_) fail(!load_->committed, URLError::make(URLErrorKind::Cancelled, load_->url.absoluteString()));
}

void ScriptedWebEngine::goBack() {
    if (history_.back.empty() || !history_.back.back()->URL()) return;
    // The item stays in the back list until the commit, so a second call before then aims at the
    // same item.
    auto target = history_.back.back();
    navigate(*target->URL(), WKNavigationTypeBackForward, false, Move::Back, target);
}

void ScriptedWebEngine::goForward() {
    if (history_.forward.empty() || !history_.forward.front()->URL()) return;
    auto target = history_.forward.front();
    navigate(*target->URL(), WKNavigationTypeBackForward, false, Move::Forward, target);
}

void ScriptedWebEngine::goToBackForwardListItem(const WKBackForwardListItemPtr& item) {
    if (!item || !item->URL()) return;
    navigate(*item->URL(), WKNavigationTypeBackForward, false, Move::Jump, item);
}

void ScriptedWebEngine::evaluateJavaScript(const std::string& script, ScriptCompletion completion) {
    evaluatedScripts.push_back(script);
    std::string url = history_.current && history_.current->URL() ? history_.current->URL()->absoluteString() : "";
    // The answer is worked out now, against the last committed page (an empty URL if there is
    // none); only its delivery waits. The completion is not called if the engine or client goes
    // away first.
    auto answer = web_->answerScript(script, url);
    later([completion = std::move(completion), answer](WebEngineClient&) {
        if (completion) completion(answer.first, answer.second);
    });
}

// Drawing.

void ScriptedWebEngine::setViewport(CGSize size, double scale) {
    viewportSize_ = size;
    viewportScale_ = scale;
}

CGImagePtr ScriptedWebEngine::copyFrame() {
    int width = static_cast<int>(std::lround(viewportSize_.width * viewportScale_));
    int height = static_cast<int>(std::lround(viewportSize_.height * viewportScale_));
    // Holds until the view has set a viewport, as the size starts at zero.
    if (width <= 0 || height <= 0) return nullptr;
    // The alpha byte is forced to full: drawFrame(0x00FF00) gives pixels of 0xFF00FF00.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xFF000000u | frameColor_);
    return CGImage::createWithARGB32(width, height, reinterpret_cast<const std::uint8_t*>(pixels.data()), width * 4);
}

void ScriptedWebEngine::drawFrame(std::uint32_t rgb) {
    frameColor_ = rgb;
    later([](WebEngineClient& client) { client.engineFrameAvailable(); });
}

// The page's part.

void ScriptedWebEngine::clickLink(const std::string& url, bool userGesture) {
    if (auto parsed = NSURL::URLWithString(url)) {
        navigate(*parsed, WKNavigationTypeLinkActivated, userGesture, Move::Push, nullptr);
    }
}

void ScriptedWebEngine::openWindow(const std::string& url) {
    if (auto parsed = NSURL::URLWithString(url)) {
        navigate(*parsed, WKNavigationTypeLinkActivated, true, Move::Push, nullptr, true);
    }
}

bool ScriptedWebEngine::postMessage(const std::string& name, const Value& body) {
    auto shown = history_.current ? history_.current->URL() : std::optional<NSURL>();
    return postMessage(name, body, WKFrameInfo::withOrigin(shown ? shown->absoluteString() : "null", true));
}

bool ScriptedWebEngine::postMessage(const std::string& name, const Value& body, const WKFrameInfo& frame) {
    // Checked when posting, not on delivery; true means the message was queued.
    if (!handlerNames_.count(name)) return false;
    later([name, body, frame](WebEngineClient& client) { client.engineScriptMessage(name, body, frame); });
    return true;
}

void ScriptedWebEngine::setTitle(const std::string& title) {
    // The title is also set on the current history item, so the snapshot sent below agrees with
    // it.
    if (history_.current) history_.current->setTitle(title);
    auto snapshot = history_;
    later([title, snapshot](WebEngineClient& client) {
        client.engineTitleChanged(title);
        client.engineHistoryChanged(snapshot);
    });
}

void ScriptedWebEngine::focusInput(bool focused) {
    later([focused](WebEngineClient& client) { client.engineEditingChanged(focused); });
}

void ScriptedWebEngine::alert(const std::string& message, std::function<void()> dismissed) {
    later([message, dismissed](WebEngineClient& client) {
        // The wrapper lets a test leave out the callback, as calling an empty std::function
        // throws.
        client.engineAlert(message, [dismissed] {
            if (dismissed) dismissed();
        });
    });
}

void ScriptedWebEngine::confirm(const std::string& message, std::function<void(bool)> answered) {
    later([message, answered](WebEngineClient& client) { client.engineConfirm(message, answered); });
}

void ScriptedWebEngine::prompt(const std::string& message, const std::string& defaultText,
                               std::function<void(std::optional<std::string>)> answered) {
    later([message, defaultText, answered](WebEngineClient& client) {
        client.enginePrompt(message, defaultText, answered);
    });
}

void ScriptedWebEngine::closeWindow() {
    later([](WebEngineClient& client) { client.engineCloseRequested(); });
}

void ScriptedWebEngine::terminateProcess() {
    // Only the client is told; the history and any load under way stay as they are.
    later([](WebEngineClient& client) { client.engineContentProcessTerminated(); });
}
