#pragma once
// A room of the live page's two-column grid: a square cover with the
// "直播"/"回放" badge and the anchor's follow state in its corner, the
// anchor's avatar over the cover's lower edge with the nickname and the
// viewers beside it, and up to two lines of description.
//
// Heights are measured once per room and kept on the record, as the grid's
// equal-column layout asks for every item's height. The cell follows and
// unfollows the anchor itself: the new state shows at once, a second tap
// waits for the first request, and a refusal restores it.
#include <functional>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseCollectionCell.h"
#include "UI/Live/Model/ZUVLiveFollowRequest.h"
#include "UI/Live/Views/ZUVLiveFollowBadge.h"
#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVLiveInfo;

class ZUVCollectionLiveCell : public ZUVBaseCollectionCell {
public:
    static constexpr const char* kFollowKey = ZUVLiveFollowRequest::kFollowKey;
    static constexpr const char* kUnfollowKey = ZUVLiveFollowRequest::kUnfollowKey;

    static std::shared_ptr<ZUVCollectionLiveCell> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // The room's cell height, measured once and kept on the record.
    static double heightCellForItem(const std::shared_ptr<ZUVLiveInfo>& item);
    // Fills the record's cover and description heights where not yet known.
    static void configItem(const std::shared_ptr<ZUVLiveInfo>& item);

    // Shows a room; anything but a room record (null included) is ignored.
    void setItem(const NSObjectPtr& item);
    const std::shared_ptr<ZUVLiveInfo>& item() const { return item_; }

    // Follows or unfollows the room's anchor. `blockChange` is run when a
    // request fails, so the owner can redraw whichever cell then shows the
    // room.
    void changeFollowStatus(std::function<void()> blockChange);
    // Redraws the badge's follow part from the room.
    void resetStatusShowForFollow();
    void setLiveFollow(bool followed);

    std::function<void()> blockChangeFollowStatus;

    void layoutSubviews() override;

    const UIViewPtr& bgViewLiveFollow() const { return badge_.background; }
    const std::shared_ptr<UILabel>& labelLive() const { return badge_.labelLive; }
    const std::shared_ptr<UIImageView>& imageViewLiveFollow() const { return badge_.imageViewFollow; }
    const std::shared_ptr<UILabel>& labelLiveFollow() const { return badge_.labelFollow; }
    const std::shared_ptr<UILabel>& labelLiveHasFollow() const { return badge_.labelHasFollow; }
    // The badge's tap area: the page adds itself as its target.
    const std::shared_ptr<UIButton>& buttonFollow() const { return badge_.buttonFollow; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIImageView>& imageViewIcon() const { return imageViewIcon_; }
    const std::shared_ptr<UILabel>& labelTitle() const { return labelTitle_; }
    const std::shared_ptr<UIImageView>& imageViewNumberIcon() const { return imageViewNumberIcon_; }
    const std::shared_ptr<UILabel>& labelNumber() const { return labelNumber_; }
    const std::shared_ptr<UILabel>& labelDesc() const { return labelDesc_; }

private:
    std::shared_ptr<ZUVLiveInfo> item_;
    ZUVLiveFollowBadge badge_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIImageView> imageViewIcon_;
    std::shared_ptr<UILabel> labelTitle_;
    std::shared_ptr<UIImageView> imageViewNumberIcon_;
    std::shared_ptr<UILabel> labelNumber_;
    std::shared_ptr<UILabel> labelDesc_;

    void buildViews();
    // The reply of a follow request, for the room it was sent for, whether
    // or not a cell still shows it; a failure runs the cell's block when
    // the cell is still there.
    static void changeFollowStatusSuccess(const std::shared_ptr<ZUVLiveInfo>& room, bool toFollow);
    static void changeFollowStatusFailed(const std::shared_ptr<ZUVCollectionLiveCell>& cell,
                                         const std::shared_ptr<ZUVLiveInfo>& room, bool toFollow);
};
