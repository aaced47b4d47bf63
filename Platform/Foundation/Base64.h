#pragma once
// Standard base64 (RFC 4648, with padding), as stored data values are kept in
// JSON files.
#include <optional>
#include <string>
#include <string_view>

#include "Bytes.h"

class Base64 {
public:
    static std::string encode(std::string_view bytes);
    static std::string encode(const Bytes& bytes);
    // Whitespace is ignored; anything else outside the alphabet fails.
    static std::optional<Bytes> decode(std::string_view text);
};
