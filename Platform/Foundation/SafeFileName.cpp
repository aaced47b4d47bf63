/*
 * Reduces a suggested name to its last path component, then filters, strips and shortens it in
 * that order.
 */
#include "SafeFileName.h"

namespace {

// The longest name most Linux file systems take, in bytes.
constexpr std::size_t kMaximumNameBytes = 255;

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool isUTF8Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::string safeFileName(std::string_view name) {
    if (auto slash = name.find_last_of("/\\"); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    std::string safe;
    for (char c : name)
        if (!isControl(static_cast<unsigned char>(c))) safe.push_back(c);
    // For a name of dots alone the search gives npos, and everything is erased.
    safe.erase(0, safe.find_first_not_of('.'));
    if (safe.size() > kMaximumNameBytes) {
        // With 254 ASCII bytes and a two-byte character, byte 255 is a continuation, so the cut
        // moves to 254.
        std::size_t cut = kMaximumNameBytes;
        while (cut > 0 && isUTF8Continuation(static_cast<unsigned char>(safe[cut]))) --cut;
        safe.resize(cut);
    }
    return safe;
}
