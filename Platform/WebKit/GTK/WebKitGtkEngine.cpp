/*
 * Runs one WebKitGTK view in an offscreen GTK window and reports to a WebEngineClient. Signal
 * handlers get a raw Core pointer, read what they need at once and hand it to Core::post(), which
 * calls the client from the main run loop if engine and client still live. Calls the other way act
 * on the view directly, or through Core::evaluate() where a script is needed. Page messages travel
 * by a document event and a relay script to onPageMessage(). GtkRuntime must be started first,
 * which make() sees to; the constructor's hold on its pump ends in ~Core().
 */
#include "WebKitGtkEngine.h"

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "AnswerOnce.h"
#include "GObjectRef.h"
#include "GtkInput.h"
#include "GtkRuntime.h"
#include "Json.h"
#include "Log.h"
#include "NSRunLoop.h"
#include "WKFrameInfo.h"
#include "WKPreferences.h"
#include "WKWebsiteDataStore.h"
#include "WebKitGtkValues.h"
#include "WebKitGtkLibrary.h"

namespace {

// Watches the page's focus from a script world of its own (the page's
// scripts can neither see nor imitate it) and says whether a text input is
// focused whenever that may have changed.
constexpr const char* kEditingWatch = R"JS((function () {
    const typed = ['text', 'search', 'email', 'url', 'tel', 'password', 'number',
                   'date', 'datetime-local', 'month', 'time', 'week'];
    function editing(element) {
        if (!element || element.disabled || element.readOnly) return false;
        if (element.isContentEditable || element.tagName === 'TEXTAREA') return true;
        return element.tagName === 'INPUT' && typed.includes((element.type || 'text').toLowerCase());
    }
    function report() {
        window.webkit.messageHandlers.__quavelEditing.postMessage(editing(document.activeElement));
    }
    document.addEventListener('focusin', report, true);
    document.addEventListener('focusout', function () { setTimeout(report, 0); }, true);
})();)JS";
// The watch, the relay and both message handlers must name this same world: a handler registered
// in one world does not exist for scripts of another.
constexpr const char* kEngineWorld = "quavel-engine";
// Spelled out a second time inside kEditingWatch; the two must stay equal, or focus reports go to
// a handler that does not exist.
constexpr const char* kEditingHandler = "__quavelEditing";

// Pages post to the app through handlers that live in the engine's world
// only, so a frame's scripts cannot reach them, and WebKitGTK does not say
// which frame a message came from. The main frame's document gets
// `window.webkit.messageHandlers.<name>.postMessage(body)` (the
// registered names only), which hands the body as JSON text to the relay
// through an event on that document: another site's frame inside the page
// cannot reach the document, and frames get no handlers of their own. The
// relay adds the document's origin at that moment.
constexpr const char* kPageMessageHandler = "__quavelPageMessage";
// Put into both scripts below for %EVENT%. The two worlds have separate globals but share the
// document, so an event on it is what can pass between them.
constexpr const char* kPageMessageEvent = "__quavelpagemessage";
// The detail is a string because text crosses between script worlds unchanged. An undefined body
// becomes null, so the pair has two elements even for postMessage() without arguments. The
// property is configurable so that the script can run again on the same page with other names;
// without that a second defineProperty would throw.
constexpr const char* kPageHandlersScript = R"JS((function (names) {
    const handlers = {};
    for (const name of names) {
        handlers[name] = Object.freeze({postMessage: function (body) {
            const text = JSON.stringify([name, body === undefined ? null : body]);
            document.dispatchEvent(new CustomEvent('%EVENT%', {detail: text}));
        }});
    }
    Object.defineProperty(window, 'webkit', {value: Object.freeze({messageHandlers: Object.freeze(handlers)}),
                                             configurable: true});
})(%NAMES%);)JS";
// The page's own scripts can dispatch this event as well, so a detail that is not text is dropped
// here and the text itself is checked in onPageMessage().
constexpr const char* kPageMessageRelay = R"JS((function () {
    document.addEventListener('%EVENT%', function (event) {
        if (typeof event.detail !== 'string') return;
        window.webkit.messageHandlers.%HANDLER%.postMessage([location.origin, event.detail]);
    }, true);
})();)JS";

