#include "UI/Live/Rows/ZUVLiveFollowCell.h"

#include "CABasicAnimation.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Helpers/NSObject+prama.h"
#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "App/Ads/ZUVLiveRoomLookup.h"
#include "UI/Live/Model/ZUVLiveFollowRequest.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"

namespace {

constexpr double kLiveRowIconLeft = 12;
constexpr double kLiveRowIconSide = 42;
constexpr double kLiveRowRingInset = 3;
constexpr double kLiveRowButtonWidth = 50;
constexpr double kLiveRowButtonHeight = 25;
constexpr double kLiveRowPulseSeconds = 0.8;
constexpr uint32_t kLiveRowAccent = 0xE6453C;
constexpr uint32_t kLiveRowFollowedText = 0x4D4D4D;
constexpr uint32_t kLiveRowFollowedBorder = 0xE6E6E6;
constexpr uint32_t kLiveRowDescColour = 0x999999;
constexpr uint32_t kLiveRowReplayColour = 0x4A90E2;
constexpr const char* kLiveRowPulseKey = "pulse";

std::shared_ptr<UIButton> liveRowButton(const char* title, uint32_t textColour, uint32_t borderColour) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle(std::string(title), UIControlStateNormal);
    button->titleLabel()->setFont(MakeSystemFont(11));
    button->setTitleColor(UIColor_Extend::colorWithRGBHex(textColour), UIControlStateNormal);
    button->layer()->setCornerRadius(12);
    button->layer()->setBorderWidth(1);
    button->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(borderColour));
    return button;
}

}  // namespace

bool ZUVLiveFollowCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    buildViews();
    return true;
}

void ZUVLiveFollowCell::buildViews() {
    auto content = contentView();
    const double ringSide = kLiveRowIconSide + 2 * kLiveRowRingInset;
    viewPulse = UIView::create();
    viewPulse->layer()->setCornerRadius(ringSide / 2);
    viewPulse->layer()->setBorderWidth(1.5);
    viewPulse->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(kLiveRowAccent));
    viewPulse->setHidden(true);
    content->addSubview(viewPulse);
    viewPulse->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(kLiveRowIconLeft - kLiveRowRingInset);
        make.centerY.equalTo(content);
        make.size.equalTo(CGSizeMake(ringSide, ringSide));
    });

    imageViewIcon = UIImageView::create();
    imageViewIcon->layer()->setCornerRadius(kLiveRowIconSide / 2);
    imageViewIcon->setClipsToBounds(true);
    content->addSubview(imageViewIcon);
    imageViewIcon->mas_makeConstraints([&](ConstraintMaker& make) {
        make.center.equalTo(viewPulse);
        make.size.equalTo(CGSizeMake(kLiveRowIconSide, kLiveRowIconSide));
    });

    buttonCareAdd = liveRowButton(kFollowTitle, kLiveRowAccent, kLiveRowAccent);
    buttonCareAdd->setImage(UIImage::imageNamed("playcon_followadd"), UIControlStateNormal);
    buttonCareAdd->setImageEdgeInsets(UIEdgeInsetsMake(0, 0, 0, 5));
    buttonCareCancle = liveRowButton(kFollowedTitle, kLiveRowFollowedText, kLiveRowFollowedBorder);
    buttonCareCancle->setBackgroundColor(UIColor::whiteColor());
    buttonCareCancle->setHidden(true);
    for (const auto& button : {buttonCareAdd, buttonCareCancle}) {
        content->addSubview(button);
        button->mas_makeConstraints([&](ConstraintMaker& make) {
            make.right.equalTo(content).offset(-10);
            make.centerY.equalTo(content);
            make.size.equalTo(CGSizeMake(kLiveRowButtonWidth, kLiveRowButtonHeight));
        });
    }

    labelLiveMark = UILabel::create();
    labelLiveMark->setFont(MakeSystemFont(10));
    labelLiveMark->setTextColor(UIColor::whiteColor());
    labelLiveMark->setTextAlignment(NSTextAlignmentCenter);
    labelLiveMark->layer()->setCornerRadius(3);
    labelLiveMark->setClipsToBounds(true);
    labelLiveMark->setHidden(true);
    content->addSubview(labelLiveMark);
    labelLiveMark->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(buttonCareAdd->mas_left()).offset(-10);
        make.top.equalTo(content).offset(15);
        make.size.equalTo(CGSizeMake(40, 15));
    });

    labelName = UILabel::create();
    labelName->setFont(MakeSystemFont(14));
    labelName->setTextColor(UIColor::blackColor());
    content->addSubview(labelName);
    labelName->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(viewPulse->mas_right()).offset(10);
        make.right.equalTo(labelLiveMark->mas_left()).offset(-6);
        make.top.equalTo(content).offset(14);
        make.height.equalTo(17);
    });

    labelDesc = UILabel::create();
    labelDesc->setFont(MakeSystemFont(11));
    labelDesc->setTextColor(UIColor_Extend::colorWithRGBHex(kLiveRowDescColour));
    labelDesc->setLineBreakMode(NSLineBreakByTruncatingTail);
    content->addSubview(labelDesc);
    labelDesc->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(labelName);
        make.right.equalTo(buttonCareAdd->mas_left()).offset(-10);
        make.top.equalTo(labelName->mas_bottom()).offset(6);
        make.height.equalTo(14);
    });
}

