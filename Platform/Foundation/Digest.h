#pragma once
// Message digests of bytes as lower-case hexadecimal text (OpenSSL).
#include <optional>
#include <string>
#include <string_view>

class Digest {
public:
    // 32 hex digits.
    static std::string md5Hex(std::string_view bytes);
    // 40 hex digits.
    static std::string sha1Hex(std::string_view bytes);
    // The SHA-1 of a file's bytes, read in pieces (a video never sits in
    // memory whole); null when the file cannot be read to its end.
    static std::optional<std::string> sha1HexOfFile(const std::string& path);
    // HMAC-SHA1 of `message` under `key`, 40 hex digits.
    static std::string hmacSha1Hex(std::string_view key, std::string_view message);
    // HMAC-SHA256 of `message` under `key`, 64 hex digits.
    static std::string hmacSha256Hex(std::string_view key, std::string_view message);
    // Sets up the digests request signing uses (loads libcrypto, whose
    // first fetch loads OpenSSL's configuration and providers) on a worker
    // of the global queue, so the launch's first signed request does not do
    // it on the main thread.
    static void prepareInBackground();
    // Compares two digests in time that does not depend on where they
    // differ, so a guess at a signature learns nothing from the answer.
    static bool equalDigests(std::string_view a, std::string_view b);
};
