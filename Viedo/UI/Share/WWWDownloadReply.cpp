/*
 * Judges a reply's head from plain values, touching neither the file nor the network. decide()
 * starts from a result of Fail, and every early return that has set no other kind keeps it. It
 * reads the range through parseContentRange(), which gives nothing at all when one part is
 * malformed, so a half-read range never reaches the decision.
 */
#include "UI/Share/WWWDownloadReply.h"

#include <cctype>

namespace {

// Digits of one number, at most 18 so it fits in 64 bits; none otherwise.
std::optional<int64_t> number(std::string_view text) {
    if (text.empty() || text.size() > 18) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        // Eighteen nines stay below the 64-bit limit of about 9.2e18, so this cannot overflow.
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<WWWContentRange> WWWDownloadReply::parseContentRange(std::string_view text) {
    text = trimmed(text);
    constexpr std::string_view kUnit = "bytes ";
    if (text.substr(0, kUnit.size()) != kUnit) return std::nullopt;
    text.remove_prefix(kUnit.size());
    auto slash = text.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    std::string_view range = trimmed(text.substr(0, slash));
    std::string_view total = trimmed(text.substr(slash + 1));
    WWWContentRange parsed;
    if (total != "*") {
        parsed.total = number(total);
        if (!parsed.total) return std::nullopt;
    }
    if (range == "*") return parsed.total ? std::optional(parsed) : std::nullopt;
    auto dash = range.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    parsed.first = number(range.substr(0, dash));
    parsed.last = number(range.substr(dash + 1));
    if (!parsed.first || !parsed.last || *parsed.first > *parsed.last) return std::nullopt;
    // Positions count from zero, so the last byte of 200 is 199 and "0-200/200" is refused.
    if (parsed.total && *parsed.last >= *parsed.total) return std::nullopt;
    return parsed;
}

WWWDownloadReply WWWDownloadReply::decide(int64_t statusCode, std::string_view contentRange, int64_t contentLength,
                                          int64_t fileSize) {
    WWWDownloadReply reply;
    if (statusCode == 200) {
        reply.kind = Kind::Restart;
        reply.totalSize = contentLength > 0 ? contentLength : 0;
        return reply;
    }
    auto range = parseContentRange(contentRange);
    if (statusCode == 416) {
        if (range && !range->first && range->total && *range->total == fileSize && fileSize > 0) {
            reply.kind = Kind::Complete;
            reply.totalSize = fileSize;
        }
        return reply;
    }
    if (statusCode != 206 || !range || !range->first || *range->first != fileSize) return reply;
    // Both ends are inclusive: 400-999 is 600 bytes. A known body length must agree; a negative
    // one is unknown and skips the check.
    const int64_t partLength = *range->last - *range->first + 1;
    if (contentLength >= 0 && contentLength != partLength) return reply;
    reply.kind = Kind::Append;
    reply.totalSize = range->total ? *range->total : 0;
    return reply;
}
