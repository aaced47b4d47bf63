#include "CurlLibrary.h"

#include <mutex>

#include "DispatchQueue.h"

LazyLibrary& CurlLibrary::shared() {
    // Never destroyed: transfers may still end on the network thread at
    // exit. The file name is libcurl's ABI, unchanged since version 7.16.
    static auto* library = new LazyLibrary({"libcurl.so.4"}, "libcurl");
    return *library;
}

void CurlLibrary::loadInBackground() {
    // On a worker of the global queue rather than a thread of its own: a
    // thread started while the loader maps the files waits for it (the C
    // library holds its TLS lock through the whole load), and making the
    // global queue starts all its workers at once, before the load begins.
    static std::once_flag started;
    std::call_once(started, [] { DispatchQueue::global()->async([] { shared().load(); }); });
}
