#pragma once
// The rules of the small grids of a user's snatch numbers (the issue rows
// show at most 12 items, the detail header 20): when the numbers do not fit,
// the last item reads "查看全部" and the grid shows one number fewer. A tap
// on the last item, whatever it reads, opens the page of all numbers.
#include <algorithm>
#include <cstdint>


struct ZUVSnatchNumGrid {
    int64_t mostItems;

    static constexpr const char* kShowAllText = "查看全部";

    int64_t itemCount(int64_t numbers) const { return std::clamp<int64_t>(numbers, 0, mostItems); }
    bool showsAll(int64_t numbers) const { return numbers > mostItems; }
    bool isShowAllItem(int64_t numbers, int64_t item) const { return showsAll(numbers) && item == mostItems - 1; }
    // Whether a tap on `item` opens all numbers.
    bool opensAll(int64_t item) const { return item == mostItems - 1; }
};

// The cell grids' and the header's rules.
inline constexpr ZUVSnatchNumGrid kSnatchCellNumGrid{12};
inline constexpr ZUVSnatchNumGrid kSnatchHeaderNumGrid{20};
