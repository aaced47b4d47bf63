/*
 * Turns a Range header into an answer for a body of known size, and that answer into Content-Range
 * text. Parsing runs from the outside in: unit, single range, dash, then the two numbers. What
 * does not parse falls back to the whole body, and only a well-formed range with no bytes to serve
 * is unsatisfiable.
 */
#include "ByteRanges.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

#include "ASCIICase.h"

namespace {

constexpr std::uint64_t kUnbounded = std::numeric_limits<std::uint64_t>::max();

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Decimal digits only; a number too large for 64 bits reads as unbounded
// (it is beyond any body anyway).
std::optional<std::uint64_t> position(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, because the product would wrap: value * 10 + digit fits
        // exactly when value is at most (kUnbounded - digit) / 10.
        if (value > (kUnbounded - digit) / 10) return kUnbounded;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

std::string ByteRangeAnswer::contentRange(std::uint64_t size) const {
    switch (kind) {
        case Kind::Whole: return {};
        case Kind::Unsatisfiable: return "bytes */" + std::to_string(size);
        case Kind::Partial:
            // The last position is inclusive, so first 500 and length 500 end at 999. A partial
            // answer from answer() has a length of at least 1.
            return "bytes " + std::to_string(first) + "-" + std::to_string(first + length - 1) + "/" +
                   std::to_string(size);
    }
    return {};
}

namespace ByteRanges {

ByteRangeAnswer answer(std::string_view header, std::uint64_t size) {
    const ByteRangeAnswer whole{ByteRangeAnswer::Kind::Whole, 0, size};
    header = trimmed(header);
    constexpr std::string_view unit = "bytes=";
    if (!equalsIgnoringASCIICase(header.substr(0, unit.size()), unit)) return whole;
    std::string_view spec = trimmed(header.substr(unit.size()));
    if (spec.find(',') != std::string_view::npos) return whole;
    auto dash = spec.find('-');
    if (dash == std::string_view::npos) return whole;
    std::string_view firstText = trimmed(spec.substr(0, dash));
    std::string_view lastText = trimmed(spec.substr(dash + 1));

    const ByteRangeAnswer unsatisfiable{ByteRangeAnswer::Kind::Unsatisfiable, 0, 0};
    if (firstText.empty()) {
        // The last N bytes.
        auto suffix = position(lastText);
        if (!suffix) return whole;
        // "bytes=-0" parses but names no byte. A suffix longer than the body is cut to it below,
        // so "bytes=-500" of 200 bytes serves all 200 from 0.
        if (*suffix == 0 || size == 0) return unsatisfiable;
        std::uint64_t length = std::min(*suffix, size);
        return {ByteRangeAnswer::Kind::Partial, size - length, length};
    }
    auto first = position(firstText);
    if (!first) return whole;
    std::uint64_t last = kUnbounded;
    if (!lastText.empty()) {
        auto given = position(lastText);
        if (!given || *given < *first) return whole;
        last = *given;
    }
    // Also catches an empty body, so size - 1 below cannot wrap. For "bytes=100-" of 1000 bytes,
    // last drops from kUnbounded to 999 and the length is 900.
    if (*first >= size) return unsatisfiable;
    last = std::min(last, size - 1);
    return {ByteRangeAnswer::Kind::Partial, *first, last - *first + 1};
}

}  // namespace ByteRanges
