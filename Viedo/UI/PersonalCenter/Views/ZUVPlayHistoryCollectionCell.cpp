/*
 * Shows one play-history entry, a video or a live room, on a reusable grid card. Setting an entry
 * first fills its missing text and heights, then one of two branches loads pictures and labels,
 * and both end by sizing the cover and description from those heights. The heights are cached on
 * the entry, not on the cell, so the static height call and the cell's layout work from the same
 * numbers. The live bar and selection mark are switched separately by the edit-mode call, which
 * setting an entry does not make.
 */
#include "UI/PersonalCenter/Views/ZUVPlayHistoryCollectionCell.h"

#include "Common/Cells/ZUVVideoCollectionCell.h"
#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "ConstraintMaker.h"
#include "DataCenter/DB/ZUVLiveHistory.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UI/Live/Model/ZUVLiveInfo.h"
#include "UI/Live/Views/ZUVLiveFollowBadge.h"

std::shared_ptr<ZUVPlayHistoryCollectionCell> ZUVPlayHistoryCollectionCell::create(CGRect frame) {
    return createObject<ZUVPlayHistoryCollectionCell>(
        [&](ZUVPlayHistoryCollectionCell& cell) { return cell.initWithFrame(frame); });
}

bool ZUVPlayHistoryCollectionCell::initWithFrame(CGRect frame) {
    // The base comes first because both builders add their views to its content view.
    if (!ZUVBaseCollectionCell::initWithFrame(frame)) return false;
    buildViews();
    addLiveFollowView();
    return true;
}

bool ZUVPlayHistoryCollectionCell::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVPlayHistoryCollectionCell> actions{
        {"clickViedoPerson", &ZUVPlayHistoryCollectionCell::personTapped}};
    // Names missing from this table are passed on to the base class.
    return actions.find(this, name, handler) || ZUVBaseCollectionCell::lookupAction(name, handler);
}

void ZUVPlayHistoryCollectionCell::buildViews() {
    setBackgroundColor(UIColor::clearColor());
    // The row under the cover is placed by frames in layoutSubviews; the
    // nickname and the avatar take touches for videos only.
    card_ = ZUVVideoCardViews::addTo(contentView(), ZUVVideoCollectionCell::columnWidth(), shared_from_this(),
                                     ZUVVideoCollectionCell::kDescriptionGap);
    // Zero means no line limit; the height constraint decides how much text is visible. It is made
    // here with height 0 because setCellLabelDesc later only updates its constant.
    card_.desc->setNumberOfLines(0);
    card_.desc->mas_makeConstraints([&](ConstraintMaker& make) { make.height.equalTo(0); });
}

void ZUVPlayHistoryCollectionCell::addLiveFollowView() {
    auto badge = ZUVLiveFollowBadge::addTo(contentView());
    bgViewLiveFollow_ = badge.background;
    labelLive_ = badge.labelLive;
    imageViewLiveFollow_ = badge.imageViewFollow;
    labelLiveFollow_ = badge.labelFollow;
    labelLiveHasFollow_ = badge.labelHasFollow;
    buttonFollow_ = badge.buttonFollow;
}

void ZUVPlayHistoryCollectionCell::layoutSubviews() {
    ZUVBaseCollectionCell::layoutSubviews();
    // The row starts right below the cover, so its top is the cover's height. Before an entry is
    // set, a square cover of one column's width is assumed.
    const double top = infoHistory_ ? infoHistory_->heightRealForImage : ZUVVideoCollectionCell::columnWidth();
    card_.layoutRow(top, bounds().size.width, ZUVVideoCollectionCell::kNicknameRowHeight);
}

// --- Showing an entry

void ZUVPlayHistoryCollectionCell::setInfoHistory(const NSObjectPtr& object) {
    // The cast gives null for a null object as well as for another type; in both cases the cell
    // keeps what it shows.
    auto entry = std::dynamic_pointer_cast<ZUVLiveHistory>(object);
    if (!entry) return;
    infoHistory_ = entry;
    // Must run before the branches below, which use the entry's cover and description heights. The
    // member is set before that because those branches read the entry from it.
    configItem(entry);
    if (entry->type == ZUVLiveHistoryTypeLive) {
        configShowLiveInfo();
    } else {
        configVideoInfo(entry->infoVideo);
    }
    setNeedsLayout();
}

