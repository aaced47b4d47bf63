/*
 * Converts bytes to base64 text and back through libcrypto's EVP functions, which take int
 * lengths, so both directions check sizes before casting.
 */
#include "Base64.h"

#include <climits>
#include <memory>

#include "CryptoLibrary.h"

namespace Base64 {

std::optional<std::string> encode(const std::vector<uint8_t>& bytes) {
    // Text grows to 4/3 of the input, so this bound keeps the encoded length within int too.
    if (bytes.size() > INT_MAX / 4 * 3) return std::nullopt;
    // Four bytes give 4 * ((4 + 2) / 3) = 8 characters; the encoder's closing NUL lands on the
    // string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                 static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

std::optional<std::vector<uint8_t>> decode(std::string_view text) {
    // EVP_DecodeBlock would keep the padding as zero bytes; the streaming
    // decoder drops it and rejects text that is not base64.
    if (text.size() > INT_MAX) return std::nullopt;
    using Context = std::unique_ptr<EVP_ENCODE_CTX, void (*)(EVP_ENCODE_CTX*)>;
    Context context(EVP_ENCODE_CTX_new(), EVP_ENCODE_CTX_free);
    if (!context) return std::nullopt;
    EVP_DecodeInit(context.get());
    // Room for three bytes per four characters, plus one spare group.
    std::vector<uint8_t> bytes(3 * (text.size() / 4 + 1));
    int written = 0;
    auto input = reinterpret_cast<const unsigned char*>(text.data());
    if (EVP_DecodeUpdate(context.get(), bytes.data(), &written, input, static_cast<int>(text.size())) < 0)
        return std::nullopt;
    int finalLength = 0;
    // Fails when the text ends inside a group of four.
    if (EVP_DecodeFinal(context.get(), bytes.data() + written, &finalLength) < 0) return std::nullopt;
    bytes.resize(static_cast<size_t>(written + finalLength));
    return bytes;
}

}  // namespace Base64
