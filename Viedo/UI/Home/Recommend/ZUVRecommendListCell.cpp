/*
 * Builds the half-width card once, then fills it with a video or a promoted item. setItem and
 * setAdInfo change the content and setIsShowAdInfo changes the layout; none of them calls another,
 * so a promoted card needs both setAdInfo and setIsShowAdInfo(true), and a card going back to a
 * video needs setItem and setIsShowAdInfo(false). Taps on the avatar and the name arrive by action
 * name through lookupAction and end in clickViedoPerson, which hands the stored video to the
 * block.
 */
#include "UI/Home/Recommend/ZUVRecommendListCell.h"

#include "Common/Cells/ZUVGridCardViews.h"
#include "Common/Cells/ZUVVideoCollectionCell.h"
#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"

namespace {
constexpr double kCardMargins = 18;  // two cards and three 6-point gaps
constexpr double kBelowCover = 67;
// Shared by the labels and by the text measuring in setItem; with different sizes the play count
// would no longer fit its width.
constexpr double kNameFontSize = 11;
}  // namespace

std::shared_ptr<ZUVRecommendListCell> ZUVRecommendListCell::create(CGRect frame) {
    return createObject<ZUVRecommendListCell>([&](ZUVRecommendListCell& cell) { return cell.initWithFrame(frame); });
}

bool ZUVRecommendListCell::initWithFrame(CGRect frame) {
    if (!ZUVBaseCollectionCell::initWithFrame(frame)) return false;
    buildViews();
    return true;
}

bool ZUVRecommendListCell::lookupAction(const std::string& name, ActionHandler* handler) {
    // The key must match the name given to the tap recognizers in buildViews and buildNameRow.
    // Names not in the table go on to the base class.
    static const ActionTable<ZUVRecommendListCell> actions{{"clickViedoPerson", &ZUVRecommendListCell::personTapped}};
    return actions.find(this, name, handler) || ZUVBaseCollectionCell::lookupAction(name, handler);
}

double ZUVRecommendListCell::widthForCell() {
    // On a 375-point screen this is (375 - 18) * 0.5 = 178.5, which makes the card 245.5 high.
    return (UIScreen::mainScreen()->bounds().size.width - kCardMargins) * 0.5;
}

double ZUVRecommendListCell::heightForCell() { return widthForCell() + kBelowCover; }

// The order matters, because constraints refer to views made earlier: the name row comes before
// the badge that centres on it, and placeTitle runs last since it needs both the play icon and the
// badge.
void ZUVRecommendListCell::buildViews() {
    setBackgroundColor(UIColor::clearColor());
    double width = widthForCell();

    // The shared grid card: cover, shade and avatar; this card is clear
    // and rounds its cover.
    auto parts = ZUVGridCardViews::addTo(contentView(), width);
    card_ = parts.card;
    card_->setBackgroundColor(UIColor::clearColor());
    imageView = parts.picture;
    imageView->layer()->setCornerRadius(2.5);
    imageViewIcon = parts.avatar;
    imageViewIcon->layer()->setBorderWidth(0);
    // Image views ignore touches by default, so without this the recognizer below would not fire.
    imageViewIcon->setUserInteractionEnabled(true);
    imageViewIcon->addGestureRecognizer(UITapGestureRecognizer::create(shared_from_this(), "clickViedoPerson"));

    imageViewPivraBi_ = UIImageView::create();
    imageViewPivraBi_->setImage(UIImage::imageNamed("icon_pivrabi"));
    imageViewPivraBi_->setContentMode(UIViewContentModeScaleAspectFill);
    imageViewPivraBi_->setHidden(true);
    // Placed under the avatar, so the avatar stays on top if the two overlap.
    card_->insertSubviewBelowSubview(imageViewPivraBi_, imageViewIcon);
    imageViewPivraBi_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(card_).offset(2.5);
        make.top.equalTo(card_).offset(2.5);
        make.size.equalTo(CGSizeMake(20, 20));
    });

    // Added after the avatar and pinned to its lower right corner, so it is drawn over it.
    imageViewVip_ = UIImageView::create();
    imageViewVip_->setImage(UIImage::imageNamed("user_vip"));
    imageViewVip_->setHidden(true);
    card_->addSubview(imageViewVip_);
    imageViewVip_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(imageViewIcon->mas_right());
        make.bottom.equalTo(imageViewIcon->mas_bottom());
        make.size.equalTo(CGSizeMake(12, 12));
    });

    buildNameRow();

    labelDesc = UILabel::create();
    labelDesc->setFont(MakeSystemFont(12));
    labelDesc->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    labelDesc->setNumberOfLines(2);
    labelDesc->setLineBreakMode(NSLineBreakByTruncatingTail);
    // Matches the 10-point side offsets below, so the label wraps at the width it really gets:
    // 158.5 for a card of 178.5.
    labelDesc->setPreferredMaxLayoutWidth(width - 20);
    card_->addSubview(labelDesc);
    labelDesc->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(card_).offset(10);
        make.right.equalTo(card_).offset(-10);
        make.top.equalTo(imageViewIcon->mas_bottom()).offset(8);
    });

    imageViewTuiguang = UIImageView::create();
    imageViewTuiguang->setImage(UIImage::imageNamed("tuiguang_cell"));
    imageViewTuiguang->setHidden(true);
    card_->addSubview(imageViewTuiguang);
    imageViewTuiguang->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(card_).offset(-5);
        make.size.equalTo(CGSizeMake(23, 14));
        // The badge centres on the play count even while that label is hidden, since a hidden view
        // keeps its constraints.
        make.centerY.equalTo(labelNumberPlay);
    });
    placeTitle();
}

