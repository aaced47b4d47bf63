#pragma once
// The play count over a cover's bottom right corner: the count in white,
// 20 points high and 5 in from the cover's right edge, with the play icon
// just before it. The views go into `parent` and are placed on `cover`.
#include <cstdint>
#include <memory>

#include "UIImageView.h"
#include "UILabel.h"

struct ZUVPlayCountBadge {
    static constexpr double kFontSize = 11;

    std::shared_ptr<UILabel> count;
    std::shared_ptr<UIImageView> icon;

    static ZUVPlayCountBadge addTo(const UIViewPtr& parent, const UIViewPtr& cover);
    // Shows `playCount` in `count`, which is made as wide as its text.
    static void setPlayCount(UILabel& count, int64_t playCount);
};
