// Replays saved inputs through a fuzz target, without libFuzzer, so the
// test run can build the targets with any compiler. The program holds
// every target (linking the client once, not once per target); the first
// argument picks one by name. Every file named after it, and every file
// under every folder named there (in name order, hidden files left out),
// goes to the target's LLVMFuzzerTestOneInput once.
//
//   fuzz_replay TARGET [--timeout=SECONDS] PATH...
//
// Each input is named on stderr before it runs ("Running: PATH", as
// libFuzzer does), so the last name before a sanitizer report, an abort or
// a crash is the input that caused it. An input that runs longer than the
// time-out (10 s unless given) ends the program, and so does a replay that
// finds no input at all.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FuzzReplayTargets.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kDefaultTimeoutSeconds = 10;

// Ends the program when an input runs past its time. A thread of its own
// rather than a timer signal: a sanitizer may hold a signal back until the
// running code calls into the library, which a tight loop never does.
class Watchdog {
public:
    Watchdog() : thread_([this] { watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    void arm(std::string line, unsigned seconds) {
        {
            std::lock_guard lock(mutex_);
            line_ = std::move(line);
            deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
            armed_ = true;
        }
        changed_.notify_all();
    }
    void disarm() {
        {
            std::lock_guard lock(mutex_);
            armed_ = false;
        }
        changed_.notify_all();
    }

private:
    void watch() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            if (!armed_) {
                changed_.wait(lock);
                continue;
            }
            changed_.wait_until(lock, deadline_);
            if (armed_ && !stopping_ && std::chrono::steady_clock::now() >= deadline_) {
                ssize_t ignored = ::write(STDERR_FILENO, line_.data(), line_.size());
                (void)ignored;
                ::_exit(1);
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::string line_;
    std::chrono::steady_clock::time_point deadline_;
    bool armed_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the state above exists
};

bool isHidden(const fs::path& path) {
    return path.filename().string().starts_with(".");
}

// The files to replay under `path`, sorted; false when it cannot be read.
bool collectInputs(const fs::path& path, std::vector<fs::path>& inputs) {
    std::error_code error;
    if (fs::is_regular_file(path, error)) {
        inputs.push_back(path);
        return true;
    }
    if (!fs::is_directory(path, error)) return false;
    std::vector<fs::path> found;
    for (fs::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        if (isHidden(it->path())) {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) found.push_back(it->path());
    }
    if (error) return false;
    std::sort(found.begin(), found.end());
    inputs.insert(inputs.end(), found.begin(), found.end());
    return true;
}

std::string readInput(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The target named `name`, or null (with the names there are on stderr).
const FuzzReplayTarget* findTarget(const char* name) {
    for (const auto& target : fuzzReplayTargets())
        if (name && std::strcmp(target.name, name) == 0) return &target;
    std::string names;
    for (const auto& target : fuzzReplayTargets()) names.append(" ").append(target.name);
    std::fprintf(stderr, "fuzz replay: no fuzz target %s here (targets:%s)\n", name ? name : "named", names.c_str());
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const FuzzReplayTarget* target = findTarget(argc > 1 ? argv[1] : nullptr);
    if (!target) return 1;
    // The target sees its own name where a libFuzzer program's name would be.
    --argc;
    ++argv;
    if (target->initialize) target->initialize(&argc, &argv);
    unsigned timeoutSeconds = kDefaultTimeoutSeconds;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument.starts_with("--timeout=")) {
            timeoutSeconds = static_cast<unsigned>(std::max(1L, std::strtol(argument.c_str() + 10, nullptr, 10)));
            continue;
        }
        if (!collectInputs(argument, inputs)) {
            std::fprintf(stderr, "fuzz replay: cannot read %s\n", argument.c_str());
            return 1;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "fuzz replay: no inputs\n");
        return 1;
    }

    Watchdog watchdog;
    for (const auto& input : inputs) {
        std::string name = input.string();
        std::fprintf(stderr, "Running: %s\n", name.c_str());
        // A block of exactly the input's size, as libFuzzer passes it, so a
        // read one past the end is caught.
        std::string bytes = readInput(input);
        auto copy = std::make_unique<uint8_t[]>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), copy.get());
        watchdog.arm("fuzz replay: time-out after " + std::to_string(timeoutSeconds) + " s on " + name + "\n",
                     timeoutSeconds);
        target->testOneInput(copy.get(), bytes.size());
        watchdog.disarm();
    }
    std::fprintf(stderr, "fuzz replay: replayed %zu inputs\n", inputs.size());
    return 0;
}
