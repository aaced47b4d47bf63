#include "DataCenter/ZUVStatisticData/FatalSignalRecorder.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <sstream>

#include "Clock.h"
#include "NSFileManager.h"

namespace {

constexpr std::size_t kPathCapacity = 4096;
constexpr int kMaximumFrames = 64;
constexpr std::size_t kAlternateStackSize = 64 * 1024;

// Everything the handler reads is fixed before it can run.
char recordPath[kPathCapacity];
char temporaryPath[kPathCapacity];
std::atomic<bool> recorded{false};
// The app's wall clock minus the system's, so the record is dated on the
// clock the rest of the app uses.
std::atomic<long> clockOffset{0};
struct sigaction previousActions[NSIG];
std::mutex installMutex;
bool installed = false;

// Writes all of `text`, as far as the file lets it.
void writeAll(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        ssize_t written = ::write(fd, text, length);
        if (written <= 0) return;
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

void writeText(int fd, const char* text) { writeAll(fd, text, std::strlen(text)); }

// A decimal number without the C library's formatting.
void writeNumber(int fd, long value) {
    char digits[24];
    std::size_t at = sizeof digits;
    bool negative = value < 0;
    unsigned long magnitude = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[--at] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0 && at > 1);
    if (negative) digits[--at] = '-';
    writeAll(fd, digits + at, sizeof digits - at);
}

void writeRecord(int signal) {
    int fd = ::open(temporaryPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    writeText(fd, "signal ");
    writeNumber(fd, signal);
    writeText(fd, "\ntime ");
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    writeNumber(fd, static_cast<long>(now.tv_sec) + clockOffset.load());
    writeText(fd, "\n");
    void* frames[kMaximumFrames];
    int count = ::backtrace(frames, kMaximumFrames);
    if (count > 0) ::backtrace_symbols_fd(frames, count, fd);
    ::fsync(fd);
    ::close(fd);
    ::rename(temporaryPath, recordPath);
}

void onFatalSignal(int signal, siginfo_t*, void*) {
    if (!recorded.exchange(true)) writeRecord(signal);
    // The earlier action (the default, or a sanitizer's report) ends the
    // process; a fault raised by the hardware comes back to it on return.
    ::sigaction(signal, &previousActions[signal], nullptr);
    ::raise(signal);
}

void installAlternateStack() {
    // A stack overflow leaves no room on the thread's own stack. The
    // alternate stack serves the installing thread (the main thread).
    static char* stack = new char[kAlternateStackSize];  // for the life of the process
    stack_t alternate{};
    alternate.ss_sp = stack;
    alternate.ss_size = kAlternateStackSize;
    ::sigaltstack(&alternate, nullptr);
}

bool copyPath(char* target, const std::string& path) {
    if (path.size() + 1 > kPathCapacity) return false;
    std::memcpy(target, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

const std::vector<int>& FatalSignalRecorder::fatalSignals() {
    static const std::vector<int> signals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
    return signals;
}

void FatalSignalRecorder::install(const std::string& path) {
    std::lock_guard lock(installMutex);
    const std::string temporary = path + ".tmp";
    if (!copyPath(recordPath, path) || !copyPath(temporaryPath, temporary)) return;
    clockOffset = std::lround(Clock::wallTime() - static_cast<double>(std::time(nullptr)));
    if (installed) return;
    // The first backtrace loads the unwinder; the handler must not.
    void* warmUp[1];
    ::backtrace(warmUp, 1);
    installAlternateStack();
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : fatalSignals()) ::sigaction(signal, &action, &previousActions[signal]);
    installed = true;
}

void FatalSignalRecorder::markCrashRecorded() { recorded = true; }

std::optional<FatalSignalRecorder::Record> FatalSignalRecorder::read(const std::string& path) {
    auto text = NSFileManager::stringContentsAtPath(path);
    if (!text) return std::nullopt;
    std::istringstream lines(*text);
    Record record;
    std::string line;
    if (!std::getline(lines, line) || std::sscanf(line.c_str(), "signal %d", &record.signal) != 1) return std::nullopt;
    long long seconds = 0;
    if (!std::getline(lines, line) || std::sscanf(line.c_str(), "time %lld", &seconds) != 1) return std::nullopt;
    record.time = static_cast<double>(seconds);
    while (std::getline(lines, line))
        if (!line.empty()) record.callStackSymbols.push_back(line);
    return record;
}

std::string FatalSignalRecorder::signalName(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGILL: return "SIGILL";
        case SIGFPE: return "SIGFPE";
        case SIGABRT: return "SIGABRT";
        case SIGTRAP: return "SIGTRAP";
        default: return "signal " + std::to_string(signal);
    }
}
