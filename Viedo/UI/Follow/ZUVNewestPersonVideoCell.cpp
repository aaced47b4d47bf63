/*
 * Builds the row's views once and fills them from whichever record setInfo is given. The state
 * that must outlive the row's reuse sits on the record: the follow flags and the strip's offset
 * are written there, and the buttons and strip are drawn from it. changeFollowStatus marks the
 * record first and sends the request after; the answer returns to that same record through
 * changeFollowStatusSuccess or changeFollowStatusFailed. Taps on the person or on a video go out
 * through the weak delegate. initWithStyle has to run before setInfo, which uses the views without
 * checking them.
 */
#include "UI/Follow/ZUVNewestPersonVideoCell.h"

#include <algorithm>

#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "UI/Follow/Model/ZUVNewestPersonInfo.h"
#include "UI/Follow/ZUVNewestCollectionCell.h"
#include "UI/Follow/ZUVNewestPersonVideoCellDelegate.h"
#include "UI/Follow/ZUVTagsView.h"
#include "UICollectionViewFlowLayout.h"
#include "UITapGestureRecognizer.h"
#include "UIScreen.h"
#include "UTF8Cut.h"

namespace {

constexpr uint32_t kAccentRed = 0xE6453C;
constexpr double kNameFontSize = 12;
constexpr double kMinimumNameWidth = 2;
constexpr double kNaturalNameWidth = 20;
// What the line keeps from the name and tags: the avatar with its margins,
// the gaps and the follow button.
constexpr double kNameLineReserved = 8 + 20 + 30 + 50 + 10;
constexpr double kTagsHeight = 13;

double screenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

// No name can show wider than the line, so a name is shown and measured by
// its start: enough characters to overfill any line, cut on a whole UTF-8
// sequence. A nickname of megabytes then costs what a long one does.
constexpr std::size_t kLongestShownName = 1024;

std::string shownName(const std::string& nick) {
    return std::string(wholeCharactersWithin(nick, kLongestShownName));
}

}  // namespace

// The views are built here and not in a constructor because buildViews calls shared_from_this,
// which needs the row to be owned by a shared_ptr already.
bool ZUVNewestPersonVideoCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    buildViews();
    return true;
}

// The gesture recognizers name their action by string, so the key here must match the one
// buildViews passes to them. Names not in the table go on to the base cell.
bool ZUVNewestPersonVideoCell::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVNewestPersonVideoCell> actions{
        {"clickViedoPerson", &ZUVNewestPersonVideoCell::clickViedoPerson}};
    return actions.find(this, name, handler) || ZUVBaseCell::lookupAction(name, handler);
}

double ZUVNewestPersonVideoCell::itemWidth() { return ZUVCommonDefine::changeWidth(150); }

// With an item width of 150 this gives 150 + 60 + 57 = 267, which is where the strip's constraints
// end: 15 + 30 + 15 down to its top, then 207 of its own height.
double ZUVNewestPersonVideoCell::heightForCell() { return itemWidth() + kStripTop + kItemTextArea; }

