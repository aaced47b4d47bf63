#pragma once
// Case folding of ASCII letters only, for names that are ASCII by rule
// (URL schemes and hosts, header field names, column names); other bytes
// stay as they are.
#include <algorithm>
#include <string>
#include <string_view>

inline char asciiLowercased(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string asciiLowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return asciiLowercased(c); });
    return text;
}

inline std::string asciiUppercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return text;
}

inline bool equalsIgnoringASCIICase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLowercased(x) == asciiLowercased(y); });
}
