#pragma once
// A row of the suggested users page: the person's avatar with the VIP
// badge, the name with the coloured tags beside it, the description, the
// follow button (or "已关注" after a follow made here) and the horizontal
// strip of the person's videos. The row sends the follow itself: the
// record shows the follow at once and takes it back when the request
// fails. Each person's strip keeps its scroll position on the record while
// rows are reused.
#include <functional>
#include <memory>

#include "Common/Base/ZUVBaseCell.h"
#include "UIButton.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVNewestPersonInfo;
class ZUVNewestPersonVideoCellDelegate;
class ZUVTagsView;

class ZUVNewestPersonVideoCell : public ZUVBaseCell,
                                 public UICollectionViewDataSource,
                                 public UICollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kFollowTitle = "关注";
    static constexpr const char* kFollowedTitle = "已关注";
    static constexpr const char* kFollowingText = "正在关注,请稍候";
    static constexpr const char* kFollowFailedText = "关注失败";
    static constexpr const char* kFollowApiKey = "FollowUser";
    // The strip sits this far below the row's top; each item's text area
    // adds this to the cover's side.
    static constexpr double kStripTop = 60;
    static constexpr double kItemTextArea = 57;

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    // The side of a strip item's square cover (150 on a 375-wide screen).
    static double itemWidth();
    // A person with videos, and one without (the strip left outside).
    static double heightForCell();
    static double heightForCellNoVideo() { return kStripTop; }

    // Shows a person record; anything else is ignored.
    void setInfo(const NSObjectPtr& info);
    const std::shared_ptr<ZUVNewestPersonInfo>& info() const { return info_; }
    std::weak_ptr<ZUVNewestPersonVideoCellDelegate> delegate;

    // Follows the shown person; `block` runs when that follow fails.
    void changeFollowStatus(std::function<void()> block);
    void changeFollowStatusSuccess(const std::shared_ptr<ZUVNewestPersonInfo>& info);
    void changeFollowStatusFailed(const std::shared_ptr<ZUVNewestPersonInfo>& info);
    // The two buttons as the shown record says.
    void resetStatusShowForFollow();
    // The name and the tags, sharing the line between them.
    void configTagViewShow();
    void clickViedoPerson();

    const std::shared_ptr<UIImageView>& imageViewIcon() const { return imageViewIcon_; }
    const std::shared_ptr<UIImageView>& imageViewVip() const { return imageViewVip_; }
    const std::shared_ptr<UILabel>& labelName() const { return labelName_; }
    const std::shared_ptr<UILabel>& labelDesc() const { return labelDesc_; }
    // The page attaches its own target and the row's index path.
    const std::shared_ptr<UIButton>& buttonFollow() const { return buttonFollow_; }
    const std::shared_ptr<UIButton>& buttonCareCancle() const { return buttonCareCancle_; }
    const std::shared_ptr<ZUVTagsView>& tagView() const { return tagView_; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    // The widths configTagViewShow gave the name and the tags.
    double nameWidth() const { return nameWidth_; }
    double tagsWidth() const { return tagsWidth_; }

    // The strip.
    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                  NSIndexPath indexPath) override;
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void buildViews();
    void buildFollowButtons();
    void buildStrip();

    std::shared_ptr<ZUVNewestPersonInfo> info_;
    std::function<void()> blockChangeFollowStatus_;
    std::shared_ptr<UIImageView> imageViewIcon_;
    std::shared_ptr<UIImageView> imageViewVip_;
    std::shared_ptr<UILabel> labelName_;
    std::shared_ptr<UILabel> labelDesc_;
    std::shared_ptr<UIButton> buttonFollow_;
    std::shared_ptr<UIButton> buttonCareCancle_;
    std::shared_ptr<ZUVTagsView> tagView_;
    std::shared_ptr<UICollectionView> collectionView_;
    std::shared_ptr<UIView> lineView_;
    double nameWidth_ = 0;
    double tagsWidth_ = 0;
    // setInfo moves the strip itself; that move is not the user's.
    bool restoringOffset_ = false;
};