// The play count label spans the row from the cover's foot to the avatar's foot, and the icon, the
// name and the badge take their vertical centre from it.
void ZUVRecommendListCell::buildNameRow() {
    auto grey = UIColor_Extend::colorWithRGBHex(0x999999);
    labelNumberPlay = UILabel::create();
    labelNumberPlay->setFont(MakeSystemFont(kNameFontSize));
    labelNumberPlay->setTextColor(grey);
    card_->addSubview(labelNumberPlay);
    labelNumberPlay->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(card_).offset(-5);
        make.top.equalTo(imageView->mas_bottom());
        make.bottom.equalTo(imageViewIcon->mas_bottom());
        // Only a starting value: setItem updates this same constraint with the measured width of
        // the count.
        make.width.equalTo(0);
    });

    imageViewPlay = UIImageView::create();
    imageViewPlay->setImage(UIImage::imageNamed("icon_playnumber"));
    card_->addSubview(imageViewPlay);
    imageViewPlay->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(labelNumberPlay->mas_left()).offset(-3);
        make.centerY.equalTo(labelNumberPlay);
        make.size.equalTo(CGSizeMake(7, 8));
    });

    labelTitle = UILabel::create();
    labelTitle->setFont(MakeSystemFont(kNameFontSize));
    labelTitle->setTextColor(grey);
    labelTitle->setUserInteractionEnabled(true);
    labelTitle->addGestureRecognizer(UITapGestureRecognizer::create(shared_from_this(), "clickViedoPerson"));
    // The name gets its constraints later, in placeTitle, because the badge does not exist yet.
    card_->addSubview(labelTitle);
}

void ZUVRecommendListCell::placeTitle() {
    // Both sides are converted to UIViewPtr to give the choice one type; the reference keeps the
    // resulting temporary alive to the end of the method.
    const UIViewPtr& end = isShowAdInfo_ ? UIViewPtr(imageViewTuiguang) : UIViewPtr(imageViewPlay);
    // Remaking removes the earlier constraints first; otherwise the name would stay tied to the
    // play icon and the badge at once after a switch.
    labelTitle->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(imageViewIcon->mas_right()).offset(5);
        make.right.equalTo(end->mas_left()).offset(-10);
        make.centerY.equalTo(labelNumberPlay);
        make.bottom.equalTo(imageViewIcon->mas_bottom());
    });
}

