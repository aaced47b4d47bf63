#pragma once
// Notes a fatal signal in a file before the process dies. The handler uses
// only async-signal-safe calls (open, write, rename, backtrace into a
// preloaded unwinder) and no allocation; then it hands the signal on to the
// action that was in place before, so the process ends as it would have.
//
// The record, lines of text:
//   signal <number>
//   time <whole seconds since 1970 on the app's clock>
//   <one call-stack symbol per line>
#include <optional>
#include <string>
#include <vector>

class FatalSignalRecorder {
public:
    struct Record {
        int signal = 0;
        double time = 0;
        std::vector<std::string> callStackSymbols;
    };

    // The signals that end the process with a crash.
    static const std::vector<int>& fatalSignals();

    // Installs the handler for the fatal signals, writing to `recordPath`.
    // Installing again only changes the path.
    static void install(const std::string& recordPath);
    // Set once an uncaught exception has been written up: the abort that
    // follows it is then not recorded a second time.
    static void markCrashRecorded();

    // Reads a record; nullopt when there is none or it is no record.
    static std::optional<Record> read(const std::string& recordPath);
    // "SIGSEGV" and the like; "signal N" for others.
    static std::string signalName(int signal);
};
