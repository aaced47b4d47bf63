#pragma once
// Which top-three list a rank row of the detail page shows.
#include <cstdint>

enum ZUVSnatchRankType : int64_t {
    ZUVSnatchRankTypeRich = 0,   // "土豪榜": who joined the most copies
    ZUVSnatchRankTypeOffer = 1,  // "贡献榜": who was tipped for the most copies
};
