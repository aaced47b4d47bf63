/*
 * Ends the process, or hands the status to a replaceable interceptor held in one mutex-guarded
 * state.
 */
#include "ProcessExit.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "Log.h"

namespace {
struct ExitState {
    std::mutex mutex;
    ProcessExit::Interceptor interceptor;
};

ExitState& exitState() {
    static ExitState state;
    return state;
}
}  // namespace

void ProcessExit::exit(int status) {
    Interceptor interceptor;
    {
        auto& state = exitState();
        std::lock_guard lock(state.mutex);
        interceptor = state.interceptor;
    }
    // Runs on a copy with the lock released, so an interceptor may itself call setInterceptor
    // without deadlocking on the mutex.
    if (interceptor) {
        interceptor(status);
        return;
    }
    Log::flush();
    std::fflush(nullptr);
    std::exit(status);
}

void ProcessExit::setInterceptor(Interceptor interceptor) {
    auto& state = exitState();
    std::lock_guard lock(state.mutex);
    state.interceptor = std::move(interceptor);
}