void ZUVRecommendListCell::setItem(const NSObjectPtr& object) {
    auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(object);
    if (!video) return;
    item_ = video;

    // The cover is decoded for the square it fills.
    UIImageView_RetryLoad::loadImageWithURL_RetryShownAt(imageView, NSURL_Encode::URLWithEncodeString(video->imgUrl),
                                                         CGSizeMake(widthForCell(), widthForCell()),
                                                         UIImage::imageNamed("placeholder_viedo"));
    // Avatars change under the same address: the loader asks again when
    // its cache rules say so.
    UIImageView_RetryLoad::loadImageWithURL_Retry(imageViewIcon, NSURL_Encode::URLWithEncodeString(video->userHead),
                                                  UIImage::imageNamed("placeholder_person"),
                                                  ImageLoaderOptionRefreshCached);
    imageViewVip_->setHidden(!video->vipFlag);
    // Shown for a video still to be paid and for one already bought.
    imageViewPivraBi_->setHidden(video->price == 0);

    std::string count = ZUVCommonDefine::stringForPlayCountSimple(video->playCount);
    labelNumberPlay->setText(count);
    // One spare point guards against the text being cut by rounding: a count measured at 23.4 gets
    // 24.4.
    double countWidth = NSString_Extension::sizeWithFont(count, MakeSystemFont(kNameFontSize)).width + 1;
    labelNumberPlay->mas_updateConstraints([&](ConstraintMaker& make) { make.width.equalTo(countWidth); });

    labelTitle->setText(video->userNick);
    // showDescOP is read only here, so set it before calling setItem; a later change does not
    // alter the text shown.
    setDescText(showDescOP ? video->showDescriptionOP() : video->showDescription());
}

void ZUVRecommendListCell::setAdInfo(const NSObjectPtr& object) {
    auto ad = std::dynamic_pointer_cast<ZUVAdInfo>(object);
    if (!ad) return;
    adInfo_ = ad;
    // setIsShowAdInfo does not bring these two badges back; the next setItem sets them again from
    // its video.
    imageViewPivraBi_->setHidden(true);
    imageViewVip_->setHidden(true);
    labelTitle->setText(NSNull_m::replaceNull(ad->nick, ""));
    setDescText(ad->title);

    // Ad addresses are used as the ad partner gives them.
    auto placeholder = ZUVDataManager::sharedDataManager()->imageAdHolder();
    UIImageView_RetryLoad::loadImageWithURL_Retry(imageView, NSURL::URLWithString(ad->showUrl), placeholder);
    UIImageView_RetryLoad::loadImageWithURL_Retry(imageViewIcon, NSURL::URLWithString(ad->logoUrl), placeholder);
}

// The flag has to be stored before placeTitle runs, which reads it to choose where the name ends.
void ZUVRecommendListCell::setIsShowAdInfo(bool isShowAdInfo) {
    isShowAdInfo_ = isShowAdInfo;
    imageViewPlay->setHidden(isShowAdInfo);
    labelNumberPlay->setHidden(isShowAdInfo);
    imageViewTuiguang->setHidden(!isShowAdInfo);
    placeTitle();
}

// Videos and promoted items both pass through here, so their text is cleaned and limited in the
// same way. Null text is replaced before it is decoded.
void ZUVRecommendListCell::setDescText(const std::string& text) {
    std::string shown = ZUVVideoCollectionCell::displayText(NSNull_m::replaceNull(text, ""));
    labelDesc->setAttributedText(ZUVVideoCollectionCell::twoLineDescriptionText(shown));
}

void ZUVRecommendListCell::clickViedoPerson() {
    // Calling an empty std::function throws, hence the test. item_ is null until the first
    // setItem, and on a promoted card it is still the last video, so the block must allow for
    // both.
    if (blockPersonDidClick) blockPersonDidClick(item_);
}

// Action handlers take a sender; this adapter drops it so that clickViedoPerson can also be called
// directly.
void ZUVRecommendListCell::personTapped(const NSObjectPtr&) { clickViedoPerson(); }