// Replaces every `mark` in `text`. The mark must not be empty, as an empty one is found at each
// position and the loop would not end.
std::string replaced(std::string text, const std::string& mark, const std::string& value) {
    // The search goes on behind the inserted value, so a value that contains the mark is not
    // expanded again. With the mark at 4 and a value of 10 characters the next search starts at
    // 14.
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

// The main frame's handlers for `names`, as a script.
std::string pageHandlersScript(const std::set<std::string>& names) {
    // A JSON array is also a JavaScript array literal, so the names can stand in the script as
    // they are dumped, quotes and backslashes escaped.
    Json list = Json::array();
    for (const auto& name : names) list.push_back(name);
    // The event goes in first, so a handler name that happens to contain "%EVENT%" is left alone.
    // The dump is compact and pure ASCII, and invalid UTF-8 in a name is replaced instead of
    // throwing.
    return replaced(replaced(kPageHandlersScript, "%EVENT%", kPageMessageEvent), "%NAMES%",
                    list.dump(-1, ' ', true, Json::error_handler_t::replace));
}

// GObjectRef wants functions from gpointer to gpointer, while WebKit's own for this boxed type are
// typed, hence these small adapters.
gpointer refDialog(gpointer dialog) {
    return webkit_script_dialog_ref(static_cast<WebKitScriptDialog*>(dialog));
}
void unrefDialog(gpointer dialog) {
    webkit_script_dialog_unref(static_cast<WebKitScriptDialog*>(dialog));
}
using ScriptDialogRef = GObjectRef<WebKitScriptDialog, refDialog, unrefDialog>;
gpointer refUserScript(gpointer script) {
    return webkit_user_script_ref(static_cast<WebKitUserScript*>(script));
}
void unrefUserScript(gpointer script) {
    webkit_user_script_unref(static_cast<WebKitUserScript*>(script));
}
using UserScriptRef = GObjectRef<WebKitUserScript, refUserScript, unrefUserScript>;

// Translates the engine's reason for a navigation. The default also takes values that a newer
// WebKitGTK may add, so they arrive as "other".
WKNavigationType navigationTypeOf(WebKitNavigationType type) {
    switch (type) {
        case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED: return WKNavigationTypeLinkActivated;
        case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED: return WKNavigationTypeFormSubmitted;
        case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD: return WKNavigationTypeBackForward;
        case WEBKIT_NAVIGATION_TYPE_RELOAD: return WKNavigationTypeReload;
        case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED: return WKNavigationTypeFormResubmitted;
        default: return WKNavigationTypeOther;
    }
}

// Null and empty text both mean that there is no URL; NSURL is asked only about real text.
std::optional<NSURL> urlOf(const char* text) {
    return text && *text ? NSURL::URLWithString(text) : std::nullopt;
}

}  // namespace

// Everything of one engine that GTK's callbacks reach. Signal handlers get
// the raw pointer (they are disconnected before it goes); work for the
// client goes through post(), which holds it weakly.
struct WebKitGtkEngine::Core : std::enable_shared_from_this<Core> {
    // Weak, so the engine does not keep its client alive; post() locks it for the length of one
    // call.
    std::weak_ptr<WebEngineClient> client;
    // Owned here: ~Core() destroys the window, and the view goes with it as its child.
    GtkWidget* window = nullptr;
    // Not a reference of its own. The window's container holds the view, so it must not be used
    // once the window is destroyed.
    WebKitWebView* view = nullptr;
    // Held beside the view's own reference, as ~Core() and setScriptMessageHandlerNames() work on
    // it directly.
    GObjectRef<WebKitUserContentManager> contentManager;
    GObjectRef<WebKitInputMethodContext> inputMethod;
    // The names pages may post to, and the script that gives them to the
    // main frame.
    std::set<std::string> messageHandlers;
    // Kept because the content manager removes a script by its pointer. Empty until names are
    // first set.
    UserScriptRef pageHandlers;
    // The engine's history items and ours, so an item keeps its identity.
    std::map<WebKitBackForwardListItem*, std::pair<GObjectRef<WebKitBackForwardListItem>, WKBackForwardListItemPtr>>
        items;
    // Pixels per point, above zero at all times (see setViewport()). Sizes, taps and scrolls from
    // the app are multiplied by it.
    double scale = 1;
    // True from the moment a frame is announced until copyFrame() fetches it; damage in between is
    // not announced again.
    bool framePosted = false;
    // Set by onLoadFailed() so that the "finished" event which follows a failure is not reported
    // as a success.
    bool loadFailed = false;

    ~Core();
    void post(std::function<void(WebEngineClient&)> work);
    // Runs a script in the page (or, with a name, in a script world of
    // that name, out of the page's reach).
    void evaluate(const std::string& script, const char* world, ScriptCompletion completion);
    WKBackForwardListItemPtr itemFor(WebKitBackForwardListItem* item);
    WebEngineHistory history();
    void connectSignals();
};

namespace {

// Script evaluations in flight, by number: their callbacks may come after
// the engine is gone, so they carry a number rather than a pointer.
struct PendingScript {
    // Tells whether the engine still lives when the answer comes; it does not prolong the engine's
    // life.
    std::weak_ptr<WebKitGtkEngine::Core> core;
    // May be empty, for scripts whose result nobody wants, such as those of insertText().
    WebEngine::ScriptCompletion completion;
};

// Allocated once and not freed, so an answer that arrives while the process is ending still finds
// a valid map.
std::map<guint, PendingScript>& pendingScripts() {
    static auto* pending = new std::map<guint, PendingScript>;  // main thread only
    return *pending;
}

// Ends what Core::evaluate() began. The result is collected from WebKit before the engine is
// looked up, since value and error are owned here and have to be released even if nobody waits any
// more.
void onScriptEvaluated(GObject* source, GAsyncResult* result, gpointer data) {
    GError* failure = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &failure);
    std::shared_ptr<NSError> error;
    Value answer;
    if (value) {
        // A value that has no counterpart on our side is reported through `error`, though the
        // script itself ran.
        answer = WebKitGtkValues::valueFromJSC(value, &error);
        g_object_unref(value);
    } else {
        error = WebKitGtkValues::scriptError(failure);
        g_clear_error(&failure);
    }
    // Taking the entry out of the map makes sure the completion is used once. No entry means that
    // ~Core() has already dropped it.
    auto pending = pendingScripts().extract(GPOINTER_TO_UINT(data));
    if (pending.empty()) return;
    auto core = pending.mapped().core.lock();
    if (!core) return;
    std::weak_ptr<WebKitGtkEngine::Core> weak = core;
    // The completion runs on a later turn, not inside WebKit's callback, and the engine is checked
    // again because it may go in the meantime.
    NSRunLoop::mainRunLoop().enqueue([weak, completion = std::move(pending.mapped().completion), answer, error] {
        if (weak.lock() && completion) completion(answer, error);
    });
}

}  // namespace

