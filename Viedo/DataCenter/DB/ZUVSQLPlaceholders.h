#pragma once
// Lists of values go into statements as bound parameters: "vid in (?,?,?)"
// with one value per "?", never the values' text.
#include <cstddef>
#include <string>

namespace ZUVSQLPlaceholders {

// "?,?,?" for three; empty for none.
inline std::string list(size_t count) {
    std::string text;
    for (size_t index = 0; index < count; ++index) text += index == 0 ? "?" : ",?";
    return text;
}

}  // namespace ZUVSQLPlaceholders
