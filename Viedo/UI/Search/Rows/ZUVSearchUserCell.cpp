/*
 * Draws one person of a search result and carries a tap on its follow buttons through to the
 * server's answer. A tap enters through followTappedInTable, which finds the row and calls
 * changeFollowStatus; that starts gotoFollowNet at once for a follow and after a confirmed alert
 * for an unfollow. The relation and the busy flag live in the shared ZUVPersonInfo, not in the
 * row, so they outlast a reused row. The relation changes before the request leaves, and a failed
 * answer turns it back with relationAfterChange.
 */
#include "UI/Search/Rows/ZUVSearchUserCell.h"

#include "Common/Alert/ZUVAlert.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Helpers/NSObject+prama.h"
#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "ConstraintMaker.h"
#include "JsonValue.h"
#include "NSNotificationCenter.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"

namespace {

constexpr double kUserRowIconLeft = 10;
constexpr double kUserRowIconSide = 40;
constexpr double kUserRowVipSide = 13;
constexpr double kUserRowButtonWidth = 50;
constexpr double kUserRowButtonHeight = 25;
constexpr double kUserRowButtonRight = 10;
constexpr uint32_t kUserRowFollowColour = 0xE6453C;
constexpr uint32_t kUserRowFollowedColour = 0x4D4D4D;
constexpr uint32_t kUserRowFollowedBorder = 0xE6E6E6;
constexpr uint32_t kUserRowCountColour = 0x999999;
// The loader's "refresh cached" option, as the app's person rows ask.
constexpr uint64_t kUserRowAvatarOptions = 16;

// 1 and 3 are the two relations in which the user follows the person; 3 also gets the mutual title
// in changeStatusFollowStatus. 0 and 2 are their unfollowed counterparts in relationAfterChange.
bool followedRelation(int32_t relation) { return relation == 1 || relation == 3; }

}  // namespace

// Follow and unfollow undo each other for 0 to 3, which is what the roll-back relies on: 2 becomes
// 3 at a follow, and the failed request's call with false turns 3 back into 2. Repeating a change
// does nothing, as 3 with follow stays 3.
int32_t ZUVSearchUserCell::relationAfterChange(int32_t relation, bool follow) {
    if (follow) return relation == 0 ? 1 : relation == 2 ? 3 : relation;
    return relation == 1 ? 0 : relation == 3 ? 2 : relation;
}

std::optional<std::pair<int64_t, bool>> ZUVSearchUserCell::followChangeOf(const NSObjectPtr& notification) {
    auto posted = std::dynamic_pointer_cast<NSNotification>(notification);
    if (!posted) return std::nullopt;
    const int64_t uid = JsonValue::integerValue(posted->userInfoValue(KeyInfo_Uid).toJson());
    if (uid <= 0) return std::nullopt;
    return std::make_pair(uid, JsonValue::boolValue(posted->userInfoValue(KeyInfo_IsFollow).toJson()));
}

bool ZUVSearchUserCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    selectionStyle = UITableViewCellSelectionStyleNone;
    buildViews();
    return true;
}