// Queues `work` for the client on the main run loop, so client code does not run in the middle of
// a GTK signal and may even drop the engine. Work queued earlier is not cancelled: it finds the
// weak pointer empty and does nothing.
void WebKitGtkEngine::Core::post(std::function<void(WebEngineClient&)> work) {
    std::weak_ptr<Core> weak = weak_from_this();
    NSRunLoop::mainRunLoop().enqueue([weak, work = std::move(work)] {
        // This strong reference keeps the Core whole until `work` returns, even when the client
        // lets go of the engine inside it.
        auto core = weak.lock();
        if (!core) return;
        if (auto strong = core->client.lock()) work(*strong);
    });
}

void WebKitGtkEngine::Core::evaluate(const std::string& script, const char* world, ScriptCompletion completion) {
    // One count for all engines, because they share the pendingScripts() map.
    static guint nextNumber = 1;
    guint number = nextNumber++;
    // Entered before the call, so the callback finds its entry however early it comes.
    pendingScripts()[number] = PendingScript{weak_from_this(), std::move(completion)};
    // The length is passed, so the script need not end at a zero byte. A null `world` is the
    // page's own. There is no cancellable: an answer comes even after the engine is gone, and
    // onScriptEvaluated() copes with that by the number.
    webkit_web_view_evaluate_javascript(view, script.data(), static_cast<gssize>(script.size()), world, nullptr,
                                        nullptr, onScriptEvaluated, GUINT_TO_POINTER(number));
}

// Gives the app's item for one of the engine's, making it on first sight. Null, which means no
// item, stays null.
WKBackForwardListItemPtr WebKitGtkEngine::Core::itemFor(WebKitBackForwardListItem* item) {
    if (!item) return nullptr;
    auto url = urlOf(webkit_back_forward_list_item_get_uri(item));
    const char* title = webkit_back_forward_list_item_get_title(item);
    auto found = items.find(item);
    // A known item is brought up to date in place, as title and address can change after it was
    // made. The app may be holding the pointer, and goToBackForwardListItem() compares pointers,
    // so a new object would no longer be recognised.
    if (found != items.end()) {
        found->second.second->setURL(url);
        found->second.second->setTitle(title ? title : "");
        return found->second.second;
    }
    auto ours = WKBackForwardListItem::create(url, urlOf(webkit_back_forward_list_item_get_original_uri(item)),
                                              title ? title : "");
    // The reference keeps the engine's item alive while it serves as a key. Without it a freed
    // item's address could be used for another page, which would then be taken for the old one.
    items[item] = {GObjectRef<WebKitBackForwardListItem>::retain(item), ours};
    return ours;
}

// Takes a snapshot of the whole list and, as it goes, collects the items still in use so that the
// others can be dropped from `items` at the end.
WebEngineHistory WebKitGtkEngine::Core::history() {
    WebKitBackForwardList* list = webkit_web_view_get_back_forward_list(view);
    WebEngineHistory history;
    std::set<WebKitBackForwardListItem*> present;
    auto collect = [&](GList* entries) {
        // WebKit lists them from the current item outwards, reversed.
        std::vector<WKBackForwardListItemPtr> ours;
        for (GList* entry = entries; entry; entry = entry->next) {
            auto* item = static_cast<WebKitBackForwardListItem*>(entry->data);
            present.insert(item);
            ours.push_back(itemFor(item));
        }
        // Frees only the list's cells; the items in it belong to the engine's history. `present`
        // holds bare pointers and is used for comparing only.
        g_list_free(entries);
        // A list handed over as B, A comes out as A, B.
        std::reverse(ours.begin(), ours.end());
        return ours;
    };
    history.back = collect(webkit_back_forward_list_get_back_list(list));
    history.forward = collect(webkit_back_forward_list_get_forward_list(list));
    if (auto* current = webkit_back_forward_list_get_current_item(list)) {
        present.insert(current);
        history.current = itemFor(current);
    }
    // Items the engine has forgotten lose their entry and our reference. This must come after all
    // three parts were collected, or items still in the list would be thrown out and get a new
    // identity next time.
    std::erase_if(items, [&](const auto& entry) { return !present.count(entry.first); });
    return history;
}

// The order matters: handlers carry a raw pointer to this object, so they are disconnected before
// the window is destroyed, which can itself raise signals. The history list is reached through the
// view and therefore also has to be dealt with while the view exists.
WebKitGtkEngine::Core::~Core() {
    // Weak pointers to this Core have already expired when its destructor runs, so its entries are
    // found by the failed lock.
    std::erase_if(pendingScripts(), [this](const auto& entry) {
        auto core = entry.second.core.lock();
        return !core || core.get() == this;
    });
    g_signal_handlers_disconnect_by_data(contentManager.get(), this);
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_back_forward_list(view), this);
    g_signal_handlers_disconnect_by_data(view, this);
    g_signal_handlers_disconnect_by_data(window, this);
    // Our references to history items are given back before the view that made them goes.
    items.clear();
    gtk_widget_destroy(window);
    // The counterpart of retainPump() in the constructor. While the count is above zero
    // GtkRuntime::endEngineProcesses() refuses to work, so the release stands after the view's
    // end.
    GtkRuntime::shared().releasePump();
}

