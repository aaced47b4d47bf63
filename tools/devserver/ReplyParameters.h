#pragma once
// Lenient reads of a request's parameters for the catalogue routes: a
// query carries texts, a JSON body numbers, and either may be missing or
// malformed (then the default applies).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Json.h"

namespace ReplyParameters {

// Lists are pages of at most this many entries.
inline constexpr int64_t kMaximumPageSize = 100;
// Id lists ("vids") are read up to this many ids.
inline constexpr std::size_t kMaximumIds = 500;

int64_t integer(const Json& parameters, std::string_view key, int64_t fallback = 0);

// "[12,34]" (the client's form), "12,34", a JSON array or one number; ids
// that do not read as numbers above 0 are skipped.
std::vector<int64_t> ids(const Json& parameters, std::string_view key);

struct Page {
    std::size_t from = 0;
    std::size_t count = 20;
};
// "from" and "cnt", within bounds.
Page page(const Json& parameters, int64_t defaultCount = 20);

// The entries of `list` the page covers.
template <typename T>
std::vector<T> slice(const std::vector<T>& list, Page page) {
    if (page.from >= list.size()) return {};
    auto begin = list.begin() + static_cast<std::ptrdiff_t>(page.from);
    auto end = list.begin() + static_cast<std::ptrdiff_t>(std::min(list.size(), page.from + page.count));
    return {begin, end};
}

}  // namespace ReplyParameters
