/*
 * Builds and fills the row of a live anchor and runs its follow exchange. setInfo stores the
 * record, and the live marks and follow buttons are then drawn from that record, never from state
 * of their own. A tap comes in through followTappedInTable, which finds the row and calls
 * changeFollowStatus; that flips the record at once, redraws and sends the request. The answer
 * settles the record first, whether or not the row still exists, and a failure then runs the
 * caller's block to redraw. The record's followIng flag allows one request at a time for an
 * anchor.
 */
#include "UI/Live/Rows/ZUVLiveFollowCell.h"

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

constexpr double kLiveRowAvatarLeft = 10;
constexpr double kLiveRowAvatarSide = 40;
constexpr double kLiveRowRingSide = 46;
constexpr double kLiveRowButtonWidth = 50;
constexpr double kLiveRowButtonHeight = 25;
constexpr double kLiveRowPulseSeconds = 1.5;
constexpr double kLiveRowPulsePause = 0.3;
constexpr uint32_t kLiveRowAccent = 0xE6453C;
constexpr uint32_t kLiveRowFollowedText = 0x4D4D4D;
constexpr uint32_t kLiveRowFollowedBorder = 0xE6E6E6;
constexpr uint32_t kLiveRowDescColour = 0x666666;

std::shared_ptr<UIButton> liveRowButton(const char* title, uint32_t textColour, uint32_t borderColour) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle(std::string(title), UIControlStateNormal);
    button->titleLabel()->setFont(MakeSystemFont(11));
    button->setTitleColor(UIColor_Extend::colorWithRGBHex(textColour), UIControlStateNormal);
    button->layer()->setCornerRadius(12);
    button->setClipsToBounds(true);
    button->layer()->setBorderWidth(1);
    button->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(borderColour));
    return button;
}

}  // namespace

bool ZUVLiveFollowCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    // Taps on the row leave no highlight; the buttons show their own state.
    selectionStyle = UITableViewCellSelectionStyleNone;
    buildViews();
    return true;
}

void ZUVLiveFollowCell::buildViews() {
    auto content = contentView();
    imageViewUser = UIImageView::create();
    imageViewUser->setContentMode(UIViewContentModeScaleAspectFill);
    // Half of the side, 40 / 2 = 20, makes the square picture a circle.
    imageViewUser->layer()->setCornerRadius(kLiveRowAvatarSide / 2);
    imageViewUser->setClipsToBounds(true);
    content->addSubview(imageViewUser);
    imageViewUser->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(kLiveRowAvatarLeft);
        make.centerY.equalTo(content);
        make.size.equalTo(CGSizeMake(kLiveRowAvatarSide, kLiveRowAvatarSide));
    });

    imageViewCorner = UIImageView::create();
    imageViewCorner->setHidden(true);
    content->addSubview(imageViewCorner);
    imageViewCorner->mas_makeConstraints([&](ConstraintMaker& make) {
        // Centred on the avatar, the ring of 46 stands out (46 - 40) / 2 = 3 points on each side.
        make.center.equalTo(imageViewUser);
        make.size.equalTo(CGSizeMake(kLiveRowRingSide, kLiveRowRingSide));
    });

    buttonCareAdd = liveRowButton(kFollowTitle, kLiveRowAccent, kLiveRowAccent);
    buttonCareAdd->setBackgroundColor(UIColor::clearColor());
    buttonCareAdd->setImage(UIImage::imageNamed("playcon_followadd"), UIControlStateNormal);
    buttonCareAdd->setImageEdgeInsets(UIEdgeInsetsMake(0, 0, 0, 5));
    buttonCareCancle = liveRowButton(kFollowedTitle, kLiveRowFollowedText, kLiveRowFollowedBorder);
    buttonCareCancle->setBackgroundColor(UIColor::whiteColor());
    buttonCareCancle->setHidden(true);
    // Both buttons take the same place and one is hidden at a time. A hidden view keeps its
    // constraints, so the labels can be tied to buttonCareAdd in either state.
    for (const auto& button : {buttonCareAdd, buttonCareCancle}) {
        content->addSubview(button);
        button->mas_makeConstraints([&](ConstraintMaker& make) {
            make.right.equalTo(content).offset(-10);
            make.centerY.equalTo(content);
            make.width.equalTo(kLiveRowButtonWidth);
            // Below required priority, so the height gives way if a stronger constraint disagrees.
            make.height.equalTo(kLiveRowButtonHeight).priority(300);
        });
    }

    labelName = UILabel::create();
    labelName->setFont(MakeSystemFont(14));
    labelName->setTextColor(UIColor::blackColor());
    content->addSubview(labelName);
    imageViewLiveIcon = UIImageView::createWithImage(UIImage::imageNamed(kOnAirIcon));
    imageViewLiveIcon->setHidden(true);
    content->addSubview(imageViewLiveIcon);
    labelName->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(imageViewUser->mas_right()).offset(10);
        // The name spans 17.5 to 32.5, and the description starts 5 below it at 37.5.
        make.top.equalTo(content).offset(17.5);
        make.height.equalTo(15);
    });
    imageViewLiveIcon->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(labelName->mas_right()).offset(5);
        // The name has no right limit of its own. It is held back through this one: the mark
        // follows the name and must end 5 before the button, so a long nickname is cut short, even
        // while the mark is hidden.
        make.right.lessThanOrEqualTo(buttonCareAdd->mas_left()).offset(-5);
        make.centerY.equalTo(labelName);
        make.size.equalTo(CGSizeMake(33, 14));
    });

    labelDesc = UILabel::create();
    labelDesc->setFont(MakeSystemFont(11));
    labelDesc->setTextColor(UIColor_Extend::colorWithRGBHex(kLiveRowDescColour));
    labelDesc->setLineBreakMode(NSLineBreakByTruncatingTail);
    content->addSubview(labelDesc);
    labelDesc->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(labelName);
        make.right.equalTo(buttonCareAdd->mas_left()).offset(-5);
        make.top.equalTo(labelName->mas_bottom()).offset(5);
    });

    // Over the row's content, avatar and ring included; it takes no touches.
    viewPulse = UIPulseView::create();
    viewPulse->setColor(UIColor_Extend::colorWithRGBHex(kLiveRowAccent));
    viewPulse->setDuration(kLiveRowPulseSeconds);
    viewPulse->setIntervalTime(kLiveRowPulsePause);
    viewPulse->setHidden(true);
    // Added to the cell itself after the content view, which puts it above everything in there;
    // its position therefore refers to the cell and not to the content.
    addSubview(viewPulse);
    viewPulse->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(sharedView()).offset(kLiveRowAvatarLeft);
        make.centerY.equalTo(sharedView());
        make.size.equalTo(CGSizeMake(kLiveRowAvatarSide, kLiveRowAvatarSide));
    });
}

