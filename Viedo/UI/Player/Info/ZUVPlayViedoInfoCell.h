#pragma once
// The play screen's first row: the uploader strip, the description and the
// tag chips. It also runs following the uploader and favouring the video,
// both optimistic: the shared record and the strip change at once, and a
// failed request puts the record back and asks the screen to refill.
#include <functional>
#include <memory>

#include "Common/Base/ZUVBaseCell.h"
#include "UI/Player/Model/ZUVVideoActionRequests.h"
#include "UILabel.h"

class ZUVResult;
class ZUVVideoTagsView;
class ZUVViedoInfo;
class ZUVViedoPersonInfoView;

class ZUVPlayViedoInfoCell : public ZUVBaseCell {
public:
    using BlockChangeStatus = std::function<void()>;

    static constexpr const char* kFollowBusyText = "正在关注,请稍候";
    static constexpr const char* kFollowFailedText = "关注失败";
    static constexpr const char* kFavorBusyText = "收藏中...";
    static constexpr const char* kUnfavorBusyText = "取消收藏中...";
    static constexpr const char* kFavorDoneText = "已收藏";
    static constexpr const char* kUnfavorDoneText = "已取消收藏";
    static constexpr const char* kFavorFailedText = "收藏失败";
    static constexpr const char* kUnfavorFailedText = "取消收藏失败";
    static constexpr const char* kCountFavorNotification = ZUVVideoActionRequests::kCountFavorNotification;
    static constexpr const char* kVipBadgeEvent = "e3001";
    static constexpr const char* kVipBadgePosition = "A05:111";

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    // Anything but a video record (other than null) is ignored.
    void setItem(const NSObjectPtr& item);
    const std::shared_ptr<ZUVViedoInfo>& item() const { return item_; }

    // The screen checks the network and the sign-in first; `block` refills
    // the screen after a failed request.
    void changeFollowStatus(BlockChangeStatus block);
    void changeFavorStatus(BlockChangeStatus block);
    // A tap on the uploader's VIP level badge.
    void event_tapImageViewUserVip();

    const std::shared_ptr<ZUVViedoPersonInfoView>& infoPersonView() const { return infoPersonView_; }
    const std::shared_ptr<UILabel>& labelDescViedo() const { return labelDescViedo_; }
    const std::shared_ptr<ZUVVideoTagsView>& viewVideoTags() const { return viewVideoTags_; }
    const std::shared_ptr<UIView>& viewSep() const { return viewSep_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void buildViews();
    void fillDescription();
    void placeTags(bool hasTags);
    void refreshFollowItems();
    // Reply steps of the cell after the record was settled.
    void changeFollowStatusFailed();
    void changeFavorStatusFinished(bool succeeded, bool toFavor);

    std::shared_ptr<ZUVViedoInfo> item_;
    BlockChangeStatus blockChangeFavorStatus_;
    BlockChangeStatus blockChangeFollowStatus_;
    std::shared_ptr<ZUVViedoPersonInfoView> infoPersonView_;
    std::shared_ptr<UILabel> labelDescViedo_;
    std::shared_ptr<ZUVVideoTagsView> viewVideoTags_;
    std::shared_ptr<UIView> viewSep_;
};
