#include "Digest.h"

#include <openssl/evp.h>

namespace {
std::string hexDigest(const EVP_MD* algorithm, std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, algorithm, nullptr) != 1) return "";
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0F];
    }
    return hex;
}
}  // namespace

std::string Digest::md5Hex(std::string_view bytes) { return hexDigest(EVP_md5(), bytes); }

std::string Digest::sha1Hex(std::string_view bytes) { return hexDigest(EVP_sha1(), bytes); }
