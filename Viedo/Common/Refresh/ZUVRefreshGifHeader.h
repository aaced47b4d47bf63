#pragma once
// The frame-animation refresh header (70 pt) of the recommend feed: while
// the list is pulled the frame follows the pull, while it refreshes the
// refresh frames loop, and a tall strip under the frames fills the gap the
// pull opens. Ending the refresh first shows a short result text, fades it
// and only then lets the header go.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RefreshHeader.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVRefreshGifHeader : public RefreshHeader {
public:
    static constexpr double kHeight = 70;
    static constexpr double kResultTextDelay = 0.2;
    static constexpr double kResultTextFade = 0.2;
    static constexpr double kQuickDismissTextDelay = 0.35;

    static std::shared_ptr<ZUVRefreshGifHeader> create() { return createObject<ZUVRefreshGifHeader>(); }
    bool initWithFrame(CGRect frame) override;

    // Made on first read. The container covers the gap the pull opens and
    // clips; in it the frames (20 pt below its top, 50 pt tall, anchored
    // at the bottom), the strip "load_scale" under them (50 pt wide, a
    // screen tall) and the result label over both.
    std::shared_ptr<UIView> bottomView();
    std::shared_ptr<UIImageView> imageViewGif();
    std::shared_ptr<UIImageView> imageViewScale();
    // System font 15 pt, white, centred, empty, transparent.
    std::shared_ptr<UILabel> labelDesc();

    // Frames and seconds per pass by state.
    const std::map<int64_t, std::vector<UIImagePtr>>& stateImages() const { return stateImages_; }
    const std::map<int64_t, double>& stateDurations() const { return stateDurations_; }
    // No images: nothing changes. A first image taller than the header makes the header that tall.
    void setImagesDuration(const std::vector<UIImagePtr>& images, double duration, RefreshState state);
    // 0.1 s per image.
    void setImagesForState(const std::vector<UIImagePtr>& images, RefreshState state);

    // The background of the header and of the frames.
    UIColorPtr colorBg() const { return colorBg_; }
    void setColorBg(const UIColorPtr& color);

    // 0: the result text fades before the header leaves; otherwise the
    // header leaves at once and the text goes a moment later.
    uint64_t typeDismiss = 0;
    // The container keeps at least the header's height and the pull frames
    // start earlier (at 50 pt instead of 60 pt).
    bool appearWithMovePosition = false;

    // Shows `text` (nothing for a null-like text) while the refresh ends.
    void endRefreshingText(const std::optional<std::string>& text);
    // Ends with whatever text the label holds.
    void endRefreshing() override;

    // A change to the state it already has is ignored entirely.
    void setState(RefreshState state) override;
    void setPullingPercent(double percent) override;

protected:
    void prepare() override;
    void placeSubviews() override;
    void scrollViewContentOffsetDidChange(CGPoint oldOffset, CGPoint newOffset) override;

private:
    std::shared_ptr<UIView> bottomView_;
    std::shared_ptr<UIImageView> imageViewGif_;
    std::shared_ptr<UIImageView> imageViewScale_;
    std::shared_ptr<UILabel> labelDesc_;
    std::map<int64_t, std::vector<UIImagePtr>> stateImages_;
    std::map<int64_t, double> stateDurations_;
    UIColorPtr colorBg_;

    void placeBottomView();
    void showPullFrame();
};
