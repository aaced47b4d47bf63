#pragma once
// Standard base64 (RFC 4648, with padding) for bytes carried inside text
// formats such as JSON.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Base64 {

// Nullopt beyond the block encoder's limit (about 1.5 GiB).
std::optional<std::string> encode(const std::vector<uint8_t>& bytes);
// Nullopt when the text is not valid base64. Line breaks are ignored.
std::optional<std::vector<uint8_t>> decode(std::string_view text);

}  // namespace Base64
