/*
 * Shows a live room as a grid card and handles following its anchor. setItem takes a room record,
 * has configItem fill its missing heights, then loads the pictures and sets the texts, constraints
 * and badge; layoutSubviews places the row under the cover. Heights and follow state live on the
 * shared record, not in the cell, so they outlast its reuse. changeFollowStatus flips the state
 * before the server answers, and a failed reply puts it back.
 */
#include "UI/Live/Views/ZUVCollectionLiveCell.h"

#include <algorithm>
#include <optional>

#include "App/Ads/ZUVLiveRoomLookup.h"
#include "Common/Cells/ZUVGridCardViews.h"
#include "Common/Cells/ZUVVideoCollectionCell.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "UI/Live/Model/ZUVLiveFollowRequest.h"
#include "UI/Live/Model/ZUVLiveInfo.h"

namespace {

using ZUVLiveFollowRequest::kFollowDone;
using ZUVLiveFollowRequest::kFollowFailed;
using ZUVLiveFollowRequest::kFollowRunning;
using ZUVLiveFollowRequest::kUnfollowDone;
using ZUVLiveFollowRequest::kUnfollowFailed;
using ZUVLiveFollowRequest::kUnfollowRunning;

constexpr double kRowHeight = ZUVVideoCollectionCell::kNicknameRowHeight;
constexpr double kNumberIconWidth = 12;

// An anchor the server can be asked about: a positive partner id.
std::optional<int64_t> followableMember(const ZUVLiveInfo& room) {
    // Refuses an id that yields no number as well as 0 or a negative one. The badge's visibility
    // and the follow request both use this test, so they agree on who can be followed.
    auto number = ZUVLiveRoomLookup::memberIdNumber(room.memberid);
    if (!number || *number <= 0) return std::nullopt;
    return number;
}

}  // namespace

std::shared_ptr<ZUVCollectionLiveCell> ZUVCollectionLiveCell::create(CGRect frame) {
    return createObject<ZUVCollectionLiveCell>([&](ZUVCollectionLiveCell& cell) { return cell.initWithFrame(frame); });
}

bool ZUVCollectionLiveCell::initWithFrame(CGRect frame) {
    if (!ZUVBaseCollectionCell::initWithFrame(frame)) return false;
    buildViews();
    return true;
}

void ZUVCollectionLiveCell::buildViews() {
    setBackgroundColor(UIColor::clearColor());
    auto grey = UIColor_Extend::colorWithRGBHex(0x999999);

    auto parts = ZUVGridCardViews::addTo(contentView(), ZUVVideoCollectionCell::columnWidth());
    auto card = parts.card;
    imageView_ = parts.picture;
    imageViewIcon_ = parts.avatar;

    // The row under the cover is placed by frames in layoutSubviews.
    labelTitle_ = UILabel::create();
    labelTitle_->setFont(MakeSystemFont(11));
    labelTitle_->setTextColor(grey);
    card->addSubview(labelTitle_);

    imageViewNumberIcon_ = UIImageView::create();
    imageViewNumberIcon_->setImage(UIImage::imageNamed("live_userIcon"));
    imageViewNumberIcon_->setContentMode(UIViewContentModeCenter);
    card->addSubview(imageViewNumberIcon_);

    labelNumber_ = UILabel::create();
    labelNumber_->setFont(MakeSystemFont(11));
    labelNumber_->setTextColor(grey);
    card->addSubview(labelNumber_);

    labelDesc_ = UILabel::create();
    labelDesc_->setFont(MakeSystemFont(12));
    labelDesc_->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    labelDesc_->setLineBreakMode(NSLineBreakByTruncatingTail);
    labelDesc_->setNumberOfLines(0);
    card->addSubview(labelDesc_);
    labelDesc_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(card).offset(10);
        make.right.equalTo(card).offset(-10);
        make.top.equalTo(imageViewIcon_->mas_bottom()).offset(ZUVVideoCollectionCell::kDescriptionGap);
        // Zero only until a room is set: setItem updates this same constraint with the
        // description's height.
        make.height.equalTo(0);
    });

    // Over the card, not inside it: the badge stays put while the card clips.
    badge_ = ZUVLiveFollowBadge::addTo(contentView());
}

