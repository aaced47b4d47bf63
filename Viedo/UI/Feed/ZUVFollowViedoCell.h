#pragma once
// The full-width table row that shows one video in the list feeds: the
// uploader strip, the cover with its play mark, duration pill and rank
// badge, the description and the action bar. Inline-play lists put the
// shared player over `imageViewViedo`.
//
// The row runs the one-tap favour, like and follow of its video: each
// changes the shared record at once, marks it in flight, and puts it back
// when the server refuses or the exchange fails. The in-flight flags live
// on the record, so every row and screen holding it refuses a second
// request meanwhile. Taps are wired by the owning list (index path as the
// controls' parameter); the row calls the list back only through blocks,
// which run after a failed request so the list can redraw the row.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseCell.h"
#include "NSObject.h"
#include "UIButton.h"
#include "UIColor.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UI/Feed/ZUVStatusShowType.h"
#include "UI/Player/Model/ZUVVideoActionRequests.h"

class ZUVViedoActionView;
class ZUVViedoInfo;
class ZUVViedoPersonInfoView;

class ZUVFollowViedoCell : public ZUVBaseCell {
public:
    using BlockPersonDidClick = std::function<void(const std::shared_ptr<ZUVViedoInfo>& video)>;
    using BlockChangeStatus = std::function<void()>;

    // The user centres' lists dequeue the row under this identifier.
    static constexpr const char* kMyCenterIdentifier = "mycenter";
    static constexpr const char* kHasPayedText = "已购买视频";
    static constexpr const char* kFavorBusyText = "收藏中...";
    static constexpr const char* kUnfavorBusyText = "取消收藏中...";
    static constexpr const char* kFavorDoneText = "已收藏";
    static constexpr const char* kUnfavorDoneText = "已取消收藏";
    static constexpr const char* kFavorFailedText = "收藏失败";
    static constexpr const char* kUnfavorFailedText = "取消收藏失败";
    static constexpr const char* kLikeBusyText = "点赞中...";
    static constexpr const char* kUnlikeBusyText = "取消点赞中...";
    static constexpr const char* kFollowBusyText = "正在关注,请稍候";
    static constexpr const char* kFollowFailedText = "关注失败";
    static constexpr const char* kCountFavorNotification = ZUVVideoActionRequests::kCountFavorNotification;
    // Fixed parts of the row's height; the cover and the description add
    // theirs (145 + H + D).
    static constexpr double kFixedHeight = 145;
    static constexpr double kSeparatorHeight = 15;
    // The most UTF-16 units of a description shown (and measured).
    static constexpr std::size_t kDescriptionLimit = 1000;

    // A waiting row of "mycenter", else a new one of the default style.
    static std::shared_ptr<ZUVFollowViedoCell> cellWithTableView(const std::shared_ptr<UITableView>& tableView);

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    // Anything but a video record is ignored and the row keeps what it shows.
    void setItem(const NSObjectPtr& item);
    const std::shared_ptr<ZUVViedoInfo>& item() const { return item_; }

    // The one-tap operations; `block` replaces the earlier one of its kind
    // and runs after a failed request put the record back.
    void changeFavorStatus(BlockChangeStatus block);
    void changeLikeStatus(BlockChangeStatus block);
    void changeFollowStatus(BlockChangeStatus block);
    // Redraws one part from the record; other codes do nothing.
    void resetStatusShowForType(int64_t type);
    // The rank badge: hidden for NO; medals for rows 0 to 2, else a number.
    void showListLevel(bool show, int64_t row);
    // The avatar's tap.
    void clickViedoPerson();
    // Kept for the lists that call it; it changes nothing.
    void isLastRow(bool last) { (void)last; }

    // The card style: inset, rounded content over a 10-point strip. NO only
    // stores the flag.
    void setUseBangListStyle(bool use);
    bool useBangListStyle() const { return useBangListStyle_; }
    // Paints the separator strip and the row's background (null: stored only).
    void setListCellThemeColor(const UIColorPtr& color);
    const UIColorPtr& listCellThemeColor() const { return listCellThemeColor_; }
    bool hasCellEdge = false;

    BlockPersonDidClick blockPersonDidClick;
    const BlockChangeStatus& blockChangeFavorStatus() const { return blockChangeFavorStatus_; }
    const BlockChangeStatus& blockChangeLikeStatus() const { return blockChangeLikeStatus_; }
    const BlockChangeStatus& blockChangeFollowStatus() const { return blockChangeFollowStatus_; }

    const std::shared_ptr<ZUVViedoPersonInfoView>& infoPersonView() const { return infoPersonView_; }
    // The cover; the shared player is placed over it, inside its superview.
    const std::shared_ptr<UIImageView>& imageViewViedo() const { return imageViewViedo_; }
    const std::shared_ptr<UIButton>& buttonPlay() const { return buttonPlay_; }
    const std::shared_ptr<UILabel>& labelDescViedo() const { return labelDescViedo_; }
    const std::shared_ptr<UILabel>& labelViedoDuration() const { return labelViedoDuration_; }
    const std::shared_ptr<UIImageView>& listImageView() const { return listImageView_; }
    const std::shared_ptr<UILabel>& listLabel() const { return listLabel_; }
    const std::shared_ptr<ZUVViedoActionView>& viewActions() const { return viewActions_; }
    const std::shared_ptr<UIView>& bigContentView() const { return bigContentView_; }
    const std::shared_ptr<UIView>& bottomView() const { return bottomView_; }
    const std::shared_ptr<UIImageView>& imageViewPlay() const { return imageViewPlay_; }
    const std::shared_ptr<UILabel>& labelHasPayed() const { return labelHasPayed_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void buildContent();
    void buildPerson();
    void buildMiddle();
    void buildBottom();
    void fillPerson();
    void fillCover();
    void fillDescription();
    void showFollowButtons();
    void showLikeButton(bool countZeroAsWord);
    // Reply steps that need the row: toasts and the owner's redraw.
    void favorFinished(bool succeeded, bool toFavor);
    void likeFinished(bool succeeded);
    void followFinished(bool succeeded);

    std::shared_ptr<ZUVViedoInfo> item_;
    bool useBangListStyle_ = false;
    UIColorPtr listCellThemeColor_;
    BlockChangeStatus blockChangeFavorStatus_;
    BlockChangeStatus blockChangeLikeStatus_;
    BlockChangeStatus blockChangeFollowStatus_;

    std::shared_ptr<UIView> bigContentView_;
    std::shared_ptr<ZUVViedoPersonInfoView> infoPersonView_;
    std::shared_ptr<UIImageView> imageViewViedo_;
    std::shared_ptr<UILabel> labelViedoDuration_;
    std::shared_ptr<UIImageView> listImageView_;
    std::shared_ptr<UILabel> listLabel_;
    std::shared_ptr<UIButton> buttonPlay_;
    std::shared_ptr<UIImageView> imageViewPlay_;
    std::shared_ptr<UILabel> labelHasPayed_;
    std::shared_ptr<UILabel> labelDescViedo_;
    std::shared_ptr<ZUVViedoActionView> viewActions_;
    std::shared_ptr<UIView> bottomView_;
};
