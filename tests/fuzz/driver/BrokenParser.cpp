// A parser with one planted fault for each way a replay must fail: the
// input's first word picks the fault, and any other input is read safely.
// The replay program's own tests run it (see ../CMakeLists.txt).
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {
volatile int sink = 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.starts_with("overflow")) {
        std::vector<char> copy(input.begin(), input.end());
        sink = copy.data()[copy.size()];  // one past the end
    } else if (input.starts_with("undefined")) {
        int big = INT_MAX - 1;
        sink = big + static_cast<int>(size);  // overflows for any input this long
    } else if (input.starts_with("abort")) {
        std::abort();
    } else if (input.starts_with("hang")) {
        for (;;) sink = sink ^ 1;  // for ever, never overflowing (which would end it first)
    } else if (input.starts_with("leak")) {
        sink = *new int(static_cast<int>(size));
    } else {
        for (char c : input) sink = sink + c;
    }
    return 0;
}
