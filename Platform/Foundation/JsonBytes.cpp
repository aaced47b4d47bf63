#include "JsonBytes.h"

#include <cstdint>

namespace JsonBytes {

Json fromBytes(std::string_view bytes) {
    // As bytes of the container's own type, so they are copied in one go.
    const auto* first = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return Json::binary(Json::binary_t::container_type(first, first + bytes.size()));
}

std::string toBytes(const Json& value) {
    if (value.is_binary()) {
        const auto& bytes = value.get_binary();
        return std::string(bytes.begin(), bytes.end());
    }
    if (value.is_string()) return value.get<std::string>();
    return "";
}

}  // namespace JsonBytes
