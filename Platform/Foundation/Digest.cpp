#include "Digest.h"

#include <openssl/evp.h>

namespace {
// A digest named by its algorithm is looked up in the provider store once:
// passing EVP_md5() and the like to EVP_Digest repeats that lookup (locks and
// all) on every call, which showed on every signed request. The fetched
// algorithm is immutable and shared by all threads; it lives for the process.
const EVP_MD* fetchedAlgorithm(const char* name) { return EVP_MD_fetch(nullptr, name, nullptr); }

std::string hexDigest(const EVP_MD* algorithm, std::string_view bytes) {
    if (!algorithm) return "";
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

std::string Digest::md5Hex(std::string_view bytes) {
    static const EVP_MD* const md5 = fetchedAlgorithm("MD5");
    return hexDigest(md5, bytes);
}

std::string Digest::sha1Hex(std::string_view bytes) {
    static const EVP_MD* const sha1 = fetchedAlgorithm("SHA1");
    return hexDigest(sha1, bytes);
}