void ZUVCollectionLiveCell::layoutSubviews() {
    ZUVBaseCollectionCell::layoutSubviews();
    // The row starts where the cover ends. Without a room the cover counts as square, the same
    // default configItem uses.
    const double top = item_ ? item_->heightRealForImage : ZUVVideoCollectionCell::columnWidth();
    // The row is placed from right to left, since the number's width decides what is left for the
    // title. In a cell 180 wide with a number 20 wide, the number starts at 155, the icon at 143,
    // and the title gets 143 - 3 - 40 = 100.
    const double numberWidth = labelNumber_->sizeThatFits(CGSizeMake(1000, kRowHeight)).width;
    labelNumber_->setFrame(CGRectMake(bounds().size.width - 5 - numberWidth, top, numberWidth, kRowHeight));
    const double iconX = labelNumber_->frame().origin.x - kNumberIconWidth;
    imageViewNumberIcon_->setFrame(CGRectMake(iconX, top, kNumberIconWidth, kRowHeight));
    const double titleX = 40;
    // A long number in a narrow cell could make this negative, hence the floor of zero.
    labelTitle_->setFrame(CGRectMake(titleX, top, std::max(0.0, iconX - 3 - titleX), kRowHeight));
}

// --- Showing a room

void ZUVCollectionLiveCell::setItem(const NSObjectPtr& object) {
    // Null or an object of another type leaves the card showing the room it had.
    auto room = std::dynamic_pointer_cast<ZUVLiveInfo>(object);
    if (!room) return;
    item_ = room;
    // Has to come first: the image size and both height constraints below read the heights it
    // fills in.
    configItem(room);
    UIImageView_RetryLoad::loadImageWithURL_RetryShownAt(
        imageView_, NSURL_Encode::URLWithEncodeString(room->imageCover),
        CGSizeMake(ZUVVideoCollectionCell::columnWidth(), room->heightRealForImage),
        UIImage::imageNamed("placeholder_viedo"));
    // Avatars change under the same address: the loader asks the server again.
    UIImageView_RetryLoad::loadImageWithURL_Retry(imageViewIcon_, NSURL_Encode::URLWithEncodeString(room->avatar),
                                                  UIImage::imageNamed("placeholder_person"),
                                                  ImageLoaderOptionRefreshCached);
    labelNumber_->setText(ZUVCommonDefine::stringForPlayCountSimple(static_cast<int64_t>(room->online)));
    labelTitle_->setText(room->nickname);

    const double cover = room->heightRealForImage;
    imageView_->mas_updateConstraints([&](ConstraintMaker& make) { make.height.equalTo(cover); });
    labelDesc_->setAttributedText(ZUVVideoCollectionCell::twoLineDescriptionText(room->descShow()));
    const double description = room->heightRealForDesc;
    labelDesc_->mas_updateConstraints([&](ConstraintMaker& make) { make.height.equalTo(description); });

    badge_.setStatus(room->status);
    // No follow for an anchor the server could not be asked about.
    badge_.setHidden(!followableMember(*room));
    // Redraws the badge from this room's record; otherwise a reused cell would keep the follow
    // mark of its previous room.
    resetStatusShowForFollow();
    // The row's frames depend on the new number's width and the new cover height.
    setNeedsLayout();
}

void ZUVCollectionLiveCell::setLiveFollow(bool followed) { badge_.setFollowed(followed); }

// No room counts as not followed.
void ZUVCollectionLiveCell::resetStatusShowForFollow() { setLiveFollow(item_ && item_->isfocus); }

// --- Heights

