#pragma once
// A library the program does not link but loads on the first call into it,
// so a run that never needs it never maps it (nor the libraries it brings).
// A header per library routes each of its functions the program calls
// through QUAVEL_LAZY_FUNCTION, defined by name after the library's own
// headers; a function called without its line there fails to link.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class LazyLibrary {
public:
    // `fileNames` are loaded in order, each after those it needs; `what`
    // names them in messages ("FFmpeg's libraries").
    LazyLibrary(std::vector<std::string> fileNames, std::string what);

    // Loads the files, once, from any thread; false with `reason` when one
    // cannot be loaded.
    bool load(std::string* reason = nullptr);
    bool isLoaded() const { return loaded_.load(); }
    // The function `name`, loading the files first. Ends the program with a
    // message when they cannot be loaded or lack it: the program was built
    // against them, and what calls them cannot work without them.
    void* function(const char* name);

private:
    void loadOnce();

    const std::vector<std::string> fileNames_;
    const std::string what_;
    // Written once under `once_`, then only read; the files stay loaded for
    // the rest of the process (their threads may still run at exit).
    std::once_flag once_;
    std::vector<void*> handles_;
    std::string failure_;
    std::atomic<bool> loaded_{false};
};

// The function `name` of `library` (an expression giving a LazyLibrary&),
// looked up on the first call at each place that calls it.
#define QUAVEL_LAZY_FUNCTION(library, name)                       \
    (reinterpret_cast<decltype(&::name)>([] {                    \
        static void* const found = (library).function(#name);    \
        return found;                                            \
    }()))
