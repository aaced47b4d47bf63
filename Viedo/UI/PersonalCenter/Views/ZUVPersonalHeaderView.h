#pragma once
// The header at the top of both user centres: a background band that
// stretches while the centre's table is pulled down, a frosted panel whose
// top edge the round avatar crosses, the nickname with the VIP level and
// gender badges, a fans/follow line (another user's centre only), a detail
// line and the signature, folded to one line until the host opens it.
//
// The host fills texts and images, attaches its own taps (avatar,
// background, signature), sets the person, takes the height from
// heightForHeader and forwards its table's scroll offset. The one tap the
// header handles itself is the VIP level badge's.
#include <memory>
#include <string>

#include "DataCenter/Model/ZUVPersonInfo.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIScrollView.h"
#include "UIView.h"

class ZUVPersonalHeaderView : public UIView {
public:
    static constexpr double kBandHeight = 200;
    static constexpr double kPanelTop = 120;
    static constexpr double kAvatarSize = 70;
    static constexpr double kVipBadgeWidth = 39;
    static constexpr double kFoldedSignHeight = 20;
    static constexpr double kSignFontSize = 14;
    // Longer signatures are cut here before they are measured or shown: a
    // signature is a line or two, and a huge one must not stall layout.
    static constexpr std::size_t kSignatureLimit = 2000;
    static constexpr const char* kDefaultNick = "未登录";
    static constexpr const char* kDefaultDetail = "登录Quavel记录精彩世界";
    static constexpr const char* kVipBadgeEvent = "e3001";
    static constexpr const char* kVipBadgePosition = "A05:111";

    // `size`: the width and the creation height (250 for another user, 224
    // for my centre); `heightMore`: how much taller than the band the
    // background picture is.
    static std::shared_ptr<ZUVPersonalHeaderView> create(CGSize size, const UIImagePtr& image, double heightMore,
                                                         bool isOther);
    bool initWithCGSize(CGSize size, const UIImagePtr& image, double heightMore, bool isOther);

    // A person record or null; any other object is ignored.
    const std::shared_ptr<ZUVPersonInfo>& infoShow() const { return infoShow_; }
    void setInfoShow(const NSObjectPtr& info);

    // Lays the signature out for the person and openSign, keeps and
    // returns the header's height.
    double heightForHeader();
    double heightAllheader() const { return heightAllheader_; }
    // The host's table scrolled to `offset`: the band follows a pull.
    void headerViewForScrollViewOffset(CGPoint offset);

    bool openSign() const { return openSign_; }
    void setOpenSign(bool open) { openSign_ = open; }

    const UIImagePtr& imageUserVip() const { return imageUserVip_; }
    void setImageUserVip(const UIImagePtr& image);
    const UIImagePtr& genderImage() const { return genderImage_; }
    void setGenderImage(const UIImagePtr& image);

    const std::shared_ptr<UIScrollView>& backScrollView() const { return backScrollView_; }
    const std::shared_ptr<UIImageView>& backImageView() const { return backImageView_; }
    const std::shared_ptr<UIImageView>& userIcon() const { return userIcon_; }
    const std::shared_ptr<UIImageView>& imageViewVip() const { return imageViewVip_; }
    const std::shared_ptr<UILabel>& nickName() const { return nickName_; }
    const std::shared_ptr<UIImageView>& imageViewUserVIP() const { return imageViewUserVIP_; }
    const std::shared_ptr<UIImageView>& genderView() const { return genderView_; }
    // Null in my centre.
    const std::shared_ptr<UILabel>& fansFollowLabel() const { return fansFollowLabel_; }
    const std::shared_ptr<UILabel>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<UILabel>& labelSign() const { return labelSign_; }
    const UIViewPtr& panel() const { return panel_; }

    // The VIP level badge's tap: the level page of the person shown.
    void tapVipBadge();
    void layoutSubviews() override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    double originHeight_ = 0;
    double moreHeight_ = 0;
    bool isOtherUser_ = false;
    bool openSign_ = false;
    double heightAllheader_ = 0;
    double signHeight_ = 0;
    std::shared_ptr<ZUVPersonInfo> infoShow_;
    UIImagePtr imageUserVip_;
    UIImagePtr genderImage_;

    std::shared_ptr<UIScrollView> backScrollView_;
    std::shared_ptr<UIImageView> backImageView_;
    std::shared_ptr<UIImageView> layerImageView_;
    UIViewPtr panel_;
    UIViewPtr frosted_;
    std::shared_ptr<UIImageView> userIcon_;
    std::shared_ptr<UIImageView> imageViewVip_;
    std::shared_ptr<UILabel> nickName_;
    std::shared_ptr<UIImageView> imageViewUserVIP_;
    std::shared_ptr<UIImageView> genderView_;
    std::shared_ptr<UILabel> fansFollowLabel_;
    std::shared_ptr<UILabel> detailLabel_;
    std::shared_ptr<UILabel> labelSign_;

    void buildBackground(const UIImagePtr& image);
    void buildInformation();
    // How far left of the centre the nickname sits so that the name and
    // its badges together stay centred.
    double nameShift() const;
    void layoutInformation();
};