void ZUVCollectionLiveCell::configItem(const std::shared_ptr<ZUVLiveInfo>& item) {
    if (!item) return;
    // A height above the threshold is taken as already known, so the description is measured once
    // per record, not each time a cell shows it.
    if (item->heightRealForDesc <= ZUVVideoCollectionCell::kUncachedPartHeight)
        item->heightRealForDesc = ZUVVideoCollectionCell::twoLineDescriptionHeight(item->descShow());
    if (item->heightRealForImage <= ZUVVideoCollectionCell::kUncachedPartHeight)
        item->heightRealForImage = ZUVVideoCollectionCell::columnWidth();
}

double ZUVCollectionLiveCell::heightCellForItem(const std::shared_ptr<ZUVLiveInfo>& item) {
    if (!item) return 0;
    // Both parts must be filled before cardHeight adds them up.
    configItem(item);
    // A kept total is returned even if a part has changed since, so code that changes a height or
    // the description must also reset heightRealForCell.
    if (item->heightRealForCell > ZUVVideoCollectionCell::kUncachedCellHeight) return item->heightRealForCell;
    item->heightRealForCell = ZUVVideoCollectionCell::cardHeight(item->heightRealForImage, item->heightRealForDesc);
    return item->heightRealForCell;
}

// --- Following

void ZUVCollectionLiveCell::changeFollowStatus(std::function<void()> blockChange) {
    // Stored before any check, replacing the previous block. It runs only when a request fails,
    // not when the tap is turned away below.
    blockChangeFollowStatus = std::move(blockChange);
    auto room = item_;
    if (!room) return;
    if (room->followIng) {
        // isfocus was already flipped when the running request began, so true here means that a
        // follow, not an unfollow, is under way.
        ZUVProgressHUD::showErrorMessageWithStatus(room->isfocus ? kFollowRunning : kUnfollowRunning);
        return;
    }
    auto memberid = followableMember(*room);
    if (!memberid) return;
    // Set before sending, so a second tap on this room is turned away until the reply clears it,
    // even from another cell sharing the record.
    room->followIng = true;
    room->isfocus = !room->isfocus;
    // Fixes the direction for the reply. From isfocus false, the flip gives true and toFollow is
    // true; success keeps it, and failure sets isfocus back to false.
    const bool toFollow = room->isfocus;
    resetStatusShowForFollow();

    // The cell is held weakly but the room strongly: the reply must always reach the record, while
    // the cell may be gone by then.
    std::weak_ptr<ZUVCollectionLiveCell> weak = std::static_pointer_cast<ZUVCollectionLiveCell>(shared_from_this());
    ZUVLiveFollowRequest::send({*memberid, room->nickname, room->avatar, room->desc}, toFollow,
                               [weak, room, toFollow](bool taken) {
                                   // The record ends its request even when the cell went or shows another room.
                                   if (taken) changeFollowStatusSuccess(room, toFollow);
                                   else changeFollowStatusFailed(weak.lock(), room, toFollow);
                               });
}

void ZUVCollectionLiveCell::changeFollowStatusSuccess(const std::shared_ptr<ZUVLiveInfo>& room, bool toFollow) {
    // isfocus already has its new value from the tap, so only the running mark is cleared.
    room->followIng = false;
    ZUVProgressHUD::showSuccessMessageWithStatus(toFollow ? kFollowDone : kUnfollowDone);
}

void ZUVCollectionLiveCell::changeFollowStatusFailed(const std::shared_ptr<ZUVCollectionLiveCell>& cell,
                                                     const std::shared_ptr<ZUVLiveInfo>& room, bool toFollow) {
    room->followIng = false;
    // The record is restored before the block runs, so the block reads the old follow state again.
    // The cell may be null here, and then only the record and the message are dealt with.
    room->isfocus = !toFollow;
    if (cell && cell->blockChangeFollowStatus) cell->blockChangeFollowStatus();
    ZUVProgressHUD::showErrorMessageWithStatus(toFollow ? kFollowFailed : kUnfollowFailed);
}
