#include "GtkRuntime.h"

#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "Clock.h"
#include "EngineProcesses.h"
#include "Log.h"
#include "PangoTextEngine.h"
#include "WKWebsiteDataStore.h"
#include "XvfbServer.h"
#include "WebKitGtkLibrary.h"

namespace {

bool environmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Turns per pump: enough to drain a burst of messages, few enough to keep
// the app's own work flowing.
constexpr int kDispatchesPerPump = 64;

}  // namespace

GtkRuntime& GtkRuntime::shared() {
    static GtkRuntime* runtime = new GtkRuntime;  // lives as long as the process, like GTK
    return *runtime;
}

bool GtkRuntime::start(std::string* reason) {
    std::string ignored;
    if (!reason) reason = &ignored;
    if (!isMainThread()) {
        *reason = "web views are made on the main thread only";
        return false;
    }
    if (started_) return true;
    if (!failure_.empty()) {
        *reason = failure_;
        return false;
    }
    if (!WebKitGtkLibrary::load(reason) || !prepareEnvironment(reason) || !openDisplay(reason)) {
        failure_ = *reason;
        return false;
    }
    started_ = true;
    startedBy_ = ::getpid();
    // GTK keeps fontconfig's caches to the end: the text engine must not
    // tear fontconfig down under it at exit.
    PangoTextEngine::setEndsFontconfigAtExit(false);
    std::atexit(&GtkRuntime::endAtExit);
    return true;
}

bool GtkRuntime::prepareEnvironment(std::string* reason) {
    std::string folder = (std::filesystem::temp_directory_path() / "quavel-web-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        *reason = "no scratch folder for the web engine";
        return false;
    }
    scratchFolder_ = folder;
    // The engine's processes keep shader and font caches and settings under
    // these; the user's own folders stay untouched.
    setenv("XDG_CACHE_HOME", (folder + "/cache").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    // No accessibility bus, no desktop settings daemon: nothing to talk to
    // on a phone's page, and neither may be there at all.
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    return true;
}

bool GtkRuntime::openDisplay(std::string* reason) {
    bool desktop = environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY");
    if (desktop && gtk_init_check(nullptr, nullptr)) return true;
    std::string error;
    xvfb_ = XvfbServer::start(scratchFolder_, &error);
    if (!xvfb_) {
        *reason = desktop ? "the display cannot be opened and " + error : "no display server: " + error;
        return false;
    }
    setenv("DISPLAY", xvfb_->displayName().c_str(), 1);
    setenv("XAUTHORITY", xvfb_->authorityFile().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr)) {
        xvfb_.reset();
        *reason = "GTK cannot open the virtual display";
        return false;
    }
    Log::info("web pages are drawn on a virtual display ({})", xvfb_->displayName());
    return true;
}

void GtkRuntime::endAtExit() {
    auto& runtime = shared();
    // A child forked from this process (a death test) inherits the handler
    // but owns neither the display, the scratch folder nor the engine.
    if (::getpid() != runtime.startedBy_) return;
    runtime.endBeforeExit();
}

void GtkRuntime::endBeforeExit() {
    if (started_ && isMainThread()) endEngineProcesses(kEndProcessesSeconds);
    started_ = false;
    failure_ = "the web engine has ended";
    if (xvfb_) xvfb_->stop();
    if (!scratchFolder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratchFolder_, ignored);
        scratchFolder_.clear();
    }
}

void GtkRuntime::releaseContexts() {
    if (ephemeralContext_) g_object_unref(ephemeralContext_);
    ephemeralContext_ = nullptr;
    for (auto& [folder, context] : persistentContexts_) g_object_unref(context);
    persistentContexts_.clear();
}

bool GtkRuntime::endEngineProcesses(double seconds) {
    if (!started_) return true;
    // A living web view keeps its context, and a later view of its store
    // must find that one, not a second.
    if (pumpUsers_ > 0) return false;
    releaseContexts();
    // The helpers see their contexts go on GLib's turns, finish their
    // writes and end.
    // Real time: the helpers run on it whatever clock the app is on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        pump();
        if (EngineProcesses::running().empty()) return true;
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Log::warning("the web engine's helper processes did not end within {} s", seconds);
    return false;
}

WebKitWebContext* GtkRuntime::contextFor(const WKWebsiteDataStore& store) {
    if (!store.isPersistent()) {
        if (!ephemeralContext_) ephemeralContext_ = webkit_web_context_new_ephemeral();
        return ephemeralContext_;
    }
    std::string dataFolder = WKWebsiteDataStore::dataFolder();
    auto found = persistentContexts_.find(dataFolder);
    if (found != persistentContexts_.end()) return found->second;
    std::string cacheFolder = WKWebsiteDataStore::cacheFolder();
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", dataFolder.c_str(), "base-cache-directory", cacheFolder.c_str(), nullptr);
    // Cookies last across runs, as the phone's do.
    webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager),
                                                 (dataFolder + "/cookies.sqlite").c_str(),
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    persistentContexts_[dataFolder] = context;
    return context;
}

void GtkRuntime::retainPump() {
    ++pumpUsers_;
    // The run loop drops its timers between tests; start again if it did.
    if (!pumpTimer_ || !pumpTimer_->pending) schedulePump();
}

void GtkRuntime::releasePump() {
    if (pumpUsers_ > 0) --pumpUsers_;
}

void GtkRuntime::schedulePump() {
    pumpTimer_ = NSRunLoop::mainRunLoop().schedule(Clock::monotonicTime() + kPumpInterval, RunLoopMode::Common, [] {
        auto& runtime = shared();
        runtime.pumpTimer_ = nullptr;
        runtime.pump();
        if (runtime.pumpUsers_ > 0) runtime.schedulePump();
    });
}

void GtkRuntime::pump() {
    for (int i = 0; i < kDispatchesPerPump && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}
