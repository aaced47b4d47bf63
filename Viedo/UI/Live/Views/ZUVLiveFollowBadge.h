#pragma once
// The badge in a live room card's top-left corner: "直播" on red for a room
// on air, "回放" on dark grey otherwise, then the anchor's follow state
// ("关注" with its icon, or "已关注"), and an invisible button over the
// follow half, a little larger than it for a finger.
#include <cstdint>
#include <memory>

#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

struct ZUVLiveFollowBadge {
    static constexpr const char* kLiveText = "直播";
    static constexpr const char* kReplayText = "回放";
    static constexpr const char* kFollowText = "关注";
    static constexpr const char* kFollowedText = "已关注";
    static constexpr uint32_t kLiveColour = 0xE6453C;
    static constexpr uint32_t kReplayColour = 0x272729;

    UIViewPtr background;
    std::shared_ptr<UILabel> labelLive;
    std::shared_ptr<UIImageView> imageViewFollow;
    std::shared_ptr<UILabel> labelFollow;
    std::shared_ptr<UILabel> labelHasFollow;
    std::shared_ptr<UIButton> buttonFollow;

    // Built on `contentView` at (5, 5), not followed, on air.
    static ZUVLiveFollowBadge addTo(const UIViewPtr& contentView);

    void setFollowed(bool followed) const;
    // ZUVLiveStatus: 10 on air; any other value shows as a replay.
    void setStatus(int64_t status) const;
    void setHidden(bool hidden) const;
};
