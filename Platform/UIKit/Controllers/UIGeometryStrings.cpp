/*
 * Reads insets and offsets from text in braces. Both functions take a fixed count of numbers from
 * one template and assign them by position.
 */
#include "UIGeometryStrings.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The first `N` numbers inside the braces, in order; zeros from the first
// one that cannot be read (or is not finite).
template <std::size_t N>
std::array<double, N> geometryNumbersInBraces(std::string_view text) {
    std::array<double, N> numbers{};
    auto open = text.find('{');
    // The search starts at the opening brace, so "}{1,2}" still reads 1 and 2.
    auto close = text.find('}', open == std::string_view::npos ? 0 : open);
    if (open == std::string_view::npos || close == std::string_view::npos) return numbers;
    // strtod needs a terminated string, which a string_view does not promise.
    std::string inner(text.substr(open + 1, close - open - 1));
    const char* cursor = inner.c_str();
    for (std::size_t i = 0; i < N; ++i) {
        char* end = nullptr;
        double value = std::strtod(cursor, &end);
        // An unmoved end means nothing was read: "{5, x, 7}" gives 5, 0, 0, 0.
        if (end == cursor || !std::isfinite(value)) break;
        numbers[i] = value;
        cursor = end;
        while (*cursor == ' ' || *cursor == '\t') ++cursor;
        if (*cursor != ',') break;
        ++cursor;
    }
    return numbers;
}

}  // namespace

UIEdgeInsets UIEdgeInsetsFromString(std::string_view text) {
    auto n = geometryNumbersInBraces<4>(text);
    return UIEdgeInsetsMake(n[0], n[1], n[2], n[3]);
}

UIOffset UIOffsetFromString(std::string_view text) {
    auto n = geometryNumbersInBraces<2>(text);
    return UIOffset{n[0], n[1]};
}