// GTK's signals.

namespace {

using Core = WebKitGtkEngine::Core;

// Turns the stages of a load into client calls. A plain load passes started, committed and
// finished; a redirect can come before the commit.
void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    auto* core = static_cast<Core*>(data);
    switch (event) {
        case WEBKIT_LOAD_STARTED:
            core->loadFailed = false;
            // The old page's focus no longer counts, so editing is ended first. Both calls are in
            // one piece of work and nothing else can come between them.
            core->post([](WebEngineClient& client) {
                client.engineEditingChanged(false);
                client.engineDidStartProvisionalNavigation();
            });
            break;
        case WEBKIT_LOAD_REDIRECTED:
            core->post([](WebEngineClient& client) { client.engineDidReceiveServerRedirect(); });
            break;
        case WEBKIT_LOAD_COMMITTED:
            core->post([](WebEngineClient& client) { client.engineDidCommitNavigation(); });
            break;
        case WEBKIT_LOAD_FINISHED:
            // A failed load finishes too; it was reported as the failure.
            if (!core->loadFailed) core->post([](WebEngineClient& client) { client.engineDidFinishNavigation(); });
            // Cleared whether or not the finish was reported, so one failure silences one finish.
            core->loadFailed = false;
            break;
    }
}

// Called before the "finished" event of the same load, which is why the flag is set here at once
// and not in the posted work.
gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent event, gchar* uri, GError* error, gpointer data) {
    auto* core = static_cast<Core*>(data);
    core->loadFailed = true;
    // The event tells how far the load had come. A host that is not found fails at "started", so
    // provisional is true; a connection lost after the commit gives false.
    bool provisional = event != WEBKIT_LOAD_COMMITTED;
    auto failure = WebKitGtkValues::loadError(error, uri ? uri : "");
    core->post([provisional, failure](WebEngineClient& client) { client.engineDidFailNavigation(provisional, failure); });
    return TRUE;  // no error page of the engine's own: the phone shows none either
}

// Answers responses on the spot and passes navigations to the client. TRUE tells WebKit that the
// decision is taken care of, which allows the answer to be given after this handler has returned.
gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) {
    auto* core = static_cast<Core*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        // What the engine cannot show would be downloaded: pages never download.
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        if (webkit_response_policy_decision_is_mime_type_supported(response)) {
            webkit_policy_decision_use(decision);
        } else {
            webkit_policy_decision_ignore(decision);
        }
        return TRUE;
    }
    // The two kinds left, a navigation and a new window, both carry a navigation decision, so the
    // cast holds for either.
    auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = webkit_uri_request_get_uri(request);
    auto url = urlOf(uri);
    if (!url) {
        Log::warning("a page asked for a URL that cannot be read; not followed");
        // A decision has to be answered on this path too, as the client is not asked about it.
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    WebEngineNavigationRequest navigation;
    navigation.request = URLRequest(*url);
    // A request that is not HTTP has no method; the default of URLRequest then stays.
    if (const char* method = webkit_uri_request_get_http_method(request)) navigation.request.httpMethod = method;
    navigation.navigationType = navigationTypeOf(webkit_navigation_action_get_navigation_type(action));
    navigation.userGesture = webkit_navigation_action_is_user_gesture(action);
    navigation.targetsNewWindow = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
    bool newWindow = navigation.targetsNewWindow;
    // The signal's own reference ends with the handler, while the client answers later, so the
    // answer holds one of its own.
    auto held = GObjectRef<WebKitPolicyDecision>::retain(decision);
    auto answer = answerOnce<bool>(
        [held, newWindow](bool allow) {
            // Pages never open windows: a new-window navigation is only asked about.
            if (allow && !newWindow) {
                webkit_policy_decision_use(held.get());
            } else {
                webkit_policy_decision_ignore(held.get());
            }
        },
        {false});
    // The request is copied into the work: the WebKit objects behind it are only borrowed for this
    // call.
    core->post([navigation, answer](WebEngineClient& client) { client.engineDecidePolicy(navigation, answer); });
    return TRUE;
}

// Title and history are read now and delivered together, so the client does not see a new title
// beside a history item with the old one.
void onTitle(GObject*, GParamSpec*, gpointer data) {
    auto* core = static_cast<Core*>(data);
    const char* title = webkit_web_view_get_title(core->view);
    std::string text = title ? title : "";
    auto history = core->history();  // the current item's title changed too
    core->post([text, history](WebEngineClient& client) {
        client.engineTitleChanged(text);
        client.engineHistoryChanged(history);
    });
}

void onURI(GObject*, GParamSpec*, gpointer data) {
    auto* core = static_cast<Core*>(data);
    // A view that has no address yet gives null here, which reaches the client as no URL.
    auto url = urlOf(webkit_web_view_get_uri(core->view));
    core->post([url](WebEngineClient& client) { client.engineURLChanged(url); });
}

