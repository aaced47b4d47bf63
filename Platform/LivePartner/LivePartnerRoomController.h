#pragma once
// The partner's room screen, pushed by the kit: the room's picture full
// screen, the anchor's avatar, nickname and viewer count, whether it is
// live ("直播") or a replay ("回放"), and for a signed-in user a follow
// button and a gold-coin button that ask the kit's host. The follow button
// starts from the room's own "isfocus"; a tap shows the other state at once
// when the host takes it, and the host may settle the state afterwards
// (setFollowed) once its request has an answer. A room whose
// address is no http(s) address shows "直播已结束" and plays nothing; a
// picture that fails shows why in the middle of the screen, and one that
// waits for data shows "缓冲中". An on-air room plays its address as a
// live stream (MPEG-TS), any other as a file; a file that plays to its end
// starts again, a stream that stops shows "直播已结束".
//
// The screen plays while it is on top and pauses under another screen.
// Main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "AVPlayer.h"
#include "AVPlayerLayer.h"
#include "KeyValueObserving.h"
#include "LivePartnerRoom.h"
#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIViewController.h"

class LivePartnerKit;

class LivePartnerRoomController : public UIViewController {
public:
    static constexpr const char* kOnAirBadge = "直播";
    static constexpr const char* kReplayBadge = "回放";
    static constexpr const char* kEndedText = "直播已结束";
    static constexpr const char* kFailedText = "直播加载失败";
    static constexpr const char* kBufferingText = "缓冲中";
    static constexpr const char* kFollowTitle = "关注";
    static constexpr const char* kFollowedTitle = "已关注";
    static constexpr const char* kGoldCoinTitle = "金币";
    static constexpr const char* kCloseTitle = "关闭";

    static std::shared_ptr<LivePartnerRoomController> create(LivePartnerRoom room, bool signedIn,
                                                             std::weak_ptr<LivePartnerKit> kit);
    ~LivePartnerRoomController() override;

    const LivePartnerRoom& room() const { return room_; }
    bool isGuest() const { return !signedIn_; }
    bool isFollowed() const { return followed_; }
    // The host's last word on the follow (its request failed, or the anchor
    // was followed elsewhere); a guest's room has no follow to show.
    void setFollowed(bool followed);

    // The buttons, as a finger uses them.
    void followTapped();
    void goldCoinTapped();
    void closeTapped();

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    const AVPlayerPtr& player() const { return player_; }
    const AVPlayerLayerPtr& playerLayer() const { return playerLayer_; }
    const std::shared_ptr<UILabel>& nicknameLabel() const { return nicknameLabel_; }
    const std::shared_ptr<UILabel>& onlineLabel() const { return onlineLabel_; }
    const std::shared_ptr<UILabel>& badgeLabel() const { return badgeLabel_; }
    const std::shared_ptr<UILabel>& stateLabel() const { return stateLabel_; }
    const std::shared_ptr<UIButton>& followButton() const { return followButton_; }
    const std::shared_ptr<UIButton>& goldCoinButton() const { return goldCoinButton_; }
    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void buildHeader();
    void buildButtons();
    void startPlaying();
    void itemChanged();
    void itemEnded();
    void showState(const std::string& text);
    void showFollowed();
    static std::shared_ptr<UIButton> pillButton(const char* title);

    LivePartnerRoom room_;
    bool signedIn_ = false;
    std::weak_ptr<LivePartnerKit> kit_;
    bool followed_ = false;
    uint64_t followSettles_ = 0;
    bool ended_ = false;
    bool hostBarHidden_ = true;

    AVPlayerPtr player_;
    AVPlayerLayerPtr playerLayer_;
    std::unique_ptr<KeyValueObservation> statusObservation_;
    std::unique_ptr<KeyValueObservation> bufferObservation_;
    std::shared_ptr<UIView> headerView_;
    std::shared_ptr<UIImageView> avatarView_;
    std::shared_ptr<UILabel> nicknameLabel_;
    std::shared_ptr<UILabel> onlineLabel_;
    std::shared_ptr<UILabel> badgeLabel_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> stateLabel_;
    std::shared_ptr<UIButton> followButton_;
    std::shared_ptr<UIButton> goldCoinButton_;
    std::shared_ptr<UIButton> closeButton_;
};
