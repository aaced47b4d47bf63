#include "LogRedaction.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {
// Key endings that mark a secret.
constexpr std::array<std::string_view, 11> kSecretKeyEndings{
    "token", "password", "passwd", "pwd", "secret", "salt", "signkey", "sign", "signature", "sum", "reqkey"};

constexpr std::string_view kMask = "***";

bool isKeyCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

bool isSecretKey(std::string_view key) {
    std::string lower(key);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(kSecretKeyEndings.begin(), kSecretKeyEndings.end(),
                       [&](std::string_view ending) { return lower.ends_with(ending); });
}

std::size_t skipSpaces(std::string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    return at;
}

// Whether `text` holds the percent escape of `character` at `at` (either
// case of hex digits), as a query or form that was escaped once more shows.
bool percentEscapeAt(std::string_view text, std::size_t at, char character) {
    static constexpr char kHex[] = "0123456789abcdef";
    if (at + 3 > text.size() || text[at] != '%') return false;
    const auto code = static_cast<unsigned char>(character);
    return std::tolower(static_cast<unsigned char>(text[at + 1])) == kHex[code >> 4] &&
           std::tolower(static_cast<unsigned char>(text[at + 2])) == kHex[code & 0xF];
}

// Where the separator after a key ends (past ":" or "=", plain or percent
// escaped, and the spaces around it, a closing quote of the key allowed),
// or npos when none follows.
std::size_t separatorEnd(std::string_view text, std::size_t at) {
    if (text.substr(at).starts_with("\\\"")) at += 2;
    else if (at < text.size() && (text[at] == '"' || text[at] == '\'')) ++at;
    else if (percentEscapeAt(text, at, '"')) at += 3;
    at = skipSpaces(text, at);
    if (at < text.size() && (text[at] == ':' || text[at] == '=')) return skipSpaces(text, at + 1);
    if (percentEscapeAt(text, at, '=') || percentEscapeAt(text, at, ':')) return at + 3;
    return std::string_view::npos;
}

// The bracket that closes the one at `at` (nested brackets and quoted
// texts, plain or escaped, skipped); the end of the text when none does.
std::size_t closingBracket(std::string_view text, std::size_t at) {
    int depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        if (text.substr(i).starts_with("\\\"")) {
            const std::size_t close = text.find("\\\"", i + 2);
            if (close == std::string_view::npos) return text.size();
            i = close + 1;
            continue;
        }
        const char c = text[i];
        if (c == '"') {
            ++i;
            while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
            continue;
        }
        if (c == '[' || c == '{') ++depth;
        else if ((c == ']' || c == '}') && --depth == 0) return i;
    }
    return text.size();
}

struct Span {
    std::size_t begin;  // first character to mask
    std::size_t end;    // one past the last
};

// The value that starts at `at`, without its delimiters.
Span valueAt(std::string_view text, std::size_t at) {
    if (text.substr(at).starts_with("\\\"")) {
        const std::size_t close = text.find("\\\"", at + 2);
        return {at + 2, close == std::string_view::npos ? text.size() : close};
    }
    const char first = at < text.size() ? text[at] : '\0';
    if (first == '"') {
        std::size_t close = at + 1;
        while (close < text.size() && text[close] != '"') close += text[close] == '\\' ? 2 : 1;
        return {at + 1, std::min(close, text.size())};
    }
    if (first == '\'') {
        const std::size_t close = text.find('\'', at + 1);
        return {at + 1, close == std::string_view::npos ? text.size() : close};
    }
    if (first == '{' || first == '[') return {at + 1, closingBracket(text, at)};
    std::size_t end = at;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
           std::string_view("&;,\"'}]\\").find(text[end]) == std::string_view::npos)
        ++end;
    return {at, end};
}
// Whether a secret key (quoted or not) and its separator stand at `at`.
// After another key's separator this means that key's value is empty
// ("token: reqkey: ..."), and the value to mask is this key's own.
bool secretKeyAt(std::string_view text, std::size_t at) {
    if (text.substr(at).starts_with("\\\"")) at += 2;
    else if (at < text.size() && (text[at] == '"' || text[at] == '\'')) ++at;
    std::size_t keyEnd = at;
    while (keyEnd < text.size() && isKeyCharacter(text[keyEnd])) ++keyEnd;
    return keyEnd > at && isSecretKey(text.substr(at, keyEnd - at)) &&
           separatorEnd(text, keyEnd) != std::string_view::npos;
}
}  // namespace

std::string redactSecrets(std::string_view text) {
    std::string redacted;
    redacted.reserve(text.size());
    std::size_t copied = 0;  // text before this is already in `redacted`
    std::size_t at = 0;
    while (at < text.size()) {
        if (!isKeyCharacter(text[at]) || (at > 0 && isKeyCharacter(text[at - 1]))) {
            ++at;
            continue;
        }
        std::size_t keyEnd = at;
        while (keyEnd < text.size() && isKeyCharacter(text[keyEnd])) ++keyEnd;
        const std::size_t valueStart =
            isSecretKey(text.substr(at, keyEnd - at)) ? separatorEnd(text, keyEnd) : std::string_view::npos;
        if (valueStart == std::string_view::npos || secretKeyAt(text, valueStart)) {
            at = keyEnd;
            continue;
        }
        const Span value = valueAt(text, valueStart);
        if (value.end > value.begin) {
            redacted.append(text.substr(copied, value.begin - copied));
            redacted.append(kMask);
            copied = value.end;
        }
        at = std::max(value.end, valueStart + 1);
    }
    redacted.append(text.substr(copied));
    return redacted;
}
