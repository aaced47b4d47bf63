/*
 * Gives a bounded view into a JSON array without copying, valid only while that array lives
 * unchanged.
 */
#include "DataCenter/Helpers/ZUVReplyList.h"

#include <algorithm>

namespace ZUVReplyList {

std::span<const Json> leading(const Json& list, std::size_t most) {
    if (!list.is_array()) return {};
    const auto& elements = list.get_ref<const Json::array_t&>();
    return {elements.data(), std::min(most, elements.size())};
}

}  // namespace ZUVReplyList