// The order matters, since constraints refer to views made earlier: the badge is pinned to the
// avatar, the name to the left edge of the follow button, and the count to the name.
void ZUVSearchUserCell::buildViews() {
    auto content = contentView();
    imageViewIcon = UIImageView::create();
    // Half of the 40-point side, 20, makes the avatar a circle; clipping is what cuts the image to
    // it.
    imageViewIcon->layer()->setCornerRadius(kUserRowIconSide / 2);
    imageViewIcon->setClipsToBounds(true);
    content->addSubview(imageViewIcon);
    imageViewIcon->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(kUserRowIconLeft);
        make.centerY.equalTo(content);
        make.size.equalTo(CGSizeMake(kUserRowIconSide, kUserRowIconSide));
    });

    imageViewVip = UIImageView::create();
    imageViewVip->setImage(UIImage::imageNamed("user_vip"));
    imageViewVip->setHidden(true);
    content->addSubview(imageViewVip);
    imageViewVip->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(imageViewIcon);
        make.bottom.equalTo(imageViewIcon);
        make.size.equalTo(CGSizeMake(kUserRowVipSide, kUserRowVipSide));
    });

    buttonCareAdd = UIButton::buttonWithType(UIButtonTypeCustom);
    buttonCareAdd->setTitle(std::string(kFollowTitle), UIControlStateNormal);
    buttonCareAdd->titleLabel()->setFont(MakeSystemFont(11));
    buttonCareAdd->setTitleColor(UIColor_Extend::colorWithRGBHex(kUserRowFollowColour), UIControlStateNormal);
    buttonCareAdd->setImage(UIImage::imageNamed("playcon_followadd"), UIControlStateNormal);
    buttonCareAdd->setImageEdgeInsets(UIEdgeInsetsMake(0, 0, 0, 5));
    buttonCareAdd->setBackgroundColor(UIColor::clearColor());
    buttonCareAdd->layer()->setCornerRadius(12);
    buttonCareAdd->layer()->setBorderWidth(1);
    buttonCareAdd->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(kUserRowFollowColour));

    buttonCareCancle = UIButton::buttonWithType(UIButtonTypeCustom);
    buttonCareCancle->setTitle(std::string(kFollowedTitle), UIControlStateNormal);
    buttonCareCancle->titleLabel()->setFont(MakeSystemFont(11));
    buttonCareCancle->setTitleColor(UIColor_Extend::colorWithRGBHex(kUserRowFollowedColour), UIControlStateNormal);
    buttonCareCancle->setBackgroundColor(UIColor::whiteColor());
    buttonCareCancle->layer()->setCornerRadius(12);
    buttonCareCancle->layer()->setBorderWidth(1);
    buttonCareCancle->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(kUserRowFollowedBorder));
    buttonCareCancle->setHidden(true);

    // Both buttons get the same place at the right edge, so showing one and hiding the other swaps
    // them without a new layout.
    for (const auto& button : {buttonCareAdd, buttonCareCancle}) {
        content->addSubview(button);
        button->mas_makeConstraints([&](ConstraintMaker& make) {
            make.right.equalTo(content).offset(-kUserRowButtonRight);
            make.centerY.equalTo(content);
            make.width.equalTo(kUserRowButtonWidth);
            make.height.equalTo(kUserRowButtonHeight).priority(300);
        });
    }

    labelName = UILabel::create();
    labelName->setFont(MakeSystemFont(14));
    labelName->setTextColor(UIColor::blackColor());
    content->addSubview(labelName);
    labelName->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(imageViewIcon->mas_right()).offset(10);
        make.right.equalTo(buttonCareAdd->mas_left()).offset(-10);
        // 17.5 plus the height of 15 ends the name at 32.5, the middle of the 65-point row; the
        // count starts 5 below, at 37.5.
        make.top.equalTo(content).offset(17.5);
        make.height.equalTo(15);
    });

    labelCount = UILabel::create();
    labelCount->setFont(MakeSystemFont(11));
    labelCount->setTextColor(UIColor_Extend::colorWithRGBHex(kUserRowCountColour));
    content->addSubview(labelCount);
    labelCount->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(labelName);
        make.right.equalTo(labelName);
        make.top.equalTo(labelName->mas_bottom()).offset(5);
    });
}

void ZUVSearchUserCell::setItem(const NSObjectPtr& item) {
    auto person = std::dynamic_pointer_cast<ZUVPersonInfo>(item);
    if (!person) return;
    item_ = person;
    UIImageView_RetryLoad::loadImageWithURL_Retry(imageViewIcon, NSURL_Encode::URLWithEncodeString(person->head),
                                                  UIImage::imageNamed("placeholder_person"), kUserRowAvatarOptions);
    imageViewVip->setHidden(!person->vipFlag);
    labelName->setText(NSNull_m::replaceNull(person->nick, ""));
    labelCount->setText(ZUVCommonDefine::stringForCount(person->videoCount) + "个视频");
    changeStatusFollowStatus();
}

// Reads only item_ and the signed-in id, so it can be called again whenever the relation changes.
// One of the two buttons is shown, or none when the person is the signed-in user.
void ZUVSearchUserCell::changeStatusFollowStatus() {
    if (!item_) return;
    if (ZUVDataManager::loginId() == item_->uid) {
        buttonCareAdd->setHidden(true);
        buttonCareCancle->setHidden(true);
        return;
    }
    const int32_t relation = item_->userRelation;
    if (followedRelation(relation)) {
        buttonCareAdd->setHidden(true);
        buttonCareCancle->setHidden(false);
        buttonCareCancle->setTitle(std::string(relation == 3 ? kMutualTitle : kFollowedTitle), UIControlStateNormal);
        return;
    }
    buttonCareAdd->setHidden(false);
    buttonCareCancle->setHidden(true);
}

