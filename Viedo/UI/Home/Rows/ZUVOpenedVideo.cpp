/*
 * Looks a video up in a list in two steps, trying the remembered index first and scanning from the
 * start only if that fails.
 */
#include "UI/Home/Rows/ZUVOpenedVideo.h"

#include "DataCenter/Model/ZUVViedoInfo.h"

namespace ZUVOpenedVideo {

std::optional<std::size_t> indexIn(const Value::List& rows, std::optional<int64_t> remembered,
                                   const std::shared_ptr<ZUVViedoInfo>& record, int64_t vid) {
    // Identity is enough for a match. Ids count only above 0, otherwise unrelated videos with vid
    // 0 would match each other.
    auto matches = [&](const Value& entry) {
        auto video = entry.objectAs<ZUVViedoInfo>();
        return video && ((record && video == record) || (vid > 0 && video->vid == vid));
    };
    if (remembered && *remembered >= 0 && static_cast<std::size_t>(*remembered) < rows.size() &&
        matches(rows[static_cast<std::size_t>(*remembered)]))
        return static_cast<std::size_t>(*remembered);
    for (std::size_t index = 0; index < rows.size(); ++index)
        if (matches(rows[index])) return index;
    return std::nullopt;
}

}  // namespace ZUVOpenedVideo
