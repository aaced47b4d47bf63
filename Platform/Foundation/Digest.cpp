/*
 * Makes lower-case hex digests and HMACs with OpenSSL. The public functions pick an algorithm that
 * is fetched once per process and pass it to a shared helper, or for a file feed it piece by
 * piece. Failure shows as an empty string, or as nullopt for a file.
 */
#include "Digest.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "CryptoLibrary.h"
#include "DispatchQueue.h"

namespace {
// A digest named by its algorithm is looked up in the provider store once:
// passing EVP_md5() and the like to EVP_Digest repeats that lookup (locks and
// all) on every call, which showed on every signed request. The fetched
// algorithm is immutable and shared by all threads; it lives for the process.
const EVP_MD* fetchedAlgorithm(const char* name) { return EVP_MD_fetch(nullptr, name, nullptr); }

// The language runs a local static's initialiser once, and other threads wait for it. A failed
// fetch is kept too, so later calls see the same null.
const EVP_MD* md5Algorithm() {
    static const EVP_MD* const md5 = fetchedAlgorithm("MD5");
    return md5;
}

const EVP_MD* sha1Algorithm() {
    static const EVP_MD* const sha1 = fetchedAlgorithm("SHA1");
    return sha1;
}

const EVP_MD* sha256Algorithm() {
    static const EVP_MD* const sha256 = fetchedAlgorithm("SHA256");
    return sha256;
}

// The high half of each byte comes first: 0xA7 becomes "a7", and SHA-1's 20 bytes become 40
// characters.
std::string hexOf(const unsigned char* digest, unsigned int size) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0F];
    }
    return hex;
}

std::string hexDigest(const EVP_MD* algorithm, std::string_view bytes) {
    if (!algorithm) return "";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, algorithm, nullptr) != 1) return "";
    return hexOf(digest, size);
}
// Empty when the algorithm is not available.
std::string hmacHex(const EVP_MD* algorithm, std::string_view key, std::string_view message) {
    if (!algorithm) return "";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(algorithm, key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &size))
        return "";
    return hexOf(digest, size);
}

}  // namespace

std::string Digest::md5Hex(std::string_view bytes) { return hexDigest(md5Algorithm(), bytes); }

// Fetches ahead so that the first digest need not wait for the lookup. SHA-256 is left to its
// first use.
void Digest::prepareInBackground() {
    static std::once_flag started;
    std::call_once(started, [] {
        DispatchQueue::global()->async([] {
            md5Algorithm();
            sha1Algorithm();
        });
    });
}

std::string Digest::sha1Hex(std::string_view bytes) { return hexDigest(sha1Algorithm(), bytes); }

std::optional<std::string> Digest::sha1HexOfFile(const std::string& path) {
    const EVP_MD* algorithm = sha1Algorithm();
    if (!algorithm) return std::nullopt;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), algorithm, nullptr) != 1) return std::nullopt;
    // Reading in pieces of 1,048,576 bytes keeps memory use fixed: a file of 2,500,000 bytes takes
    // two full reads and one of 402,848.
    std::vector<char> buffer(1 << 20);
    for (;;) {
        std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
        if (got > 0 && EVP_DigestUpdate(context.get(), buffer.data(), got) != 1) return std::nullopt;
        // A short read means the end or an error. A file that fills the last piece exactly takes
        // one more read, of 0 bytes.
        if (got < buffer.size()) break;
    }
    // Without this check a read error would pass for the end, and the digest would cover only part
    // of the file.
    if (std::ferror(file.get())) return std::nullopt;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &size) != 1) return std::nullopt;
    return hexOf(digest, size);
}

std::string Digest::hmacSha1Hex(std::string_view key, std::string_view message) {
    return hmacHex(sha1Algorithm(), key, message);
}

std::string Digest::hmacSha256Hex(std::string_view key, std::string_view message) {
    return hmacHex(sha256Algorithm(), key, message);
}

// The sizes are compared first because CRYPTO_memcmp reads that many bytes from both. Its running
// time does not depend on where the contents differ.
bool Digest::equalDigests(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}
