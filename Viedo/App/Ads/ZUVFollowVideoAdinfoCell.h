#pragma once
// The ad row of the row feeds (topic page, rank list, tag list, follow
// feed, search results): the advertiser's logo and name with a "推广"
// (promoted) mark, a full-width square picture and the ad's text. The mark
// shows or hides a "我不感兴趣" button, which closes the ad for the current
// user for good: the close is stored, the host's block removes the row and
// the closed event goes out. The row's height follows from its constraints
// (screen width + text height + 110); hosts measure it on a template cell.
#include <functional>
#include <memory>

#include "App/Ads/ZUVAdInfo.h"
#include "Common/Base/ZUVBaseCell.h"
#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVFollowVideoAdinfoCell : public ZUVBaseCell {
public:
    using CloseAdShowStatusBlock = std::function<void(const std::shared_ptr<ZUVAdInfo>& adinfo)>;

    static constexpr double kMarkAnimationDuration = 0.2;

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    // Shows an ad, its close button hidden; anything but an ad record
    // leaves the row as it was.
    void setAdinfo(const NSObjectPtr& adinfo);
    const std::shared_ptr<ZUVAdInfo>& adinfo() const { return adinfo_; }
    // The host's block, told of the record once the user closed it.
    void closeAdShowStatus(CloseAdShowStatusBlock block) { blockCloseAdShowStatus = std::move(block); }
    CloseAdShowStatusBlock blockCloseAdShowStatus;

    // The mark: fades the close button in when it is hidden, else out.
    void clickTuiGuang();
    // The close button: stores the close, tells the host, sends "e3024".
    void closeAdShow();

    const std::shared_ptr<UIImageView>& imageViewIcon() const { return imageViewIcon_; }
    const std::shared_ptr<UILabel>& labelName() const { return labelName_; }
    const std::shared_ptr<UIButton>& buttonTuiGuang() const { return buttonTuiGuang_; }
    const std::shared_ptr<UIButton>& buttonCancleAdShow() const { return buttonCancleAdShow_; }
    const std::shared_ptr<UIImageView>& imageViewAd() const { return imageViewAd_; }
    const std::shared_ptr<UILabel>& labelAdDesc() const { return labelAdDesc_; }
    const UIViewPtr& bottomView() const { return bottomView_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void buildHeader();
    void buildPromotedMark();
    void buildBody();

    std::shared_ptr<ZUVAdInfo> adinfo_;
    std::shared_ptr<UIImageView> imageViewIcon_;
    std::shared_ptr<UILabel> labelName_;
    std::shared_ptr<UIButton> buttonTuiGuang_;
    std::shared_ptr<UIButton> buttonCancleAdShow_;
    std::shared_ptr<UIImageView> imageViewAd_;
    std::shared_ptr<UILabel> labelAdDesc_;
    UIViewPtr bottomView_;
};
