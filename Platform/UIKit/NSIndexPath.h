#pragma once
// A row of a table or an item of a collection: its section and its place in
// the section. A plain value, ordered section first.
#include <compare>
#include <cstdint>
#include <functional>

struct NSIndexPath {
    int64_t section = 0;
    int64_t row = 0;

    int64_t item() const { return row; }

    static NSIndexPath indexPathForRow(int64_t row, int64_t section) { return {section, row}; }
    static NSIndexPath indexPathForItem(int64_t item, int64_t section) { return {section, item}; }

    bool operator==(const NSIndexPath&) const = default;
    auto operator<=>(const NSIndexPath&) const = default;
};

template <>
struct std::hash<NSIndexPath> {
    std::size_t operator()(const NSIndexPath& path) const noexcept {
        return std::hash<int64_t>()(path.section) * 1000003u ^ std::hash<int64_t>()(path.row);
    }
};
