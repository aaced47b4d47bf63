#pragma once
// One premultiplied 32-bit pixel laid over another, as compositing lays it.
#include <cstdint>

// Each byte c = o + b x (255 - a) / 255, rounded (the division by 255 done
// exactly with the usual add-and-shift).
inline std::uint32_t premultipliedOver(std::uint32_t overlay, std::uint32_t base) {
    std::uint32_t inverse = 255 - (overlay >> 24);
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t product = ((base >> shift) & 0xFF) * inverse + 128;
        std::uint32_t channel = ((overlay >> shift) & 0xFF) + ((product + (product >> 8)) >> 8);
        result |= (channel > 255 ? 255 : channel) << shift;
    }
    return result;
}
