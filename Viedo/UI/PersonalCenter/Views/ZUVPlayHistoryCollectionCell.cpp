#include "UI/PersonalCenter/Views/ZUVPlayHistoryCollectionCell.h"

#include "Common/Cells/ZUVGridCardViews.h"
#include "Common/Cells/ZUVVideoCollectionCell.h"
#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "ConstraintMaker.h"
#include "DataCenter/DB/ZUVLiveHistory.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UITapGestureRecognizer.h"
#include "UI/Live/Model/ZUVLiveInfo.h"
#include "UI/Live/Views/ZUVLiveFollowBadge.h"

namespace {
constexpr double kDescriptionFontSize = 12;
}  // namespace

std::shared_ptr<ZUVPlayHistoryCollectionCell> ZUVPlayHistoryCollectionCell::create(CGRect frame) {
    return createObject<ZUVPlayHistoryCollectionCell>(
        [&](ZUVPlayHistoryCollectionCell& cell) { return cell.initWithFrame(frame); });
}

bool ZUVPlayHistoryCollectionCell::initWithFrame(CGRect frame) {
    if (!ZUVBaseCollectionCell::initWithFrame(frame)) return false;
    buildViews();
    addLiveFollowView();
    return true;
}

bool ZUVPlayHistoryCollectionCell::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVPlayHistoryCollectionCell> actions{
        {"clickViedoPerson", &ZUVPlayHistoryCollectionCell::personTapped}};
    return actions.find(this, name, handler) || ZUVBaseCollectionCell::lookupAction(name, handler);
}

void ZUVPlayHistoryCollectionCell::buildViews() {
    setBackgroundColor(UIColor::clearColor());
    auto self = shared_from_this();
    auto grey = UIColor_Extend::colorWithRGBHex(0x999999);

    auto parts = ZUVGridCardViews::addTo(contentView(), ZUVVideoCollectionCell::columnWidth());
    container_ = parts.card;
    imageView_ = parts.picture;
    imageViewIcon_ = parts.avatar;
    imageViewIcon_->addGestureRecognizer(UITapGestureRecognizer::create(self, "clickViedoPerson"));

    imageViewPivraBi_ = UIImageView::create();
    imageViewPivraBi_->setImage(UIImage::imageNamed("icon_pivrabi"));
    imageViewPivraBi_->setContentMode(UIViewContentModeScaleAspectFill);
    imageViewPivraBi_->setHidden(true);
    container_->addSubview(imageViewPivraBi_);
    imageViewPivraBi_->setFrame(CGRectMake(2.5, 2.5, 20, 20));

    imageViewVip_ = UIImageView::create();
    imageViewVip_->setImage(UIImage::imageNamed("user_vip"));
    imageViewVip_->setHidden(true);
    container_->addSubview(imageViewVip_);
    imageViewVip_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(imageViewIcon_->mas_right());
        make.bottom.equalTo(imageViewIcon_->mas_bottom());
        make.size.equalTo(CGSizeMake(12, 12));
    });

    // The row under the cover is placed by frames in layoutSubviews.
    labelNumberPlay_ = UILabel::create();
    labelNumberPlay_->setFont(MakeSystemFont(11));
    labelNumberPlay_->setTextColor(grey);
    container_->addSubview(labelNumberPlay_);

    imageViewPlay_ = UIImageView::create();
    imageViewPlay_->setImage(UIImage::imageNamed("icon_playnumber"));
    imageViewPlay_->setContentMode(UIViewContentModeCenter);
    container_->addSubview(imageViewPlay_);

    labelTitle_ = UILabel::create();
    labelTitle_->setFont(MakeSystemFont(11));
    labelTitle_->setTextColor(grey);
    labelTitle_->addGestureRecognizer(UITapGestureRecognizer::create(self, "clickViedoPerson"));
    container_->addSubview(labelTitle_);

    labelDesc_ = UILabel::create();
    labelDesc_->setFont(MakeSystemFont(kDescriptionFontSize));
    labelDesc_->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    labelDesc_->setLineBreakMode(NSLineBreakByTruncatingTail);
    labelDesc_->setNumberOfLines(0);
    container_->addSubview(labelDesc_);
    labelDesc_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(container_).offset(10);
        make.right.equalTo(container_).offset(-10);
        make.top.equalTo(imageViewIcon_->mas_bottom()).offset(ZUVVideoCollectionCell::kDescriptionGap);
        make.height.equalTo(0);
    });

    selectImageView_ = UIImageView::create();
    selectImageView_->setImage(UIImage::imageNamed("unSelect_image"));
    selectImageView_->setHidden(true);
    container_->addSubview(selectImageView_);
    selectImageView_->setFrame(CGRectMake(10, 10, 20, 20));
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
    double top = infoHistory_ ? infoHistory_->heightRealForImage : ZUVVideoCollectionCell::columnWidth();
    double width = bounds().size.width;
    double rowHeight = ZUVVideoCollectionCell::kNicknameRowHeight;
    double countWidth = labelNumberPlay_->sizeThatFits(CGSizeMake(1000, rowHeight)).width;
    labelNumberPlay_->setFrame(CGRectMake(width - 5 - countWidth, top, countWidth, rowHeight));
    double iconX = labelNumberPlay_->frame().origin.x - 3 - 7;
    imageViewPlay_->setFrame(CGRectMake(iconX, top, 7, rowHeight));
    double nicknameX = 40;
    labelTitle_->setFrame(CGRectMake(nicknameX, top, iconX - 3 - nicknameX, rowHeight));
}