void ZUVLiveFollowCell::setInfo(const NSObjectPtr& info) {
    // The cast gives null for a null object as well as for another class, and the row then keeps
    // showing its former anchor.
    auto anchor = std::dynamic_pointer_cast<ZUVLiveFollowsInfo>(info);
    if (!anchor) return;
    info_ = anchor;
    // The placeholder stands in until the picture arrives, so a reused row does not depend on the
    // last anchor's picture.
    UIImageView_RetryLoad::loadImageWithURL_Retry(imageViewUser, NSURL_Encode::URLWithEncodeString(anchor->avatar),
                                                  UIImage::imageNamed("placeholder_person"), 0);
    labelName->setText(NSNull_m::replaceNull(anchor->nickname, ""));
    labelDesc->setText(NSNull_m::replaceNull(anchor->desc, ""));
    // Both calls read info_, so they must come after it is set. They also reset whatever a reused
    // row showed before.
    showLiveState();
    resetStatusShowForFollow();
}

void ZUVLiveFollowCell::setNoAnimatePulse(bool still) {
    noAnimatePulse = still;
    // Without a record there is nothing to redraw yet; setInfo will apply the flag.
    if (info_) showLiveState();
}

// Draws ring, mark and pulse from the record's live status. On air and replay share the two image
// views with different pictures, and any other status hides both.
void ZUVLiveFollowCell::showLiveState() {
    const int32_t status = info_ ? info_->statusLive : 0;
    const bool onAir = status == ZUVLiveRoomLookup::kLiveOnAir;
    const bool replay = status == ZUVLiveRoomLookup::kLiveReplay;
    imageViewCorner->setHidden(!onAir && !replay);
    imageViewLiveIcon->setHidden(!onAir && !replay);
    if (onAir || replay) {
        imageViewCorner->setImage(UIImage::imageNamed(onAir ? kOnAirRing : kReplayRing));
        imageViewLiveIcon->setImage(UIImage::imageNamed(onAir ? kOnAirIcon : kReplayIcon));
    }
    // This flag outranks the status: an anchor on air keeps ring and mark but shows no pulse.
    if (noAnimatePulse) {
        viewPulse->setHidden(true);
    } else if (onAir) {
        viewPulse->setHidden(false);
        viewPulse->startPulse();
    } else {
        viewPulse->setHidden(true);
        viewPulse->stopPulse();
    }
}

void ZUVLiveFollowCell::resetStatusShowForFollow() {
    // A row without a record counts as not followed and offers the follow button.
    const bool followed = info_ && info_->isfocus;
    buttonCareAdd->setHidden(followed);
    buttonCareCancle->setHidden(!followed);
}