void ZUVNewestPersonVideoCell::buildViews() {
    selectionStyle = UITableViewCellSelectionStyleNone;
    auto content = contentView();
    content->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xFFFFFF));
    auto self = shared_from_this();

    imageViewIcon_ = UIImageView::create();
    // Half of the 30-point side, so the clipped avatar is a circle.
    imageViewIcon_->layer()->setCornerRadius(15);
    imageViewIcon_->setClipsToBounds(true);
    imageViewIcon_->setImage(UIImage::imageNamed("placeholder_person"));
    // Image views and labels ignore touches by default in UIKit; without this, here and on the
    // name, the tap would not reach its recognizer.
    imageViewIcon_->setUserInteractionEnabled(true);
    imageViewIcon_->addGestureRecognizer(UITapGestureRecognizer::create(self, "clickViedoPerson"));
    content->addSubview(imageViewIcon_);
    imageViewIcon_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(10);
        make.top.equalTo(content).offset(15);
        make.size.equalTo(CGSizeMake(30, 30));
    });

    imageViewVip_ = UIImageView::create();
    imageViewVip_->setImage(UIImage::imageNamed("user_vip"));
    imageViewVip_->setHidden(true);
    content->addSubview(imageViewVip_);
    imageViewVip_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.right | make.bottom).equalTo(imageViewIcon_);
        make.size.equalTo(CGSizeMake(13, 13));
    });

    labelName_ = UILabel::create();
    labelName_->setFont(MakeSystemFont(kNameFontSize));
    labelName_->setTextColor(UIColor::blackColor());
    labelName_->setUserInteractionEnabled(true);
    labelName_->addGestureRecognizer(UITapGestureRecognizer::create(self, "clickViedoPerson"));
    content->addSubview(labelName_);
    labelName_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(imageViewIcon_->mas_right()).offset(8);
        make.top.equalTo(content).offset(16);
        // A starting width only. configTagViewShow updates this constraint and the tags' zero
        // width for each record, so both have to be installed here first.
        make.width.equalTo(kNaturalNameWidth);
    });

    tagView_ = ZUVTagsView::create(CGRectMake(0, 0, 0, kTagsHeight));
    content->addSubview(tagView_);
    tagView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(labelName_->mas_right()).offset(5);
        make.centerY.equalTo(labelName_);
        make.height.equalTo(kTagsHeight);
        make.width.equalTo(0);
    });

    labelDesc_ = UILabel::create();
    labelDesc_->setFont(MakeSystemFont(11));
    labelDesc_->setTextColor(UIColor_Extend::colorWithRGBHex(0x666666));
    content->addSubview(labelDesc_);
    labelDesc_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(imageViewIcon_->mas_right()).offset(8);
        // Keeps the description clear of the follow button, which takes 50 points plus its
        // 10-point margin.
        make.right.equalTo(content).offset(-60);
        make.top.equalTo(labelName_->mas_bottom()).offset(1);
    });

    // Both builders pin their views to imageViewIcon_, so they come after the avatar is made.
    buildFollowButtons();
    buildStrip();

    // Added last, so it draws above the strip, which reaches down to the bottom edge of a row of
    // heightForCell.
    lineView_ = UIView::create();
    lineView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE8E8E8));
    content->addSubview(lineView_);
    lineView_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.bottom).equalTo(content);
        make.height.equalTo(0.5);
    });
}

// The two buttons share one place and both start hidden; resetStatusShowForFollow shows one of
// them at most.
void ZUVNewestPersonVideoCell::buildFollowButtons() {
    auto content = contentView();
    buttonFollow_ = UIButton::buttonWithType(UIButtonTypeCustom);
    buttonFollow_->setTitle(kFollowTitle, UIControlStateNormal);
    buttonFollow_->titleLabel()->setFont(MakeSystemFont(11));
    buttonFollow_->setTitleColor(UIColor_Extend::colorWithRGBHex(kAccentRed), UIControlStateNormal);
    buttonFollow_->setImage(UIImage::imageNamed("playcon_followadd"), UIControlStateNormal);
    buttonFollow_->setImageEdgeInsets(UIEdgeInsetsMake(0, 0, 0, 5));
    buttonFollow_->setBackgroundColor(UIColor::clearColor());
    buttonFollow_->layer()->setBorderWidth(1);
    buttonFollow_->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(kAccentRed));
    buttonFollow_->layer()->setCornerRadius(12.5);
    buttonFollow_->setHidden(true);

    buttonCareCancle_ = UIButton::buttonWithType(UIButtonTypeCustom);
    buttonCareCancle_->setTitle(kFollowedTitle, UIControlStateNormal);
    buttonCareCancle_->titleLabel()->setFont(MakeSystemFont(11));
    buttonCareCancle_->setTitleColor(UIColor_Extend::colorWithRGBHex(0xC8C8C8), UIControlStateNormal);
    buttonCareCancle_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xF0F0F0));
    buttonCareCancle_->layer()->setCornerRadius(12);
    buttonCareCancle_->setHidden(true);

    for (const auto& button : {buttonFollow_, buttonCareCancle_}) {
        content->addSubview(button);
        button->mas_makeConstraints([&](ConstraintMaker& make) {
            make.right.equalTo(content).offset(-10);
            make.centerY.equalTo(imageViewIcon_);
            make.size.equalTo(CGSizeMake(50, 25));
        });
    }
}

