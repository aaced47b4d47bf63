#include "JsonBytes.h"

namespace JsonBytes {

Json fromBytes(std::string_view bytes) {
    return Json::binary(Json::binary_t::container_type(bytes.begin(), bytes.end()));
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