void onProgress(GObject*, GParamSpec*, gpointer data) {
    auto* core = static_cast<Core*>(data);
    double progress = webkit_web_view_get_estimated_load_progress(core->view);
    core->post([progress](WebEngineClient& client) { client.engineProgressChanged(progress); });
}

void onLoading(GObject*, GParamSpec*, gpointer data) {
    auto* core = static_cast<Core*>(data);
    bool loading = webkit_web_view_is_loading(core->view);
    core->post([loading](WebEngineClient& client) { client.engineLoadingChanged(loading); });
}

// The signal names the items added and removed, but the list is read afresh as a whole, so both
// arguments are ignored.
void onHistoryChanged(WebKitBackForwardList*, WebKitBackForwardListItem*, gpointer, gpointer data) {
    auto* core = static_cast<Core*>(data);
    auto history = core->history();
    core->post([history](WebEngineClient& client) { client.engineHistoryChanged(history); });
}

// A burst of repaints leads to one announcement: the first damage posts it, and further damage is
// covered by the frame the client has yet to fetch.
gboolean onDamage(GtkWidget*, GdkEvent*, gpointer data) {
    auto* core = static_cast<Core*>(data);
    if (!core->framePosted) {
        core->framePosted = true;
        core->post([](WebEngineClient& client) { client.engineFrameAvailable(); });
    }
    // FALSE lets GTK go on with its own handling of the event.
    return FALSE;
}

// The page's script stands still until its dialog is closed. The dialog is kept by a reference in
// `done`, the client answers when it likes, and TRUE keeps WebKit from showing a dialog of its
// own.
gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
    auto* core = static_cast<Core*>(data);
    std::string message = webkit_script_dialog_get_message(dialog) ? webkit_script_dialog_get_message(dialog) : "";
    auto held = ScriptDialogRef::retain(dialog);
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
        case WEBKIT_SCRIPT_DIALOG_ALERT: {
            // An alert has no result, so closing it is the whole answer.
            auto done = answerOnce<>([held] { webkit_script_dialog_close(held.get()); }, {});
            core->post([message, done](WebEngineClient& client) { client.engineAlert(message, done); });
            break;
        }
        case WEBKIT_SCRIPT_DIALOG_CONFIRM: {
            auto done = answerOnce<bool>(
                [held](bool confirmed) {
                    // The result has to be set before the close, because closing lets the script
                    // go on with what is there.
                    webkit_script_dialog_confirm_set_confirmed(held.get(), confirmed);
                    webkit_script_dialog_close(held.get());
                },
                {false});
            core->post([message, done](WebEngineClient& client) { client.engineConfirm(message, done); });
            break;
        }
        case WEBKIT_SCRIPT_DIALOG_PROMPT: {
            // May be null when the page gave no default; the client then gets empty text.
            const char* preset = webkit_script_dialog_prompt_get_default_text(dialog);
            std::string defaultText = preset ? preset : "";
            auto done = answerOnce<std::optional<std::string>>(
                [held](std::optional<std::string> text) {
                    // Without a text the prompt counts as cancelled and the script receives null.
                    // Empty text is an answer and is set, so the script receives an empty string.
                    if (text) webkit_script_dialog_prompt_set_text(held.get(), text->c_str());
                    webkit_script_dialog_close(held.get());
                },
                {std::nullopt});
            core->post([message, defaultText, done](WebEngineClient& client) {
                client.enginePrompt(message, defaultText, done);
            });
            break;
        }
        case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
            // The phone asks nobody before a page is left.
            webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
            // Answered at once, within the signal, so no reference is needed here.
            webkit_script_dialog_close(dialog);
            break;
    }
    return TRUE;
}

void onClose(WebKitWebView*, gpointer data) {
    static_cast<Core*>(data)->post([](WebEngineClient& client) { client.engineCloseRequested(); });
}

void onProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
    static_cast<Core*>(data)->post([](WebEngineClient& client) { client.engineContentProcessTerminated(); });
}

// What GTK would show in windows of its own, or grant, is refused.
gboolean refuse(WebKitWebView*, gpointer, gpointer) {
    // TRUE ends the signal, so WebKit's own handler, which would act on it, does not run. Fits
    // signals with one argument besides the view.
    return TRUE;
}

// A handler of its own because this signal has no argument besides the view: the second parameter
// is already the user data.
gboolean refuseFullscreen(WebKitWebView*, gpointer) {
    return TRUE;
}

gboolean refuseMenu(WebKitWebView*, gpointer, GdkEvent*, gpointer, gpointer) {
    return TRUE;
}

gboolean closeOptionMenu(WebKitWebView*, WebKitOptionMenu* menu, GdkEvent*, GdkRectangle*, gpointer) {
    // Closed explicitly, so that the page's select element does not wait for a choice.
    webkit_option_menu_close(menu);
    return TRUE;
}

gboolean cancelFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer) {
    // The request needs an answer as well as the TRUE; the page sees a chooser that was dismissed
    // without a file.
    webkit_file_chooser_request_cancel(request);
    return TRUE;
}

gboolean denyPermission(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
    // Denying answers the page, so its script learns of the refusal instead of waiting.
    webkit_permission_request_deny(request);
    return TRUE;
}

gboolean cancelAuthentication(WebKitWebView*, WebKitAuthenticationRequest* request, gpointer) {
    // The load goes on without credentials, and no password window appears.
    webkit_authentication_request_cancel(request);
    return TRUE;
}