void ZUVNewestPersonVideoCell::buildStrip() {
    const double width = itemWidth();
    auto layout = UICollectionViewFlowLayout::create();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    // An item is exactly as tall as the strip (150 + 57 = 207 for a width of 150), so the items
    // form a single line. Change this height and the strip's height constraint together.
    layout->setItemSize(CGSizeMake(width, width + kItemTextArea));
    layout->setMinimumLineSpacing(6);
    layout->setMinimumInteritemSpacing(6);
    layout->setSectionInset(UIEdgeInsetsMake(0, 10, 0, 10));
    collectionView_ = UICollectionView::create(CGRectZero, layout);
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->showsHorizontalScrollIndicator = false;
    // UIKit scrolls to the top on a status bar tap only when a single visible scroll view allows
    // it, so the strips opt out and leave the gesture to the table.
    collectionView_->scrollsToTop = false;
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVNewestCollectionCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVNewestCollectionCell>());
    auto self = std::static_pointer_cast<ZUVNewestPersonVideoCell>(shared_from_this());
    // Weak references, because the row owns the strip; a strong one back to the row would keep
    // both alive for good.
    collectionView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    auto content = contentView();
    content->addSubview(collectionView_);
    collectionView_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(content);
        make.top.equalTo(imageViewIcon_->mas_bottom()).offset(15);
        make.height.equalTo(width + kItemTextArea);
    });
}

// --- Filling

void ZUVNewestPersonVideoCell::setInfo(const NSObjectPtr& object) {
    auto info = std::dynamic_pointer_cast<ZUVNewestPersonInfo>(object);
    // An object of another type leaves the previous record and its views in place.
    if (!info) return;
    // Set before the calls below, since the buttons, the name line and the strip's data source all
    // read info_.
    info_ = info;
    UIImageView_RetryLoad::loadImageWithURL_RetryShownAt(imageViewIcon_, NSURL_Encode::URLWithEncodeString(info->head),
                                                         CGSizeMake(30, 30), UIImage::imageNamed("placeholder_person"));
    imageViewVip_->setHidden(!info->vipFlag);
    labelDesc_->setText(NSNull_m::replaceNull(info->des, ""));
    resetStatusShowForFollow();
    configTagViewShow();
    // The flag goes up before the reload because info_ is already the new record. A scroll
    // reported while the strip still stands at the last person's 300 would otherwise overwrite the
    // offsetX about to be restored.
    restoringOffset_ = true;
    collectionView_->reloadData();
    collectionView_->setContentOffsetAnimated(CGPointMake(info->offsetX, 0), false);
    restoringOffset_ = false;
}

// There are three outcomes: not followed shows the follow button, followed with
// followBecauseOneClick shows the followed one, and followed without it shows neither.
void ZUVNewestPersonVideoCell::resetStatusShowForFollow() {
    if (!info_) return;
    buttonFollow_->setHidden(info_->followFlag());
    buttonCareCancle_->setHidden(!(info_->followFlag() && info_->followBecauseOneClick));
}

// Splits the line by the tags' full width and the name's measured width. On a 375-wide screen 118
// points are reserved, which leaves a line of 257. The widths are kept in nameWidth_ and
// tagsWidth_ as well as in the constraints.
void ZUVNewestPersonVideoCell::configTagViewShow() {
    if (!info_) return;
    const std::string name = NSNull_m::isNull(info_->nick) ? " " : shownName(info_->nick);
    labelName_->setText(name);
    const double tags = tagView_->configWidthFromItems(info_->labelList);
    const double natural = std::max(NSString_Extension::sizeWithFont(name, MakeSystemFont(kNameFontSize)).width,
                                    kMinimumNameWidth);
    const double line = screenWidth() - kNameLineReserved;
    // The tags alone fill the line: with tags of 300 on 257, the name gets at most 77.1 and the
    // tags take what is left. A name of 40 keeps its 40, and the tags get 217.
    if (tags >= line) {
        nameWidth_ = std::min(0.3 * line, natural);
        tagsWidth_ = line - nameWidth_;
    } else if (tags + natural <= line) {
        // Both fit: tags of 100 and a name of 60 keep their widths, while a name of 12 is widened
        // to 20.
        nameWidth_ = std::max(natural, kNaturalNameWidth);
        tagsWidth_ = tags;
    } else {
        // Each would fit alone or nearly so, but not together. Tags of 200 and a name of 120 need
        // 320 of 257, so the name is cut to 102.8 and the tags get 154.2; a name of 80 stays whole
        // and leaves them 177.
        nameWidth_ = std::min(0.4 * line, natural);
        tagsWidth_ = line - nameWidth_;
    }
    labelName_->mas_updateConstraints([&](ConstraintMaker& make) { make.width.equalTo(nameWidth_); });
    tagView_->mas_updateConstraints([&](ConstraintMaker& make) { make.width.equalTo(tagsWidth_); });
}