void ZUVPlayHistoryCollectionCell::configVideoInfo(const std::shared_ptr<ZUVViedoInfo>& video) {
    if (!video) return;
    // Switched on again at each show, since a reused cell may last have shown a live entry, which
    // turns these touches off.
    card_.grid.avatar->setUserInteractionEnabled(true);
    card_.title->setUserInteractionEnabled(true);
    UIImageView_RetryLoad::loadImageWithURL_RetryShownAt(
        card_.grid.picture, NSURL_Encode::URLWithEncodeString(video->imgUrl),
        CGSizeMake(ZUVVideoCollectionCell::columnWidth(), infoHistory_->heightRealForImage),
        UIImage::imageNamed("placeholder_viedo"));
    // Avatars change under the same address: the loader asks the server again.
    UIImageView_RetryLoad::loadImageWithURL_Retry(card_.grid.avatar, NSURL_Encode::URLWithEncodeString(video->userHead),
                                                  UIImage::imageNamed("placeholder_person"),
                                                  ImageLoaderOptionRefreshCached);
    card_.vip->setHidden(!video->vipFlag);
    // Shown for a video still to be paid and for one already bought.
    card_.pivraBi->setHidden(video->price == 0);
    card_.play->setImage(UIImage::imageNamed("icon_playnumber"));
    card_.numberPlay->setText(ZUVCommonDefine::stringForPlayCountSimple(video->playCount));
    card_.title->setText(video->userNick);
    setCellLabelDesc();
}

void ZUVPlayHistoryCollectionCell::configShowLiveInfo() {
    const auto& entry = infoHistory_;
    // The counterpart of the video branch: a cell reused from a video would otherwise still take
    // person taps.
    card_.grid.avatar->setUserInteractionEnabled(false);
    card_.title->setUserInteractionEnabled(false);
    UIImageView_RetryLoad::loadImageWithURL_RetryShownAt(
        card_.grid.picture, NSURL_Encode::URLWithEncodeString(NSNull_m::replaceNull(entry->imageCover(), "")),
        CGSizeMake(ZUVVideoCollectionCell::columnWidth(), entry->heightRealForImage),
        UIImage::imageNamed("placeholder_viedo"));
    UIImageView_RetryLoad::loadImageWithURL_Retry(
        card_.grid.avatar, NSURL_Encode::URLWithEncodeString(NSNull_m::replaceNull(entry->avatar(), "")),
        UIImage::imageNamed("placeholder_person"));
    // Both badges belong to videos, so they are hidden here in case the cell last showed one.
    card_.vip->setHidden(true);
    card_.pivraBi->setHidden(true);
    card_.play->setImage(UIImage::imageNamed("live_userIcon"));
    card_.numberPlay->setText(ZUVCommonDefine::stringForPlayCountSimple(static_cast<int64_t>(entry->online)));
    card_.title->setText(NSNull_m::replaceNull(entry->nickname(), ""));
    setCellLabelDesc();
    // An entry without a live record counts as not on air and gets the replay text and colour.
    const bool onAir = entry->infoLive && entry->infoLive->status == ZUVLiveStatusOnAir;
    labelLive_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(onAir ? kLiveColour : kReplayColour));
    labelLive_->setText(onAir ? kLiveText : kReplayText);
}

// Shared last step of both branches. It relies on configItem having filled the entry's text and
// both heights.
void ZUVPlayHistoryCollectionCell::setCellLabelDesc() {
    const auto& entry = infoHistory_;
    const double cover = entry->heightRealForImage;
    card_.grid.picture->mas_updateConstraints([&](ConstraintMaker& make) { make.height.equalTo(cover); });
    card_.desc->setAttributedText(
        ZUVVideoCollectionCell::twoLineDescriptionText(NSNull_m::replaceNull(entry->textShowDesc, "")));
    const double description = entry->heightRealForDesc;
    card_.desc->mas_updateConstraints([&](ConstraintMaker& make) { make.height.equalTo(description); });
}

// --- Edit mode and the live bar

