/*
 * Escapes and unescapes URL text one byte at a time. The escaping functions differ only in the
 * predicate they hand to one shared loop, which keeps the bytes the predicate accepts and writes
 * the others as three characters. Decoding is strict: one bad escape refuses the whole text
 * instead of passing through.
 */
#include "PercentEscaping.h"

#include "UTF16.h"

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool isSubDelimiter(unsigned char c) {
    switch (c) {
    case '!': case '$': case '&': case '\'': case '(': case ')':
    case '*': case '+': case ',': case ';': case '=':
        return true;
    default:
        return false;
    }
}

// What RFC 2396 excludes from URLs: controls, space, delimiters and "unwise"
// characters, and everything outside ASCII.
bool isExcludedFromURL(unsigned char c) {
    if (c <= 0x20 || c >= 0x7F) return true;
    switch (c) {
    case '"': case '#': case '%': case '<': case '>': case '{': case '}':
    case '|': case '\\': case '^': case '[': case ']': case '`':
        return true;
    default:
        return false;
    }
}

template <class Keep>
void appendEscapedExcept(std::string& escaped, std::string_view text, Keep keep) {
    static const char* hex = "0123456789ABCDEF";
    escaped.reserve(escaped.size() + text.size());
    // Read as unsigned char, since a signed byte above 0x7F would be negative and index outside
    // the digit table. Byte 0xC3 splits into 12 and 3, giving "%C3".
    for (unsigned char c : text) {
        if (keep(c)) {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 0x0F];
        }
    }
}

template <class Keep>
std::string escapeExcept(std::string_view text, Keep keep) {
    std::string escaped;
    appendEscapedExcept(escaped, text, keep);
    return escaped;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

namespace PercentEscaping {

std::string escapeURLText(std::string_view text) {
    return escapeExcept(text, [](unsigned char c) { return !isExcludedFromURL(c); });
}

std::string escapeQueryComponent(std::string_view text) {
    return escapeExcept(text, isUnreserved);
}

void appendEscapedQueryComponent(std::string& out, std::string_view text) {
    appendEscapedExcept(out, text, isUnreserved);
}

std::string escapePath(std::string_view text) {
    // "?", "#" and "%" are not kept, so "a?b" becomes "a%3Fb" and an escape already in the path is
    // escaped again.
    return escapeExcept(text, [](unsigned char c) {
        return isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '@' || c == '/';
    });
}

std::optional<std::string> removePercentEscapes(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // Two characters must follow the "%": "%41" passes with 2 < 3, while "%4" is refused
        // before reading past its end.
        if (i + 2 >= text.size()) return std::nullopt;
        int high = hexValue(text[i + 1]);
        int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        decoded += static_cast<char>(high * 16 + low);
        // Skips the two digits, so decoded output is never decoded again: "%2541" gives "%41", not
        // "A".
        i += 2;
    }
    // Checked once the whole text is decoded, because one character may span several escapes:
    // "%C3%A9" is valid, "%C3" alone is not.
    if (!UTF16::isValidUTF8(decoded)) return std::nullopt;
    return decoded;
}

}  // namespace PercentEscaping