// --- Follow

void ZUVNewestPersonVideoCell::changeFollowStatus(std::function<void()> block) {
    blockChangeFollowStatus_ = std::move(block);
    // Holds the tapped record for the whole request. The row may show someone else when the answer
    // comes, and info_ would then be the wrong person.
    auto info = info_;
    if (!info) return;
    // One request per record at a time: followIng stays up until the success or failure handler
    // clears it, even if the person scrolls into another row.
    if (info->followIng) {
        ZUVProgressHUD::showErrorMessageWithStatus(kFollowingText);
        return;
    }
    // The record changes before the request goes out, and resetStatusShowForFollow comes last
    // because it draws the buttons from these fields.
    info->followIng = true;
    info->relationAfterFollow();
    info->followBecauseOneClick = true;
    resetStatusShowForFollow();

    Json parameters = {{"uid", info->uid}};
    AddLoginToken(parameters);
    // The request holds the row until it answers (no cycle: the row does
    // not keep the request).
    auto self = std::static_pointer_cast<ZUVNewestPersonVideoCell>(shared_from_this());
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kFollowApiKey, parameters,
        [self, info](bool exchanged, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            // A failed exchange, a missing result and a result without success all count as a
            // failed follow.
            if (exchanged && result && result->success)
                self->changeFollowStatusSuccess(info);
            else
                self->changeFollowStatusFailed(info);
        });
}

// The record has shown the follow since the tap, so only the pending mark is left to clear.
void ZUVNewestPersonVideoCell::changeFollowStatusSuccess(const std::shared_ptr<ZUVNewestPersonInfo>& info) {
    if (info) info->followIng = false;
}

void ZUVNewestPersonVideoCell::changeFollowStatusFailed(const std::shared_ptr<ZUVNewestPersonInfo>& info) {
    if (!info) return;
    info->followIng = false;
    // Rolls back only while the record still counts as followed, since it may have changed during
    // the request. The buttons are not redrawn here, as the row may hold another record by now;
    // the caller's block runs last and sees the restored one.
    if (info->followFlag()) info->relationAfterFollowRollback();
    info->followBecauseOneClick = false;
    ZUVProgressHUD::showErrorMessageWithStatus(kFollowFailedText);
    if (blockChangeFollowStatus_) blockChangeFollowStatus_();
}

void ZUVNewestPersonVideoCell::clickViedoPerson() {
    // Locking keeps the listener alive through the call; if it is already gone, the tap does
    // nothing.
    auto listener = delegate.lock();
    if (listener && info_ && listener->implementsNewestPersonVideoCellClickPerson())
        listener->newestPersonVideoCellClickPerson(info_);
}

// --- The strip

int64_t ZUVNewestPersonVideoCell::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    // The strip may ask before the first setInfo, and an empty count keeps it from asking for
    // cells.
    return info_ ? static_cast<int64_t>(info_->videoList.size()) : 0;
}

UICollectionViewCellPtr ZUVNewestPersonVideoCell::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUVNewestCollectionCell>(collectionView->dequeueReusableCellWithReuseIdentifier(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVNewestCollectionCell>(), indexPath));
    const auto index = static_cast<std::size_t>(indexPath.item());
    // A negative item turns into a huge unsigned index, so the one comparison rejects both ends.
    // The cell is returned unfilled in that case.
    if (cell && info_ && index < info_->videoList.size()) cell->setInfo(info_->videoList[index]);
    return cell;
}

void ZUVNewestPersonVideoCell::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>&,
                                                        NSIndexPath indexPath) {
    const auto index = static_cast<std::size_t>(indexPath.item());
    auto listener = delegate.lock();
    if (!listener || !info_ || index >= info_->videoList.size() ||
        !listener->implementsNewestPersonVideoCollectionCellInfo())
        return;
    // The page may replace this row's record; hold the one tapped.
    auto info = info_;
    listener->newestPersonVideoCollectionCellInfo(info, info->videoList, info->videoList[index]);
}

// Records only the strip's own scrolling, and not the move setInfo makes. The saved x is what
// setInfo restores when this person is shown again.
void ZUVNewestPersonVideoCell::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    if (restoringOffset_ || !info_ || scrollView != collectionView_) return;
    info_->offsetX = scrollView->contentOffset().x;
}
