#pragma once
// One card of the today's picks deck: uploader, time and plays, a square
// cover with a play button, the description, and the comment, heart and
// share buttons. Taps go to the delegate (the screen, which sends the
// requests); the heart shows its own feedback at once.
#include <cstdint>
#include <memory>
#include <string>

#include "NSIndexPath.h"
#include "UIButton.h"
#include "UICollectionViewCell.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVViedoInfo;
class ZUVTodayFeaturesCollectionViewCell;

// A button's operation: its tag minus 100300.
enum ZUVTodayFeatureOperation : uint64_t {
    ZUVTodayFeatureOperationLike = 0,
    ZUVTodayFeatureOperationComment = 1,
    ZUVTodayFeatureOperationShare = 2,
    ZUVTodayFeatureOperationAvatar = 3,
    ZUVTodayFeatureOperationDanmu = 4,
};

class ZUVTodayFeaturesCollectionViewCellDelegate {
public:
    virtual ~ZUVTodayFeaturesCollectionViewCellDelegate() = default;
    // The play button was tapped.
    virtual void todayFeatureDidChooseToPlay(const std::shared_ptr<ZUVTodayFeaturesCollectionViewCell>& cell,
                                             NSIndexPath indexPath) = 0;
    // A button was tapped; `identifier` is always 0.
    virtual void todayFeatureDidOprate(const std::shared_ptr<ZUVTodayFeaturesCollectionViewCell>& cell,
                                       uint64_t operation, int64_t identifier) = 0;
};

class ZUVTodayFeaturesCollectionViewCell : public UICollectionViewCell {
public:
    static constexpr int64_t kOperationTagBase = 100300;
    static constexpr const char* kReuseIdentifier = "kTodayFeaturesIdentifier";
    // A heart tap while the card's last one is still with the server.
    static constexpr const char* kHeartBusyText = "点赞中...";
    static constexpr const char* kUnheartBusyText = "取消点赞中...";

    bool initWithFrame(CGRect frame) override;

    std::weak_ptr<ZUVTodayFeaturesCollectionViewCellDelegate> delegate;
    NSIndexPath indexPath;

    const std::shared_ptr<ZUVViedoInfo>& videoModel() const { return videoModel_; }
    void setVideoModel(const std::shared_ptr<ZUVViedoInfo>& video);

    // Touch-up-inside of every bottom button and the avatar.
    void handleBtn(const NSObjectPtr& sender);
    // Touch-up-inside of the play button.
    void playVideo(const NSObjectPtr& sender);

    std::shared_ptr<UIButton> avatarView;
    std::shared_ptr<UIImageView> imageViewVip;
    std::shared_ptr<UILabel> titleLabel;
    std::shared_ptr<UILabel> timeLabel;
    std::shared_ptr<UILabel> descLabel;
    std::shared_ptr<UIImageView> videoView;
    std::shared_ptr<UIButton> playButton;
    std::shared_ptr<UIButton> commentBtn;
    std::shared_ptr<UIButton> likeBtn;
    std::shared_ptr<UIButton> shareBtn;
    std::shared_ptr<UIButton> danmu;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVViedoInfo> videoModel_;

    void layoutConfig();
    void buildHeader();
    void buildCover();
    void buildFooter();
    std::shared_ptr<UIButton> bottomButton(ZUVTodayFeatureOperation operation, const std::string& imageName);
    // The favour pop over the heart, then the record's count.
    void popHeart();
};