// --- Showing an entry

void ZUVPlayHistoryCollectionCell::setInfoHistory(const NSObjectPtr& object) {
    auto entry = std::dynamic_pointer_cast<ZUVLiveHistory>(object);
    if (!entry) return;
    infoHistory_ = entry;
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
    imageViewIcon_->setUserInteractionEnabled(true);
    labelTitle_->setUserInteractionEnabled(true);
    UIImageView_RetryLoad::loadImageWithURL_RetryShownAt(
        imageView_, NSURL_Encode::URLWithEncodeString(video->imgUrl),
        CGSizeMake(ZUVVideoCollectionCell::columnWidth(), infoHistory_->heightRealForImage),
        UIImage::imageNamed("placeholder_viedo"));
    // Avatars change under the same address: the loader asks the server again.
    UIImageView_RetryLoad::loadImageWithURL_Retry(imageViewIcon_, NSURL_Encode::URLWithEncodeString(video->userHead),
                                                  UIImage::imageNamed("placeholder_person"),
                                                  ImageLoaderOptionRefreshCached);
    imageViewVip_->setHidden(!video->vipFlag);
    // Shown for a video still to be paid and for one already bought.
    imageViewPivraBi_->setHidden(video->price == 0);
    imageViewPlay_->setImage(UIImage::imageNamed("icon_playnumber"));
    labelNumberPlay_->setText(ZUVCommonDefine::stringForPlayCountSimple(video->playCount));
    labelTitle_->setText(video->userNick);
    setCellLabelDesc();
}