// [origin, "[name, body]"] from the relay.
void onPageMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    // For the relayed pair [ORIGIN, '["save",{"n":1}]'] the outer value gives the origin and a
    // text. That text is parsed to the name "save" and the body {"n":1}, and the client gets all
    // three.
    auto* core = static_cast<Core*>(data);
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    std::shared_ptr<NSError> problem;
    Value relayed = WebKitGtkValues::valueFromJSC(value, &problem);
    const Json& pair = relayed.json();
    // The shape is checked before the elements are read, since a relayed text can come from any
    // script of the page. What does not fit is dropped without an answer.
    if (problem || !pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) return;
    Value message;
    std::string reason;
    if (!WebKitGtkValues::valueFromJSONText(pair[1].get_ref<const std::string&>().c_str(), &message, &reason)) {
        Log::warning("a page's message was dropped: {}", reason);
        return;
    }
    const Json& parts = message.json();
    if (!parts.is_array() || parts.size() != 2 || !parts[0].is_string()) return;
    std::string name = parts[0].get<std::string>();
    // A page can still hold handlers for names that have since been taken away, or name one that
    // was not given; only the names registered now get through.
    if (!core->messageHandlers.count(name)) return;
    // True for the main frame: the relay is injected into the top frame alone.
    WKFrameInfo frame = WKFrameInfo::withOrigin(pair[0].get_ref<const std::string&>(), true);
    core->post([name, body = Value(parts[1]), frame](WebEngineClient& client) {
        client.engineScriptMessage(name, body, frame);
    });
}

// The watch reports after a focusout only on the next turn, when the new focus is known. A move
// from one input to another therefore sends true twice and no false in between, which would end
// editing for a moment.
void onEditingMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    // Whatever is not a boolean counts as not editing.
    bool editing = value && jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
    static_cast<Core*>(data)->post([editing](WebEngineClient& client) { client.engineEditingChanged(editing); });
}

}  // namespace

// Needs window, view and content manager to exist, so the constructor calls it after making them.
// Each handler gets `this` as its data, the key by which ~Core() disconnects them; an object
// connected here must be covered there too.
void WebKitGtkEngine::Core::connectSignals() {
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), this);
    g_signal_connect(view, "load-failed", G_CALLBACK(onLoadFailed), this);
    g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), this);
    g_signal_connect(view, "notify::title", G_CALLBACK(onTitle), this);
    g_signal_connect(view, "notify::uri", G_CALLBACK(onURI), this);
    g_signal_connect(view, "notify::estimated-load-progress", G_CALLBACK(onProgress), this);
    g_signal_connect(view, "notify::is-loading", G_CALLBACK(onLoading), this);
    g_signal_connect(view, "script-dialog", G_CALLBACK(onScriptDialog), this);
    g_signal_connect(view, "close", G_CALLBACK(onClose), this);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(onProcessTerminated), this);
    g_signal_connect(view, "context-menu", G_CALLBACK(refuseMenu), this);
    g_signal_connect(view, "show-option-menu", G_CALLBACK(closeOptionMenu), this);
    g_signal_connect(view, "run-file-chooser", G_CALLBACK(cancelFileChooser), this);
    g_signal_connect(view, "permission-request", G_CALLBACK(denyPermission), this);
    g_signal_connect(view, "authenticate", G_CALLBACK(cancelAuthentication), this);
    g_signal_connect(view, "show-notification", G_CALLBACK(refuse), this);
    g_signal_connect(view, "print", G_CALLBACK(refuse), this);
    g_signal_connect(view, "enter-fullscreen", G_CALLBACK(refuseFullscreen), this);
    // The history list is an object of its own, with its own disconnect in ~Core().
    g_signal_connect(webkit_web_view_get_back_forward_list(view), "changed", G_CALLBACK(onHistoryChanged), this);
    // Taken from the window, not the view, because copyFrame() reads the window's surface.
    g_signal_connect(window, "damage-event", G_CALLBACK(onDamage), this);
    auto* manager = contentManager.get();
    // The handler's name is the signal's detail, so each of the two callbacks sees the messages of
    // its own handler only.
    std::string editing = std::string("script-message-received::") + kEditingHandler;
    g_signal_connect(manager, editing.c_str(), G_CALLBACK(onEditingMessage), this);
    // Registered after the signal is connected, so that no message can arrive without a receiver.
    webkit_user_content_manager_register_script_message_handler_in_world(manager, kEditingHandler, kEngineWorld);
    // Goes into all frames, as an input may sit in an embedded one. At document start there are no
    // elements yet, but the script only needs the document to listen on.
    auto* watch = webkit_user_script_new_for_world(kEditingWatch, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kEngineWorld,
                                                   nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, watch);
    // The manager keeps a reference of its own, so ours from the creation is returned.
    webkit_user_script_unref(watch);

    std::string pageMessage = std::string("script-message-received::") + kPageMessageHandler;
    g_signal_connect(manager, pageMessage.c_str(), G_CALLBACK(onPageMessage), this);
    webkit_user_content_manager_register_script_message_handler_in_world(manager, kPageMessageHandler, kEngineWorld);
    std::string relaySource = replaced(replaced(kPageMessageRelay, "%EVENT%", kPageMessageEvent), "%HANDLER%",
                                       kPageMessageHandler);
    // Top frame only, like the page's handlers. Injected at document start, it listens before the
    // page's own scripts run, so their first message is not lost.
    auto* relay = webkit_user_script_new_for_world(relaySource.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kEngineWorld,
                                                   nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, relay);
    webkit_user_script_unref(relay);
}