void ZUVLiveFollowCell::changeFollowStatus(std::function<void()> block) {
    // A local owner of the record, since info_ may point to another anchor by the time the answer
    // comes.
    auto anchor = info_;
    if (!anchor) return;
    if (anchor->followIng) {
        // isfocus was already flipped when the running request started, so it tells that request's
        // direction: true means a follow is under way.
        ZUVProgressHUD::showErrorMessageWithStatus(anchor->isfocus ? kFollowRunning : kUnfollowRunning);
        return;
    }
    // Stored after the busy check, so a refused tap does not replace the block of the request
    // under way.
    blockChangeFollowStatus_ = std::move(block);
    // Flag and flip both precede the request. A second tap is refused from here on, and the
    // buttons show the wanted state without waiting for the partner.
    anchor->followIng = true;
    anchor->isfocus = !anchor->isfocus;
    resetStatusShowForFollow();
    // Copied now, so the answer is settled by what was asked and not by what the record says
    // later.
    const bool follow = anchor->isfocus;

    // Weak, so a request under way does not keep a discarded row alive. shared_from_this needs the
    // row to be owned by a shared_ptr.
    std::weak_ptr<ZUVLiveFollowCell> weak = std::static_pointer_cast<ZUVLiveFollowCell>(shared_from_this());
    // The record is held strongly so its busy flag always clears and a
    // failure always rolls back, even when the row went or shows another
    // anchor by then.
    ZUVLiveFollowRequest::send(
        {ZUVLiveRoomLookup::memberIdNumber(anchor->memberid).value_or(0), anchor->nickname, anchor->avatar,
         anchor->desc},
        follow, [weak, anchor, follow](bool taken) {
            auto self = weak.lock();
            if (!self) {
                // With the row gone there are no buttons to redraw, but the record and the message
                // still have to be settled.
                settleFollow(*anchor, follow, taken);
            } else if (taken) {
                self->changeFollowStatusSuccess(anchor, follow);
            } else {
                self->changeFollowStatusFailed(anchor, follow);
            }
        });
}

void ZUVLiveFollowCell::settleFollow(ZUVLiveFollowsInfo& anchor, bool toFollow, bool taken) {
    // Cleared for both outcomes; left set, it would refuse all later taps for this anchor.
    anchor.followIng = false;
    if (taken) {
        ZUVProgressHUD::showSuccessMessageWithStatus(toFollow ? kFollowDone : kUnfollowDone);
        return;
    }
    // Set from the request's direction rather than toggled. A follow took isfocus from false to
    // true with toFollow true, so its failure gives !true, which is false again.
    anchor.isfocus = !toFollow;
    ZUVProgressHUD::showErrorMessageWithStatus(toFollow ? kFollowFailed : kUnfollowFailed);
}

void ZUVLiveFollowCell::changeFollowStatusSuccess(const std::shared_ptr<ZUVLiveFollowsInfo>& anchor, bool toFollow) {
    // No redraw here: the buttons have shown the new state since the tap.
    if (anchor) settleFollow(*anchor, toFollow, true);
}

void ZUVLiveFollowCell::changeFollowStatusFailed(const std::shared_ptr<ZUVLiveFollowsInfo>& anchor, bool toFollow) {
    if (!anchor) return;
    settleFollow(*anchor, toFollow, false);
    // Runs after the rollback, so the redraw reads the restored relation.
    if (blockChangeFollowStatus_) blockChangeFollowStatus_();
}

bool ZUVLiveFollowCell::followTappedInTable(const std::shared_ptr<UITableView>& table, const NSObjectPtr& sender) {
    // Checked before the row is looked up, so a signed-out tap changes no record and sends
    // nothing.
    if (!ZUVLoginToken::getLoginState()) {
        ZUVLoginRegisterView::show();
        return false;
    }
    auto indexPath = sender ? NSObject_prama::indexPathParameter(sender) : std::nullopt;
    if (!table || !indexPath) return false;
    // The table may have no row at that path or one of another class; both end as a tap not taken.
    auto row = std::dynamic_pointer_cast<ZUVLiveFollowCell>(table->cellForRowAtIndexPath(*indexPath));
    if (!row) return false;
    // The row stores the block and the table holds the row, so a strong pointer here would form a
    // cycle that keeps both alive.
    std::weak_ptr<UITableView> weakTable = table;
    const NSIndexPath path = *indexPath;
    row->changeFollowStatus([weakTable, path] {
        auto shown = weakTable.lock();
        // The row is looked up again because the table may have reused it since the tap. Whichever
        // row is there now redraws from its own record, so a changed anchor still shows its own
        // relation.
        auto again = shown ? std::dynamic_pointer_cast<ZUVLiveFollowCell>(shown->cellForRowAtIndexPath(path)) : nullptr;
        if (again) again->resetStatusShowForFollow();
    });
    return true;
}
