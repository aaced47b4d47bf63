// Replays saved inputs through a fuzz target, without libFuzzer, so the
// test run can build the targets with any compiler. Every file named on the
// command line, and every file under every folder named there (in name
// order, hidden files left out), goes to LLVMFuzzerTestOneInput once.
//
//   fuzz_replay_<target> [--timeout=SECONDS] PATH...
//
// Each input is named on stderr before it runs ("Running: PATH", as
// libFuzzer does), so the last name before a sanitizer report, an abort or
// a crash is the input that caused it. An input that runs longer than the
// time-out (10 s unless given) ends the program, and so does a replay that
// finds no input at all.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

constexpr unsigned kDefaultTimeoutSeconds = 10;

// What the time-out prints; filled before each input, so the signal
// handler needs no allocation.
char timeoutLine[4096] = "";

void onTimeout(int) {
    ssize_t ignored = ::write(STDERR_FILENO, timeoutLine, std::strlen(timeoutLine));
    (void)ignored;
    ::_exit(1);
}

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

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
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

    ::signal(SIGALRM, onTimeout);
    for (const auto& input : inputs) {
        std::string name = input.string();
        std::fprintf(stderr, "Running: %s\n", name.c_str());
        std::snprintf(timeoutLine, sizeof timeoutLine, "fuzz replay: time-out after %u s on %s\n", timeoutSeconds,
                      name.c_str());
        // A block of exactly the input's size, as libFuzzer passes it, so a
        // read one past the end is caught.
        std::string bytes = readInput(input);
        auto copy = std::make_unique<uint8_t[]>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), copy.get());
        ::alarm(timeoutSeconds);
        LLVMFuzzerTestOneInput(copy.get(), bytes.size());
        ::alarm(0);
    }
    std::fprintf(stderr, "fuzz replay: replayed %zu inputs\n", inputs.size());
    return 0;
}
