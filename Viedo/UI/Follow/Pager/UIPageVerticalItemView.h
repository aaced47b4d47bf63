#pragma once
// One page of the newest-video pager: a square cover with its play mark,
// the description over the top of it, the action bar below, and a dark
// overlay over everything whose strength follows how far the page stands
// from the middle of the screen. The page also sends the like toggle of
// its video.
#include <functional>
#include <memory>
#include <string>

#include "NSObject.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVNewestVideoInfoBottomView;
class ZUVViedoInfo;

class UIPageVerticalItemView : public UIView {
public:
    static constexpr const char* kBoughtText = "已购买视频";
    static constexpr const char* kLikeBusyText = "点赞中...";
    static constexpr const char* kUnlikeBusyText = "取消点赞中...";
    static constexpr uint32_t kBoughtColor = 0xFFAB31;
    static constexpr uint32_t kOverlayColor = 0x1A1A1A;
    static constexpr double kOverlayAlpha = 0.8;
    static constexpr double kDescriptionMaskHeight = 65;
    static constexpr double kBottomBarAlpha = 0.4;

    using Block = std::function<void()>;

    static std::shared_ptr<UIPageVerticalItemView> create(CGRect frame = CGRectZero) {
        return createObject<UIPageVerticalItemView>(
            [&](UIPageVerticalItemView& view) { return view.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;

    // Fills the page; anything but a video (or null) is ignored.
    void setItem(const NSObjectPtr& item);
    const std::shared_ptr<ZUVViedoInfo>& item() const { return item_; }
    // Emoji decoded and trimmed, cut at the tail of the second line.
    void setDescText(const std::string& text);
    // 1 in the middle of the screen (clear, description shown), 0 away
    // from it (dimmed); clamped to 0..1.
    void setProgressAppear(double progress);
    double progressAppear() const { return progressAppear_; }

    // Toggles the like of the page's video at once and sends it; `block`
    // runs when the server refused or the exchange failed (the record is
    // already put back then).
    void changeLikeStatus(Block block);
    void changeLikeStatusSuccess(const std::shared_ptr<ZUVViedoInfo>& video, bool toLike);
    void changeLikeStatusFailed(const std::shared_ptr<ZUVViedoInfo>& video, bool toLike);
    // The like button from the video's state, a count of 0 shown as "0".
    void resetStatusShowForLike();

    const std::shared_ptr<UIImageView>& imageViewViedo() const { return imageViewViedo_; }
    const std::shared_ptr<UIImageView>& imageViewPlay() const { return imageViewPlay_; }
    const std::shared_ptr<UILabel>& labelHasPayed() const { return labelHasPayed_; }
    const std::shared_ptr<UIView>& maskPlayView() const { return maskPlayView_; }
    const std::shared_ptr<UIImageView>& imageViewMaskDesc() const { return imageViewMaskDesc_; }
    const std::shared_ptr<UILabel>& labelDescViedo() const { return labelDescViedo_; }
    const std::shared_ptr<ZUVNewestVideoInfoBottomView>& bottomView() const { return bottomView_; }
    const std::shared_ptr<UIView>& maskCellView() const { return maskCellView_; }

private:
    void buildViews();
    void showLike(bool animate);

    std::shared_ptr<ZUVViedoInfo> item_;
    double progressAppear_ = 0;
    Block blockChangeLikeStatus_;

    std::shared_ptr<UIImageView> imageViewViedo_;
    std::shared_ptr<UIImageView> imageViewPlay_;
    std::shared_ptr<UILabel> labelHasPayed_;
    std::shared_ptr<UIView> maskPlayView_;
    std::shared_ptr<UIImageView> imageViewMaskDesc_;
    std::shared_ptr<UILabel> labelDescViedo_;
    std::shared_ptr<ZUVNewestVideoInfoBottomView> bottomView_;
    std::shared_ptr<UIView> maskCellView_;
};