void ZUVLiveFollowCell::setInfo(const NSObjectPtr& info) {
    auto anchor = std::dynamic_pointer_cast<ZUVLiveFollowsInfo>(info);
    if (!anchor) return;
    info_ = anchor;
    UIImageView_RetryLoad::loadImageWithURL_Retry(imageViewIcon, NSURL_Encode::URLWithEncodeString(anchor->avatar),
                                                  UIImage::imageNamed("placeholder_person"), 0);
    labelName->setText(NSNull_m::replaceNull(anchor->nickname, ""));
    labelDesc->setText(NSNull_m::replaceNull(anchor->desc, ""));
    showLiveState();
    resetStatusShowForFollow();
}

void ZUVLiveFollowCell::setNoAnimatePulse(bool still) {
    noAnimatePulse = still;
    showLiveState();
}

void ZUVLiveFollowCell::showLiveState() {
    const int32_t status = info_ ? info_->statusLive : 0;
    const bool onAir = status == ZUVLiveRoomLookup::kLiveOnAir;
    const bool replay = status == ZUVLiveRoomLookup::kLiveReplay;
    labelLiveMark->setHidden(!onAir && !replay);
    labelLiveMark->setText(onAir ? kOnAirText : replay ? kReplayText : "");
    labelLiveMark->setBackgroundColor(UIColor_Extend::colorWithRGBHex(onAir ? kLiveRowAccent : kLiveRowReplayColour));
    viewPulse->setHidden(!onAir);
    viewPulse->layer()->removeAnimationForKey(kLiveRowPulseKey);
    if (!onAir || noAnimatePulse) return;
    auto pulse = CABasicAnimation::animationWithKeyPath("opacity");
    pulse->fromValue = 1.0;
    pulse->toValue = 0.2;
    pulse->duration = kLiveRowPulseSeconds;
    pulse->autoreverses = true;
    pulse->repeatCount = 2147483648.0f;  // 2^31: endless in practice
    viewPulse->layer()->addAnimation(pulse, kLiveRowPulseKey);
}

void ZUVLiveFollowCell::resetStatusShowForFollow() {
    const bool followed = info_ && info_->isfocus;
    buttonCareAdd->setHidden(followed);
    buttonCareCancle->setHidden(!followed);
}

void ZUVLiveFollowCell::changeFollowStatus(std::function<void()> block) {
    auto anchor = info_;
    if (!anchor) return;
    if (anchor->followIng) {
        ZUVProgressHUD::showErrorMessageWithStatus(kBusyText);
        return;
    }
    blockChangeFollowStatus_ = std::move(block);
    anchor->followIng = true;
    anchor->isfocus = !anchor->isfocus;
    resetStatusShowForFollow();
    const bool follow = anchor->isfocus;

    std::weak_ptr<ZUVLiveFollowCell> weak = std::static_pointer_cast<ZUVLiveFollowCell>(shared_from_this());
    // The record is held strongly so its busy flag always clears and a
    // failure always rolls back; only the redraw needs the row.
    ZUVLiveFollowRequest::send(
        {ZUVLiveRoomLookup::memberIdNumber(anchor->memberid).value_or(0), anchor->nickname, anchor->avatar,
         anchor->desc},
        follow, [weak, anchor, follow](bool taken) {
            anchor->followIng = false;
            if (taken) {
                ZUVProgressHUD::showSuccessMessageWithStatus(follow ? kFollowDone : kUnfollowDone);
                return;
            }
            anchor->isfocus = !follow;
            auto self = weak.lock();
            if (self && self->blockChangeFollowStatus_) self->blockChangeFollowStatus_();
            ZUVProgressHUD::showErrorMessageWithStatus(follow ? kFollowFailed : kUnfollowFailed);
        });
}

void ZUVLiveFollowCell::followTappedInTable(const std::shared_ptr<UITableView>& table, const NSObjectPtr& sender) {
    if (!ZUVLoginToken::getLoginState()) {
        ZUVLoginRegisterView::show();
        return;
    }
    auto indexPath = sender ? NSObject_prama::indexPathParameter(sender) : std::nullopt;
    if (!table || !indexPath) return;
    auto row = std::dynamic_pointer_cast<ZUVLiveFollowCell>(table->cellForRowAtIndexPath(*indexPath));
    if (!row) return;
    std::weak_ptr<UITableView> weakTable = table;
    const NSIndexPath path = *indexPath;
    row->changeFollowStatus([weakTable, path] {
        auto shown = weakTable.lock();
        auto again = shown ? std::dynamic_pointer_cast<ZUVLiveFollowCell>(shown->cellForRowAtIndexPath(path)) : nullptr;
        if (again) again->resetStatusShowForFollow();
    });
}
