#pragma once
// An exception with a name, a reason and user info, and the hook that sees
// any exception nobody catches before the process ends.
//
// The hook is installed with std::set_terminate; no signal handler is
// involved. It hands the handler an NSException: a thrown NSException as it
// is, any other std::exception as its type name and what(), anything else as
// its type name with an empty reason. The call-stack symbols are those of the
// place an NSException was made, else of the moment the exception went
// uncaught. When the handler returns, the process ends as it would have.
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "Value.h"

inline constexpr const char* NSGenericException = "NSGenericException";
inline constexpr const char* NSRangeException = "NSRangeException";
inline constexpr const char* NSInvalidArgumentException = "NSInvalidArgumentException";
inline constexpr const char* NSInternalInconsistencyException = "NSInternalInconsistencyException";

class NSException : public std::exception {
public:
    // Notes the call stack of the place it is made.
    NSException(std::string name, std::string reason, ValueMap userInfo = {});

    [[noreturn]] static void raise(std::string name, std::string reason, ValueMap userInfo = {});

    const std::string& name() const { return name_; }
    const std::string& reason() const { return reason_; }
    const ValueMap& userInfo() const { return userInfo_; }
    // One text per frame, innermost first.
    std::vector<std::string> callStackSymbols() const;
    void setCallStackSymbols(std::vector<std::string> symbols);

    const char* what() const noexcept override { return reason_.c_str(); }

private:
    std::string name_;
    std::string reason_;
    ValueMap userInfo_;
    std::vector<void*> frames_;
    std::vector<std::string> symbols_;
    bool symbolsGiven_ = false;
};

using NSUncaughtExceptionHandler = std::function<void(const NSException& exception)>;

// Installs (or, with null, removes) the handler of uncaught exceptions.
void NSSetUncaughtExceptionHandler(NSUncaughtExceptionHandler handler);
NSUncaughtExceptionHandler NSGetUncaughtExceptionHandler();
