#include "LazyLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

LazyLibrary::LazyLibrary(std::vector<std::string> fileNames, std::string what)
    : fileNames_(std::move(fileNames)), what_(std::move(what)) {}

bool LazyLibrary::load(std::string* reason) {
    std::call_once(once_, [this] { loadOnce(); });
    if (isLoaded()) return true;
    if (reason) *reason = failure_;
    return false;
}

void LazyLibrary::loadOnce() {
    for (const auto& fileName : fileNames_) {
        // Local: the program looks the functions up in these handles, and no
        // other library expects to find them in the global scope.
        void* handle = dlopen(fileName.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!handle) {
            const char* error = dlerror();
            failure_ = what_ + " cannot be loaded: " + (error ? error : fileName);
            return;
        }
        handles_.push_back(handle);
    }
    loaded_ = true;
}

void* LazyLibrary::function(const char* name) {
    std::string reason;
    if (!load(&reason)) {
        std::fprintf(stderr, "quavel: %s\n", reason.c_str());
        std::abort();
    }
    for (void* handle : handles_)
        if (void* found = dlsym(handle, name)) return found;
    std::fprintf(stderr, "quavel: the function %s is missing from %s\n", name, what_.c_str());
    std::abort();
}
