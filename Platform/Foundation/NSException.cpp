/*
 * Notes where an NSException is made and gives a handler a last look at an exception nobody
 * caught. The handler and the terminate function it displaced sit in one mutex-guarded state:
 * setting a handler swaps onTerminate in or out, and onTerminate copies that state, describes the
 * current exception, calls the handler and goes on to the displaced function. Stacks are kept as
 * raw addresses and turned into text when symbols are asked for.
 */
#include "NSException.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <typeinfo>

namespace {
constexpr int kMaximumFrames = 128;

std::vector<void*> captureFrames() {
    std::vector<void*> frames(kMaximumFrames);
    const int count = backtrace(frames.data(), kMaximumFrames);
    frames.resize(count > 0 ? count : 0);
    return frames;
}

// backtrace_symbols returns the pointers and their texts in one malloc block, so a single free
// releases them all, after the copies are made. If it fails, the list is empty.
std::vector<std::string> symbolsOf(const std::vector<void*>& frames) {
    std::vector<std::string> symbols;
    if (frames.empty()) return symbols;
    char** texts = backtrace_symbols(frames.data(), static_cast<int>(frames.size()));
    if (!texts) return symbols;
    for (std::size_t i = 0; i < frames.size(); ++i) symbols.emplace_back(texts[i] ? texts[i] : "");
    std::free(texts);
    return symbols;
}

// The raw name stands in when demangling fails, so "St13runtime_error" normally reads
// "std::runtime_error".
std::string readableTypeName(const std::type_info* type) {
    if (!type) return "unknown";
    int status = 0;
    char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type->name();
    std::free(demangled);
    return name;
}

// previous means something only while installed is true; the mutex guards all three fields.
struct HookState {
    std::mutex mutex;
    NSUncaughtExceptionHandler handler;
    std::terminate_handler previous = nullptr;
    bool installed = false;
};

HookState& hookState() {
    static HookState* state = new HookState;  // used while the process ends
    return *state;
}

// The uncaught exception as the handler sees it.
NSException describe(std::exception_ptr exception, const std::vector<void*>& frames) {
    // Rethrowing is how the type behind the pointer is found. NSException derives from
    // std::exception, so its clause must come first.
    try {
        std::rethrow_exception(exception);
    } catch (const NSException& thrown) {
        NSException copy = thrown;
        if (copy.callStackSymbols().empty()) copy.setCallStackSymbols(symbolsOf(frames));
        return copy;
    } catch (const std::exception& thrown) {
        // The new NSException notes this function's stack, which says nothing of the failure, so
        // the frames passed in replace it below.
        NSException described(readableTypeName(&typeid(thrown)), thrown.what());
        described.setCallStackSymbols(symbolsOf(frames));
        return described;
    } catch (...) {
        // A thrown int 42 gives the name "int".
        NSException described(readableTypeName(abi::__cxa_current_exception_type()), "");
        described.setCallStackSymbols(symbolsOf(frames));
        return described;
    }
}

void onTerminate() {
    static std::atomic<bool> entered{false};
    if (entered.exchange(true)) std::abort();  // the handler itself failed
    // The stack is noted first: nothing has been unwound above the throw.
    const std::vector<void*> frames = captureFrames();
    NSUncaughtExceptionHandler handler;
    std::terminate_handler previous;
    {
        // The lock is released before the handler runs, so a handler may set or get the handler
        // without deadlock.
        auto& state = hookState();
        std::lock_guard lock(state.mutex);
        handler = state.handler;
        previous = state.previous;
    }
    // terminate can also be called with no exception in flight; then only the previous function
    // runs.
    if (auto exception = std::current_exception(); exception && handler) {
        try {
            handler(describe(exception, frames));
        } catch (...) {
        }
    }
    if (previous) previous();
    std::abort();
}
}  // namespace

NSException::NSException(std::string name, std::string reason, ValueMap userInfo)
    : name_(std::move(name)), reason_(std::move(reason)), userInfo_(std::move(userInfo)), frames_(captureFrames()) {}

void NSException::raise(std::string name, std::string reason, ValueMap userInfo) {
    throw NSException(std::move(name), std::move(reason), std::move(userInfo));
}

// The flag, not emptiness, decides, so an empty list that was set stays empty.
std::vector<std::string> NSException::callStackSymbols() const {
    return symbolsGiven_ ? symbols_ : symbolsOf(frames_);
}

void NSException::setCallStackSymbols(std::vector<std::string> symbols) {
    symbols_ = std::move(symbols);
    symbolsGiven_ = true;
}

void NSSetUncaughtExceptionHandler(NSUncaughtExceptionHandler handler) {
    auto& state = hookState();
    std::lock_guard lock(state.mutex);
    state.handler = std::move(handler);
    // A second handler only replaces the first. Calling set_terminate again would save onTerminate
    // as its own previous function.
    if (state.handler && !state.installed) {
        state.previous = std::set_terminate(onTerminate);
        state.installed = true;
    } else if (!state.handler && state.installed) {
        std::set_terminate(state.previous);
        state.previous = nullptr;
        state.installed = false;
    }
}

NSUncaughtExceptionHandler NSGetUncaughtExceptionHandler() {
    auto& state = hookState();
    std::lock_guard lock(state.mutex);
    return state.handler;
}
