#pragma once
// Message digests of bytes as lower-case hexadecimal text (OpenSSL).
#include <string>
#include <string_view>

class Digest {
public:
    // 32 hex digits.
    static std::string md5Hex(std::string_view bytes);
    // 40 hex digits.
    static std::string sha1Hex(std::string_view bytes);
};
