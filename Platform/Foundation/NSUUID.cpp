#include "NSUUID.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>

namespace NSUUID {

std::string UUIDString() {
    std::random_device random;
    std::array<uint8_t, 16> bytes;
    for (auto& byte : bytes) byte = static_cast<uint8_t>(random());
    bytes[6] = (bytes[6] & 0x0f) | 0x40;
    bytes[8] = (bytes[8] & 0x3f) | 0x80;
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

}  // namespace NSUUID
