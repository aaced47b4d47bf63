#pragma once
// Ending the process on purpose (a forced upgrade ends the app once the
// person has been sent to the store). Tests intercept it: with an
// interceptor set, exit() hands it the status and returns instead.
#include <functional>

class ProcessExit {
public:
    using Interceptor = std::function<void(int status)>;

    // Flushes the log and ends the process with `status`, unless intercepted.
    static void exit(int status);
    // Null restores the real exit.
    static void setInterceptor(Interceptor interceptor);
};
