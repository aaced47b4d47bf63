#include "WebKitGtkLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>


namespace {

// Set once, on the main thread, before any function is looked up; kept
// for the rest of the process, as GTK cannot be unloaded.
std::atomic<void*> loadedLibrary{nullptr};
std::string loadFailure;

}  // namespace

bool WebKitGtkLibrary::load(std::string* reason) {
    if (isLoaded()) return true;
    if (loadFailure.empty()) {
        // Global, as linking them would make them: GTK's and GIO's own
        // modules expect to find the libraries' symbols.
        if (void* library = dlopen(kFileName, RTLD_NOW | RTLD_GLOBAL)) {
            loadedLibrary = library;
            return true;
        }
        const char* error = dlerror();
        loadFailure = std::string("the web engine's library cannot be loaded: ") + (error ? error : kFileName);
    }
    if (reason) *reason = loadFailure;
    return false;
}

bool WebKitGtkLibrary::isLoaded() {
    return loadedLibrary.load() != nullptr;
}

void* WebKitGtkLibrary::function(const char* name) {
    void* library = loadedLibrary.load();
    void* found = library ? dlsym(library, name) : nullptr;
    if (!found) {
        std::fprintf(stderr, "quavel: the web engine's function %s is %s\n", name,
                     library ? "missing from its library" : "called before its library was loaded");
        std::abort();
    }
    return found;
}