// The engine.

std::unique_ptr<WebKitGtkEngine> WebKitGtkEngine::make(const WebEngineSetup& setup, std::string* reason) {
    // The constructor calls GTK straight away, so it may run only after this succeeded. On failure
    // `reason` is filled in, and the caller has to use another engine.
    if (!GtkRuntime::shared().start(reason)) return nullptr;
    return std::make_unique<WebKitGtkEngine>(setup);
}

// Settings, context and content manager are handed over when the view is created, the view goes
// into its window, and signals are connected last, when everything they refer to exists.
WebKitGtkEngine::WebKitGtkEngine(const WebEngineSetup& setup) : core_(std::make_shared<Core>()) {
    auto& runtime = GtkRuntime::shared();
    core_->client = setup.client;
    // A setup without a store or preferences gets the default store and fresh preferences, so
    // neither pointer is null below.
    auto store = setup.websiteDataStore ? setup.websiteDataStore : WKWebsiteDataStore::defaultDataStore();
    auto preferences = setup.preferences ? setup.preferences : WKPreferences::create();

    auto settings = GObjectRef<WebKitSettings>::adopt(webkit_settings_new());
    webkit_settings_set_hardware_acceleration_policy(settings.get(), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    // A finger's scroll moves the page with it, not after it.
    webkit_settings_set_enable_smooth_scrolling(settings.get(), FALSE);
    webkit_settings_set_enable_javascript(settings.get(), preferences->javaScriptEnabled);
    webkit_settings_set_javascript_can_open_windows_automatically(settings.get(),
                                                                  preferences->javaScriptCanOpenWindowsAutomatically);
    // Zero means no minimum and leaves WebKit's default. The engine takes whole numbers, so 11.6
    // becomes 12.
    if (preferences->minimumFontSize > 0) {
        webkit_settings_set_minimum_font_size(settings.get(), static_cast<guint32>(std::lround(preferences->minimumFontSize)));
    }
    webkit_settings_set_enable_developer_extras(settings.get(), FALSE);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings.get(), FALSE);

    core_->contentManager = GObjectRef<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
    // Context and content manager can be set only while the view is being constructed. The runtime
    // owns the context, so it is not released here.
    core_->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", runtime.contextFor(*store),
                                               "settings", settings.get(), "user-content-manager",
                                               core_->contentManager.get(), nullptr));
    core_->inputMethod = GObjectRef<WebKitInputMethodContext>::adopt(GtkInput::newInputMethod());
    webkit_web_view_set_input_method_context(core_->view, core_->inputMethod.get());
    core_->window = gtk_offscreen_window_new();
    // A new widget's reference is floating; the container takes it over, which is why the view is
    // not released separately.
    gtk_container_add(GTK_CONTAINER(core_->window), GTK_WIDGET(core_->view));
    // Showing the window also gives the view its GdkWindow, without which GtkInput's functions
    // return without doing anything.
    gtk_widget_show_all(core_->window);
    // The page takes focus inside its own window, so a tapped input is focused.
    gtk_widget_grab_focus(GTK_WIDGET(core_->view));
    core_->connectSignals();
    // From here on GLib gets its turns on the main run loop; without them no signal or script
    // answer would arrive.
    runtime.retainPump();
}

// Lets go of the Core, whose destructor does the work. It stands here, where Core is a complete
// type.
WebKitGtkEngine::~WebKitGtkEngine() = default;

void WebKitGtkEngine::loadRequest(const URLRequest& request) {
    auto uriRequest = GObjectRef<WebKitURIRequest>::adopt(webkit_uri_request_new(request.url.absoluteString().c_str()));
    // The headers ask caches on the way for a fresh copy. They are null for a request that is not
    // HTTP, which then loads unchanged.
    if (request.cachePolicy == URLRequestCachePolicy::ReloadIgnoringLocalCacheData) {
        if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(uriRequest.get())) {
            soup_message_headers_replace(headers, "Cache-Control", "no-cache");
            soup_message_headers_replace(headers, "Pragma", "no-cache");
        }
    }
    webkit_web_view_load_request(core_->view, uriRequest.get());
}

void WebKitGtkEngine::loadHTMLString(const std::string& html, const std::optional<NSURL>& baseURL) {
    // The temporary address string lives until the call has returned. Without a base the page
    // counts as about:blank, so relative links have nothing to resolve against.
    webkit_web_view_load_html(core_->view, html.c_str(), baseURL ? baseURL->absoluteString().c_str() : nullptr);
}

// Like the other navigation calls it only starts the work; the outcome reaches the client through
// the signals.
void WebKitGtkEngine::reload() {
    webkit_web_view_reload(core_->view);
}

void WebKitGtkEngine::stopLoading() {
    webkit_web_view_stop_loading(core_->view);
}

void WebKitGtkEngine::goBack() {
    webkit_web_view_go_back(core_->view);
}

void WebKitGtkEngine::goForward() {
    webkit_web_view_go_forward(core_->view);
}

