#pragma once
// Finding again the video a list opened in the play screen, when that
// screen deleted or blocked it. The list may have been refreshed or
// shortened meanwhile, so the remembered place is trusted only while it
// still holds that video.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "Value.h"

class ZUVViedoInfo;

namespace ZUVOpenedVideo {

// The entry at `remembered` when it is `record` or a video with `vid`
// (above 0), else the first such entry of `rows`, else none.
std::optional<std::size_t> indexIn(const Value::List& rows, std::optional<int64_t> remembered,
                                   const std::shared_ptr<ZUVViedoInfo>& record, int64_t vid);

}  // namespace ZUVOpenedVideo