void ZUVPlayHistoryCollectionCell::updateLiveTopStatusWithEdit(bool edit) {
    // False for a video and for any entry in edit mode, so the whole bar is hidden in both cases.
    const bool live = !edit && infoHistory_ && infoHistory_->type == ZUVLiveHistoryTypeLive;
    card_.select->setHidden(!edit);
    for (const UIViewPtr& view : std::initializer_list<UIViewPtr>{buttonFollow_, labelLive_, bgViewLiveFollow_})
        view->setHidden(!live);
    if (live) {
        // A missing live record reads as not followed.
        setLiveFollow(infoHistory_->infoLive && infoHistory_->infoLive->isfocus);
    } else {
        // Hidden one by one because setLiveFollow always leaves one side of the control showing.
        imageViewLiveFollow_->setHidden(true);
        labelLiveFollow_->setHidden(true);
        labelLiveHasFollow_->setHidden(true);
    }
}

// The icon and the follow label appear together, and the followed label takes their place: with
// followed true, the first two are hidden and the third is shown. Only the views change here, not
// the entry's record.
void ZUVPlayHistoryCollectionCell::setLiveFollow(bool followed) {
    imageViewLiveFollow_->setHidden(followed);
    labelLiveFollow_->setHidden(followed);
    labelLiveHasFollow_->setHidden(!followed);
}

void ZUVPlayHistoryCollectionCell::resetStatusShowForFollow() {
    setLiveFollow(infoHistory_ && infoHistory_->infoLive && infoHistory_->infoLive->isfocus);
}

void ZUVPlayHistoryCollectionCell::prepareForReuse() {
    ZUVBaseCollectionCell::prepareForReuse();
    updateCheckImage();
}

void ZUVPlayHistoryCollectionCell::setSelected(bool selected) {
    // The base goes first because the mark is then drawn from isSelected().
    ZUVBaseCollectionCell::setSelected(selected);
    updateCheckImage();
}

void ZUVPlayHistoryCollectionCell::updateCheckImage() {
    card_.select->setImage(UIImage::imageNamed(isSelected() ? "select_image" : "unSelect_image"));
}

void ZUVPlayHistoryCollectionCell::personTapped(const NSObjectPtr&) { clickViedoPerson(); }

void ZUVPlayHistoryCollectionCell::clickViedoPerson() {
    // The block receives the entry's video, which can be null.
    if (blockPersonDidClick && infoHistory_) blockPersonDidClick(infoHistory_->infoVideo);
}

// --- Heights

void ZUVPlayHistoryCollectionCell::configItem(const std::shared_ptr<ZUVLiveHistory>& entry) {
    if (!entry) return;
    const bool live = entry->type == ZUVLiveHistoryTypeLive;
    if (NSNull_m::isNull(entry->textShowDesc)) {
        if (live) {
            entry->textShowDesc = NSNull_m::replaceNull(entry->desc(), "");
        } else {
            std::string text = entry->infoVideo ? NSNull_m::replaceNull(entry->infoVideo->showDescription(), "") : "";
            // Video text goes through displayText before it is kept, while a live entry's
            // description is kept as it is.
            entry->textShowDesc = ZUVVideoCollectionCell::displayText(text);
        }
    }
    // A height at or below this limit counts as not measured yet.
    if (entry->heightRealForDesc <= ZUVVideoCollectionCell::kUncachedPartHeight)
        entry->heightRealForDesc = ZUVVideoCollectionCell::twoLineDescriptionHeight(entry->textShowDesc);
    if (entry->heightRealForImage <= ZUVVideoCollectionCell::kUncachedPartHeight) {
        const double column = ZUVVideoCollectionCell::columnWidth();
        // A live entry, or one without its video, gets a square cover: height equal to the column
        // width. Otherwise the video works out its own height for that width.
        entry->heightRealForImage =
            !live && entry->infoVideo ? entry->infoVideo->calculationHeightWithWidth(column) : column;
    }
}

// Gives 0 for a null entry. Both part heights are filled before the total is made from them. Once
// the total is above the limit it is returned as kept, so a later change to a part height does not
// alter it until heightRealForCell is reset.
double ZUVPlayHistoryCollectionCell::heightCellForItem(const std::shared_ptr<ZUVLiveHistory>& entry) {
    if (!entry) return 0;
    configItem(entry);
    if (entry->heightRealForCell > ZUVVideoCollectionCell::kUncachedCellHeight) return entry->heightRealForCell;
    entry->heightRealForCell = ZUVVideoCollectionCell::cardHeight(entry->heightRealForImage, entry->heightRealForDesc);
    return entry->heightRealForCell;
}