// Finds the engine's item by the identity of ours. An item that history() has dropped, one of
// another engine or null matches nothing, and the call has no effect.
void WebKitGtkEngine::goToBackForwardListItem(const WKBackForwardListItemPtr& item) {
    for (const auto& [engineItem, entry] : core_->items) {
        if (entry.second == item) {
            webkit_web_view_go_to_back_forward_list_item(core_->view, engineItem);
            return;
        }
    }
}

void WebKitGtkEngine::evaluateJavaScript(const std::string& script, ScriptCompletion completion) {
    // The null world is the page's own, so the script sees the page's variables and functions.
    core_->evaluate(script, nullptr, std::move(completion));
}

void WebKitGtkEngine::setScriptMessageHandlerNames(const std::set<std::string>& names) {
    // This also covers an empty set at the start, so a page gets no window.webkit from here until
    // a name is registered.
    if (names == core_->messageHandlers) return;
    core_->messageHandlers = names;
    auto* manager = core_->contentManager.get();
    // Scripts added to the manager pile up, so the old one is removed first; otherwise a new page
    // would run both.
    if (core_->pageHandlers) webkit_user_content_manager_remove_script(manager, core_->pageHandlers.get());
    std::string source = pageHandlersScript(names);
    core_->pageHandlers = UserScriptRef::adopt(webkit_user_script_new(
        source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr,
        nullptr));
    webkit_user_content_manager_add_script(manager, core_->pageHandlers.get());
    // The page shown now gets them too.
    core_->evaluate(source, nullptr, nullptr);
}

void WebKitGtkEngine::setViewport(CGSize size, double scale) {
    // Zero, negative and NaN fall back to 1, as the comparison is false for them.
    core_->scale = scale > 0 ? scale : 1;
    // At least one pixel, also for an empty size, since GTK does not take a window of zero width
    // or height.
    int width = std::max(1, static_cast<int>(std::lround(size.width * core_->scale)));
    int height = std::max(1, static_cast<int>(std::lround(size.height * core_->scale)));
    // Set before the resize: the window cannot be made smaller than its child asks for, so an old,
    // larger request would hold it open.
    gtk_widget_set_size_request(GTK_WIDGET(core_->view), width, height);
    gtk_window_resize(GTK_WINDOW(core_->window), width, height);
    // Pages lay out in points and draw in pixels, as on the phone's screen.
    webkit_web_view_set_zoom_level(core_->view, core_->scale);
}

CGImagePtr WebKitGtkEngine::copyFrame() {
    // Cleared before the surface is read and also when there is none, so damage from now on is
    // announced again.
    core_->framePosted = false;
    // Belongs to the window and is not released here. It is null while the window has nothing to
    // draw on.
    cairo_surface_t* surface = gtk_offscreen_window_get_surface(GTK_OFFSCREEN_WINDOW(core_->window));
    if (!surface) return nullptr;
    // The surface may live in the display server; mapping gives its pixels in memory, and the null
    // rectangle asks for the whole of it.
    cairo_surface_t* pixels = cairo_surface_map_to_image(surface, nullptr);
    auto frame = CGImage::createWithSurface(pixels);
    // Ends the mapping and releases `pixels` with it, so no separate destroy may follow.
    cairo_surface_unmap_image(surface, pixels);
    return frame;
}

void WebKitGtkEngine::tap(CGPoint point) {
    // The app speaks in points and GTK in pixels: a tap at (10, 20) with scale 2 goes to (20, 40).
    GtkInput::click(GTK_WIDGET(core_->view), point.x * core_->scale, point.y * core_->scale);
}

void WebKitGtkEngine::scroll(CGPoint point, CGSize delta) {
    double scale = core_->scale;
    // The distance is scaled like the position, so the content moves as far on the screen as the
    // finger did.
    GtkInput::scroll(GTK_WIDGET(core_->view), point.x * scale, point.y * scale, delta.width * scale,
                     delta.height * scale);
}

void WebKitGtkEngine::insertText(const std::string& text) {
    // Text goes in through the page's editing commands, in order with every
    // other message to the page (input methods and key events are queued
    // apart, and the first characters after a tap could get ahead of the
    // page's own focus). The return key is a key.
    std::size_t start = 0;
    // For "ab\ncd" this inserts "ab", presses return, goes on at 3 and inserts "cd". A newline at
    // the very end makes `start` equal to the size and stops the loop after the key; empty text
    // does nothing.
    while (start < text.size()) {
        std::size_t newline = text.find('\n', start);
        std::string piece = text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
        // Skips the empty pieces before a leading newline or between two in a row, which leave
        // only their key presses.
        if (!piece.empty()) {
            // As JSON the piece is a quoted script literal, so quotes and backslashes in the text
            // cannot end it early. In the engine's world a page's replacement of execCommand is
            // not seen.
            core_->evaluate("document.execCommand('insertText', false, " + Json(piece).dump() + ")", kEngineWorld,
                            nullptr);
        }
        if (newline == std::string::npos) break;
        GtkInput::pressKey(GTK_WIDGET(core_->view), GDK_KEY_Return);
        start = newline + 1;
    }
}

void WebKitGtkEngine::deleteBackward() {
    // Removes the selection, or the character before the caret when nothing is selected, in order
    // with the texts of insertText().
    core_->evaluate("document.execCommand('delete', false)", kEngineWorld, nullptr);
}