void ZUVSearchUserCell::changeFollowStatus(std::function<void()> block) {
    // Kept until the answer arrives; changeFollowStatusFailed runs it. The next tap on this row
    // replaces it.
    blockChangeFollowStatus = std::move(block);
    if (!item_) return;
    const bool followed = followedRelation(item_->userRelation);
    if (item_->followIng) {
        // While a request runs the relation already holds the new value, so followed here means a
        // follow is under way: a tap on relation 0 makes it 1, and a second tap then gets the
        // message for following.
        ZUVProgressHUD::showErrorMessageWithStatus(followed ? kBusyFollowing : kBusyUnfollowing);
        return;
    }
    if (!followed) {
        gotoFollowNet();
        return;
    }
    auto self = std::static_pointer_cast<ZUVSearchUserCell>(shared_from_this());
    ZUVAlert::create(std::string(kUnfollowTitle), std::string(kUnfollowQuestion),
                     std::weak_ptr<ZUVAlertDelegate>(self),
                     {"取消", "确认"})
        ->show();
}

void ZUVSearchUserCell::clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>&, int64_t index) {
    // Index 1 is "确认", the second title handed to the alert; index 0, "取消", leaves the relation
    // alone.
    if (index == 1) gotoFollowNet();
}

void ZUVSearchUserCell::gotoFollowNet() {
    // The local copy ties the request to this person, as the row may show somebody else when the
    // answer arrives.
    auto person = item_;
    if (!person) return;
    person->followIng = true;
    person->userRelation = relationAfterChange(person->userRelation, !followedRelation(person->userRelation));
    changeStatusFollowStatus();
    // Taken from the changed relation, so it names the direction of the request: 0 became 1,
    // follow is true and "FollowUser" is sent; 3 became 2 and "UnFollowUser" is sent.
    const bool follow = followedRelation(person->userRelation);
    Json parameters = Json::object();
    AddLoginToken(parameters);
    parameters["uid"] = person->uid;
    std::weak_ptr<ZUVSearchUserCell> weak = std::static_pointer_cast<ZUVSearchUserCell>(shared_from_this());
    // The person is held strongly: its busy flag is cleared and a failure
    // rolled back even when the row has gone; only the redraw needs the row.
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        follow ? "FollowUser" : "UnFollowUser", parameters,
        [weak, person, follow](bool success, const std::shared_ptr<ZUVResult>& result, const auto&) {
            // Both the transfer and the server's own result must report success; a missing result
            // counts as a failure.
            if (success && result && result->success) {
                changeFollowStatusSuccess(person, follow);
                return;
            }
            if (auto self = weak.lock()) {
                self->changeFollowStatusFailed(person, follow);
                return;
            }
            person->followIng = false;
            person->userRelation = relationAfterChange(person->userRelation, !follow);
            ZUVProgressHUD::showErrorMessageWithStatus(follow ? kFollowFailed : kUnfollowFailed);
        });
}

void ZUVSearchUserCell::changeFollowStatusSuccess(const std::shared_ptr<ZUVPersonInfo>& person, bool) {
    if (person) person->followIng = false;
}

// Works on the person handed in, not on item_, because the row may have been reused. The relation
// is turned back before the block runs, since the block redraws from it.
void ZUVSearchUserCell::changeFollowStatusFailed(const std::shared_ptr<ZUVPersonInfo>& person, bool follow) {
    if (!person) return;
    person->followIng = false;
    ZUVProgressHUD::showErrorMessageWithStatus(follow ? kFollowFailed : kUnfollowFailed);
    person->userRelation = relationAfterChange(person->userRelation, !follow);
    if (blockChangeFollowStatus) blockChangeFollowStatus();
}

void ZUVSearchUserCell::followTappedInTable(const std::shared_ptr<UITableView>& table, const NSObjectPtr& sender) {
    if (!ZUVLoginToken::getLoginState()) {
        ZUVLoginRegisterView::show();
        return;
    }
    auto indexPath = sender ? NSObject_prama::indexPathParameter(sender) : std::nullopt;
    if (!table || !indexPath) return;
    auto row = std::dynamic_pointer_cast<ZUVSearchUserCell>(table->cellForRowAtIndexPath(*indexPath));
    if (!row) return;
    // The row stores this block, so a strong table pointer in it would make table and row keep
    // each other alive.
    std::weak_ptr<UITableView> weakTable = table;
    const NSIndexPath path = *indexPath;
    row->changeFollowStatus([weakTable, path] {
        auto shown = weakTable.lock();
        // The row is looked up again instead of captured: after scrolling another cell may stand
        // at the path, or none, and it then draws from its own person.
        auto again = shown ? std::dynamic_pointer_cast<ZUVSearchUserCell>(shown->cellForRowAtIndexPath(path)) : nullptr;
        if (again) again->changeStatusFollowStatus();
    });
}