void ZUVPlayHistoryCollectionCell::configShowLiveInfo() {
    const auto& entry = infoHistory_;
    imageViewIcon_->setUserInteractionEnabled(false);
    labelTitle_->setUserInteractionEnabled(false);
    UIImageView_RetryLoad::loadImageWithURL_RetryShownAt(
        imageView_, NSURL_Encode::URLWithEncodeString(NSNull_m::replaceNull(entry->imageCover(), "")),
        CGSizeMake(ZUVVideoCollectionCell::columnWidth(), entry->heightRealForImage),
        UIImage::imageNamed("placeholder_viedo"));
    UIImageView_RetryLoad::loadImageWithURL_Retry(
        imageViewIcon_, NSURL_Encode::URLWithEncodeString(NSNull_m::replaceNull(entry->avatar(), "")),
        UIImage::imageNamed("placeholder_person"));
    imageViewVip_->setHidden(true);
    imageViewPivraBi_->setHidden(true);
    imageViewPlay_->setImage(UIImage::imageNamed("live_userIcon"));
    labelNumberPlay_->setText(ZUVCommonDefine::stringForPlayCountSimple(static_cast<int64_t>(entry->online)));
    labelTitle_->setText(NSNull_m::replaceNull(entry->nickname(), ""));
    setCellLabelDesc();
    const bool onAir = entry->infoLive && entry->infoLive->status == ZUVLiveStatusOnAir;
    labelLive_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(onAir ? kLiveColour : kReplayColour));
    labelLive_->setText(onAir ? kLiveText : kReplayText);
}

void ZUVPlayHistoryCollectionCell::setCellLabelDesc() {
    const auto& entry = infoHistory_;
    const double cover = entry->heightRealForImage;
    imageView_->mas_updateConstraints([&](ConstraintMaker& make) { make.height.equalTo(cover); });
    labelDesc_->setAttributedText(
        ZUVVideoCollectionCell::twoLineDescriptionText(NSNull_m::replaceNull(entry->textShowDesc, "")));
    const double description = entry->heightRealForDesc;
    labelDesc_->mas_updateConstraints([&](ConstraintMaker& make) { make.height.equalTo(description); });
}

// --- Edit mode and the live bar

void ZUVPlayHistoryCollectionCell::updateLiveTopStatusWithEdit(bool edit) {
    const bool live = !edit && infoHistory_ && infoHistory_->type == ZUVLiveHistoryTypeLive;
    selectImageView_->setHidden(!edit);
    for (const UIViewPtr& view : std::initializer_list<UIViewPtr>{buttonFollow_, labelLive_, bgViewLiveFollow_})
        view->setHidden(!live);
    if (live) {
        setLiveFollow(infoHistory_->infoLive && infoHistory_->infoLive->isfocus);
    } else {
        imageViewLiveFollow_->setHidden(true);
        labelLiveFollow_->setHidden(true);
        labelLiveHasFollow_->setHidden(true);
    }
}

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
    ZUVBaseCollectionCell::setSelected(selected);
    updateCheckImage();
}

void ZUVPlayHistoryCollectionCell::updateCheckImage() {
    selectImageView_->setImage(UIImage::imageNamed(isSelected() ? "select_image" : "unSelect_image"));
}

void ZUVPlayHistoryCollectionCell::personTapped(const NSObjectPtr&) { clickViedoPerson(); }

void ZUVPlayHistoryCollectionCell::clickViedoPerson() {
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
            entry->textShowDesc = ZUVVideoCollectionCell::displayText(text);
        }
    }
    if (entry->heightRealForDesc <= ZUVVideoCollectionCell::kUncachedPartHeight)
        entry->heightRealForDesc = ZUVVideoCollectionCell::twoLineDescriptionHeight(entry->textShowDesc);
    if (entry->heightRealForImage <= ZUVVideoCollectionCell::kUncachedPartHeight) {
        const double column = ZUVVideoCollectionCell::columnWidth();
        entry->heightRealForImage =
            !live && entry->infoVideo ? entry->infoVideo->calculationHeightWithWidth(column) : column;
    }
}

double ZUVPlayHistoryCollectionCell::heightCellForItem(const std::shared_ptr<ZUVLiveHistory>& entry) {
    if (!entry) return 0;
    configItem(entry);
    if (entry->heightRealForCell > ZUVVideoCollectionCell::kUncachedCellHeight) return entry->heightRealForCell;
    entry->heightRealForCell = ZUVVideoCollectionCell::cardHeight(entry->heightRealForImage, entry->heightRealForDesc);
    return entry->heightRealForCell;
}
