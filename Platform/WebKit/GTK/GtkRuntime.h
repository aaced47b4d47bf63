#pragma once
// What every WebKitGTK web view of the process shares: GTK itself, on the
// main thread, with its display; the engine contexts; and GLib's main
// context, pumped on the main run loop while any web view exists.
//
// The display is the desktop's when there is one (the desktop window and
// the pages share it); without one the runtime starts its own Xvfb and
// ends it at exit. The engine's helper processes inherit a private scratch
// folder for the caches and settings they keep outside the data store
// (removed at exit), so nothing lands in the user's home; web data itself
// stays in the sandbox (WKWebsiteDataStore).
#include <sys/types.h>

#include <map>
#include <memory>
#include <string>

#include "NSRunLoop.h"

typedef struct _WebKitWebContext WebKitWebContext;
class WKWebsiteDataStore;
class XvfbServer;

class GtkRuntime {
public:
    // How often GLib gets a turn while web views exist: fast enough for the
    // engine's frames and messages, slow enough to cost nothing idle.
    static constexpr double kPumpInterval = 0.008;
    // How long the exit waits for the engine's helper processes.
    static constexpr double kEndProcessesSeconds = 10;

    static GtkRuntime& shared();

    // Loads the engine's libraries (WebKitGtkLibrary.h) and brings GTK up
    // (once); false with `reason` when they cannot be loaded or no display
    // can be had. Main thread only.
    bool start(std::string* reason);

    // The engine context of a data store: one per persistent folder, one
    // shared by every non-persistent store. Owned by the runtime.
    WebKitWebContext* contextFor(const WKWebsiteDataStore& store);

    // Engines hold the pump while they live.
    void retainPump();
    void releasePump();
    // Gives GLib a turn now: what is ready is dispatched.
    void pump();

    // The display server the runtime started itself, if any.
    const XvfbServer* ownDisplayServer() const { return xvfb_.get(); }

    // Ends the engine contexts and waits up to `seconds`, giving GLib its
    // turns, until the engine's helper processes have ended: the network
    // process writes a persistent store's files (cookies, caches) until it
    // ends, so a store's folder may be removed only after this. Every web
    // view must be gone (false at once while one lives); later ones start
    // new contexts and processes. Answers whether the processes ended in
    // time. Main thread only.
    bool endEngineProcesses(double seconds);
    // What the exit handler does (the above, the own display server ended,
    // the scratch folder removed), for a process that ends without running
    // its exit handlers (_Exit). No web view can be made afterwards.
    void endBeforeExit();

private:
    GtkRuntime() = default;
    bool prepareEnvironment(std::string* reason);
    bool openDisplay(std::string* reason);
    void schedulePump();
    static void endAtExit();
    void releaseContexts();

    bool started_ = false;
    pid_t startedBy_ = 0;
    std::string failure_;
    std::string scratchFolder_;
    std::unique_ptr<XvfbServer> xvfb_;
    WebKitWebContext* ephemeralContext_ = nullptr;
    std::map<std::string, WebKitWebContext*> persistentContexts_;
    int pumpUsers_ = 0;
    RunLoopTimerHandle pumpTimer_;
};
