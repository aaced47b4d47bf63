// Text on its way to a log, as replies, URLs and errors put it there:
// masking ends on any text, and a plain secret planted among the input,
// as a query or cookie field, a JSON member or prose, is always masked.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "LogRedaction.h"

namespace {

constexpr std::string_view kSecret = "Qv7SecretValue";

// Ways the app writes a secret, each standing alone between spaces.
constexpr std::string_view kPlantings[] = {
    " token=Qv7SecretValue ",
    " \"password\":\"Qv7SecretValue\" ",
    " reqkey: Qv7SecretValue ",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)redactSecrets(text);
    // The input around a planted secret: its first half before, the rest
    // after.
    std::string_view before = text.substr(0, size / 2);
    std::string_view after = text.substr(size / 2);
    for (std::string_view planting : kPlantings) {
        std::string line = std::string(before) + std::string(planting) + std::string(after);
        if (before.find(kSecret) != std::string_view::npos || after.find(kSecret) != std::string_view::npos)
            continue;  // the input holds the value itself, unmarked
        FUZZ_CHECK(redactSecrets(line).find(kSecret) == std::string::npos, "a planted secret reached the log");
    }
    return 0;
}
