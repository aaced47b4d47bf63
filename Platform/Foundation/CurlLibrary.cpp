#include "CurlLibrary.h"

#include <mutex>
#include <thread>

LazyLibrary& CurlLibrary::shared() {
    // Never destroyed: transfers may still end on the network thread at
    // exit. The file name is libcurl's ABI, unchanged since version 7.16.
    static auto* library = new LazyLibrary({"libcurl.so.4"}, "libcurl");
    return *library;
}

void CurlLibrary::loadInBackground() {
    // Joined at exit, so the process never ends inside the loader.
    struct Loading {
        std::thread thread;
        ~Loading() {
            if (thread.joinable()) thread.join();
        }
    };
    static Loading loading;
    static std::once_flag started;
    std::call_once(started, [] { loading.thread = std::thread([] { shared().load(); }); });
}
