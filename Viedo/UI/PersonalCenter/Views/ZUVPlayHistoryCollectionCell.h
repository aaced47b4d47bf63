#pragma once
// The play-history grid's cell: a watched video (cover, uploader, play
// count, badges, up to two lines of description) or a visited live room
// (square cover, anchor, viewers, and a bar with "直播" or "回放" and the
// anchor's follow control), or in edit mode the selection mark.
//
// Heights are measured once per entry and kept on the entry record
// (ZUVLiveHistory), as the video grid's cell keeps them on the video.
//
// The follow control follows or unfollows the live entry's anchor at once
// and rolls back when the server refuses; the state lives only in the
// entry's live record while the page is open.
#include <functional>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseCollectionCell.h"
#include "Common/Cells/ZUVVideoCardViews.h"
#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVLiveHistory;
class ZUVViedoInfo;

class ZUVPlayHistoryCollectionCell : public ZUVBaseCollectionCell {
public:
    using PersonClickBlock = std::function<void(const std::shared_ptr<ZUVViedoInfo>& video)>;

    static constexpr const char* kFollowKey = "YzbFollowUser";
    static constexpr const char* kUnfollowKey = "YzbUnFollowUser";
    static constexpr const char* kLiveText = "直播";
    static constexpr const char* kReplayText = "回放";
    static constexpr uint32_t kLiveColour = 0xE6453C;
    static constexpr uint32_t kReplayColour = 0x272729;
    static constexpr const char* kFollowRunning = "关注中...";
    static constexpr const char* kUnfollowRunning = "取消关注中...";
    static constexpr const char* kFollowDone = "已关注";
    static constexpr const char* kUnfollowDone = "已取消关注";
    static constexpr const char* kFollowFailed = "关注失败";
    static constexpr const char* kUnfollowFailed = "取消关注失败";

    static std::shared_ptr<ZUVPlayHistoryCollectionCell> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // Shows the entry (anything but a play-history entry is ignored).
    void setInfoHistory(const NSObjectPtr& entry);
    const std::shared_ptr<ZUVLiveHistory>& infoHistory() const { return infoHistory_; }

    // Edit mode shows the selection mark only; otherwise a live entry shows
    // its bar with the follow state.
    void updateLiveTopStatusWithEdit(bool edit);
    void setLiveFollow(bool followed);
    // Redraws the bar from the entry's live record.
    void resetStatusShowForFollow();

    void setSelected(bool selected) override;
    void prepareForReuse() override;
    void updateCheckImage();

    // Follows or unfollows the live entry's anchor, showing the new state
    // at once; `completion` is called when a failure rolled it back.
    void changeFollowStatus(std::function<void()> completion);

    // Fills the entry's description text and its cover and description
    // heights where not yet there.
    static void configItem(const std::shared_ptr<ZUVLiveHistory>& entry);
    // The entry's cell height, measured once.
    static double heightCellForItem(const std::shared_ptr<ZUVLiveHistory>& entry);

    void clickViedoPerson();

    PersonClickBlock blockPersonDidClick;
    std::function<void()> blockChangeFollowStatus;

    const std::shared_ptr<UIImageView>& imageView() const { return card_.grid.picture; }
    const std::shared_ptr<UIImageView>& imageViewPivraBi() const { return card_.pivraBi; }
    const std::shared_ptr<UIImageView>& imageViewIcon() const { return card_.grid.avatar; }
    const std::shared_ptr<UIImageView>& imageViewVip() const { return card_.vip; }
    const std::shared_ptr<UILabel>& labelTitle() const { return card_.title; }
    const std::shared_ptr<UIImageView>& imageViewPlay() const { return card_.play; }
    const std::shared_ptr<UILabel>& labelNumberPlay() const { return card_.numberPlay; }
    const std::shared_ptr<UILabel>& labelDesc() const { return card_.desc; }
    const std::shared_ptr<UIImageView>& selectImageView() const { return card_.select; }
    const UIViewPtr& bgViewLiveFollow() const { return bgViewLiveFollow_; }
    const std::shared_ptr<UILabel>& labelLive() const { return labelLive_; }
    const std::shared_ptr<UIImageView>& imageViewLiveFollow() const { return imageViewLiveFollow_; }
    const std::shared_ptr<UILabel>& labelLiveFollow() const { return labelLiveFollow_; }
    const std::shared_ptr<UILabel>& labelLiveHasFollow() const { return labelLiveHasFollow_; }
    const std::shared_ptr<UIButton>& buttonFollow() const { return buttonFollow_; }

    void layoutSubviews() override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVLiveHistory> infoHistory_;
    ZUVVideoCardViews card_;
    UIViewPtr bgViewLiveFollow_;
    std::shared_ptr<UILabel> labelLive_;
    std::shared_ptr<UIImageView> imageViewLiveFollow_;
    std::shared_ptr<UILabel> labelLiveFollow_;
    std::shared_ptr<UILabel> labelLiveHasFollow_;
    std::shared_ptr<UIButton> buttonFollow_;

    void buildViews();
    void addLiveFollowView();
    void configVideoInfo(const std::shared_ptr<ZUVViedoInfo>& video);
    void configShowLiveInfo();
    void setCellLabelDesc();
    void personTapped(const NSObjectPtr& sender);
    void changeFollowStatusSuccess(const std::shared_ptr<ZUVLiveHistory>& entry, bool toFollow);
    void changeFollowStatusFailed(const std::shared_ptr<ZUVLiveHistory>& entry, bool toFollow);
};
