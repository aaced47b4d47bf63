/*
 * Makes and checks the signature texts for puts. issue writes expiry and size in the clear next to
 * an HMAC over them and the object's names; verify reads the two numbers back, builds the same
 * signed text from them and compares digests. Both sides go through signedText, so a change to its
 * layout invalidates the signatures already issued.
 */
#include "StorageSignatures.h"

#include <charconv>
#include <optional>

#include "Digest.h"

namespace {

// The newlines keep the parts apart: names accepted by StorageNames hold none, so directory "a"
// with name "bc" and directory "ab" with name "c" sign differently.
std::string signedText(const StorageNames::ObjectName& object, int64_t maximumBytes, int64_t expiry) {
    return "put\n" + object.bucket + "\n" + object.directory + "\n" + object.name + "\n" +
           std::to_string(maximumBytes) + "\n" + std::to_string(expiry);
}

// The text after `prefix` up to `end`, when `text` starts with `prefix`.
std::optional<std::string_view> field(std::string_view& text, std::string_view prefix, char end) {
    if (text.substr(0, prefix.size()) != prefix) return std::nullopt;
    text.remove_prefix(prefix.size());
    // An `end` of '\0' takes all that is left. Otherwise the end character must be there:
    // "expiry=900;size=50" yields "900" and leaves "size=50" in `text` for the next call.
    const std::size_t stop = end == '\0' ? text.size() : text.find(end);
    if (stop == std::string_view::npos) return std::nullopt;
    std::string_view value = text.substr(0, stop);
    text.remove_prefix(stop == text.size() ? stop : stop + 1);
    return value;
}

// At most 18 digits, so the value fits an int64_t. from_chars stops quietly at the first character
// it can't use, so the end pointer is compared too, which refuses "12x".
std::optional<int64_t> positiveNumber(std::string_view digits) {
    int64_t value = 0;
    if (digits.empty() || digits.size() > 18) return std::nullopt;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value <= 0) return std::nullopt;
    return value;
}

}  // namespace

namespace StorageSignatures {

std::string issue(std::string_view key, const StorageNames::ObjectName& object, int64_t maximumBytes,
                  int64_t expiry) {
    return "expiry=" + std::to_string(expiry) + ";size=" + std::to_string(maximumBytes) +
           ";signature=" + Digest::hmacSha1Hex(key, signedText(object, maximumBytes, expiry));
}

Verdict verify(std::string_view key, std::string_view signature, const StorageNames::ObjectName& object,
               double now, int64_t* maximumBytes) {
    if (signature.empty()) return Verdict::Missing;
    if (key.empty() || signature.size() > kMaximumSignatureBytes) return Verdict::Mismatch;
    std::string_view rest = signature;
    auto expiryText = field(rest, "expiry=", ';');
    auto sizeText = expiryText ? field(rest, "size=", ';') : std::nullopt;
    // Each field is read only if the one before it was found, so a digest here means that all
    // three are set.
    auto digest = sizeText ? field(rest, "signature=", '\0') : std::nullopt;
    if (!digest) return Verdict::Mismatch;
    // Plain numbers (0 when not a positive one): optional numbers built
    // from optional fields read as possibly unset to gcc's optimiser.
    const int64_t expiry = positiveNumber(*expiryText).value_or(0);
    const int64_t size = positiveNumber(*sizeText).value_or(0);
    if (expiry <= 0 || size <= 0) return Verdict::Mismatch;
    const std::string expected = Digest::hmacSha1Hex(key, signedText(object, size, expiry));
    if (!Digest::equalDigests(*digest, expected)) return Verdict::Mismatch;
    // Expiry is looked at after the digest, so Expired is told only of a text this key signed. An
    // expiry of 900 still passes at 900.0 and fails at 900.5.
    if (static_cast<double>(expiry) < now) return Verdict::Expired;
    *maximumBytes = size;
    return Verdict::Accepted;
}

}  // namespace StorageSignatures
