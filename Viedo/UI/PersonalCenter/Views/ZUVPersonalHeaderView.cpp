/*
 * Draws the top of a profile page: a stretching background image, a frosted panel with the avatar
 * on its upper edge, and centred texts below. Construction builds the background, then the
 * information views, then places them by hand in layoutInformation, which runs again after each
 * change of badge or gender image. The signature follows another path: heightForHeader reads it
 * from the stored person, measures it, places it and returns the total height the header needs.
 * That method does not resize the view, so the caller has to apply the result. Scrolling reaches
 * only the background.
 */
#include "UI/PersonalCenter/Views/ZUVPersonalHeaderView.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Model/ZUVBaseModel.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "NSAttributedString.h"
#include "NSParagraphStyle.h"
#include "NSString+Trimming.h"
#include "TextAttributes.h"
#include "UIBlurEffect.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"
#include "UIViewController.h"
#include "UIVisualEffectView.h"
#include "UTF16.h"

namespace {

constexpr double kPlaceholdLayerTop = 160;  // the shade covers the header below this
constexpr double kPanelCornerRadius = 10;
constexpr double kVipMarkSize = 18;
constexpr double kNickTopGap = 10;
constexpr double kBadgeGap = 3;
constexpr double kVipBadgeHeight = 40;
constexpr double kGenderSize = 15;
constexpr double kDetailGap = 8;
constexpr double kFansGap = 10;
constexpr double kSignGap = 15;
constexpr double kSignSideInset = 15;
// Goes into the header's height on top of the signature's own; it plays no part in placing the
// label.
constexpr double kSignAreaExtra = 25;

double headerScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

// The signature as shown: null-like values read as "", trimmed, and cut
// at the limit on a character boundary.
std::string headerShownSignature(const std::shared_ptr<ZUVPersonInfo>& person) {
    if (!person) return {};
    std::string sign = person->sign == "<null>" ? std::string() : person->sign;
    // Compares bytes first, which is cheap and enough: UTF-8 never takes fewer bytes than UTF-16
    // takes units, so a text within the limit in bytes is within it in units.
    if (sign.size() > ZUVPersonalHeaderView::kSignatureLimit) {
        // Many bytes need not mean many units: 100 Chinese characters are 300 bytes but 100 units.
        // The smaller number keeps the range inside the text.
        std::size_t units = std::min(UTF16::length(sign), ZUVPersonalHeaderView::kSignatureLimit);
        sign = UTF16::substring(sign, NSMakeRange(0, units));
    }
    // Trimming comes after the cut, so leading blanks count towards the limit, and a signature of
    // blanks only ends up empty.
    return NSString_Trimming::stringByTrimmingWhitespaceAndNewlines(sign);
}

// Only the folded text gets the truncating style, which ends its single line in an ellipsis; the
// open text keeps the default wrapping.
NSAttributedStringPtr headerSignatureText(const std::string& text, bool open) {
    auto style = NSParagraphStyle::create();
    style->lineSpacing = 1;
    style->alignment = NSTextAlignmentCenter;
    if (!open) style->lineBreakMode = NSLineBreakByTruncatingTail;
    return NSAttributedString::create(text, {{NSFontAttributeName, Value(MakeSystemFont(ZUVPersonalHeaderView::kSignFontSize))},
                                             {NSParagraphStyleAttributeName, Value(style)}});
}

}  // namespace

std::shared_ptr<ZUVPersonalHeaderView> ZUVPersonalHeaderView::create(CGSize size, const UIImagePtr& image,
                                                                     double heightMore, bool isOther) {
    return createObject<ZUVPersonalHeaderView>(
        [&](ZUVPersonalHeaderView& view) { return view.initWithCGSize(size, image, heightMore, isOther); });
}

bool ZUVPersonalHeaderView::initWithCGSize(CGSize size, const UIImagePtr& image, double heightMore, bool isOther) {
    if (!UIView::initWithFrame(CGRectMake(0, 0, size.width, size.height))) return false;
    // The height without a signature. heightForHeader adds to this value each time and not to its
    // last result, so repeated calls do not pile up.
    originHeight_ = size.height;
    heightAllheader_ = size.height;
    moreHeight_ = heightMore;
    isOtherUser_ = isOther;
    // The background goes in first so that it lies under the panel and texts. Layout comes last
    // because it touches the views of both builders.
    buildBackground(image);
    buildInformation();
    layoutInformation();
    return true;
}

// The key must stay equal to the name given to the tap recognizer in buildInformation, or the tap
// finds no method here.
bool ZUVPersonalHeaderView::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVPersonalHeaderView> actions{{"tapVipBadge", &ZUVPersonalHeaderView::tapVipBadge}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

void ZUVPersonalHeaderView::buildBackground(const UIImagePtr& image) {
    const double width = frame().size.width;
    backScrollView_ = UIScrollView::create(CGRectMake(0, 0, width, kBandHeight));
    backScrollView_->setPagingEnabled(true);
    // Only one scroll view on screen may claim the status-bar tap; giving it up here leaves the
    // tap to the page's own list.
    backScrollView_->scrollsToTop = false;
    backImageView_ = UIImageView::create(CGRectMake(0, 0, width, moreHeight_ + kBandHeight));
    backImageView_->setContentMode(UIViewContentModeScaleAspectFill);
    backImageView_->setClipsToBounds(true);
    backImageView_->setUserInteractionEnabled(true);
    backImageView_->setImage(image);
    backScrollView_->addSubview(backImageView_);
    addSubview(backScrollView_);
    // Uses only the scroll view and the image view, so it can run before the remaining views
    // exist.
    headerViewForScrollViewOffset(CGPointMake(0, 0));

    layerImageView_ = UIImageView::create();
    layerImageView_->setImage(UIImage::imageNamed("placehold_layer"));
    layerImageView_->setContentMode(UIViewContentModeScaleAspectFill);
    layerImageView_->setClipsToBounds(true);
    addSubview(layerImageView_);
}

void ZUVPersonalHeaderView::buildInformation() {
    panel_ = UIView::create();
    panel_->layer()->setCornerRadius(kPanelCornerRadius);
    // Clips the frosted view to the rounded corners. The avatar is added to the header and not to
    // the panel, as this clipping would cut off its upper half.
    panel_->setClipsToBounds(true);
    frosted_ = UIVisualEffectView::create(UIBlurEffect::effectWithStyle(UIBlurEffectStyleExtraLight));
    frosted_->setClipsToBounds(true);
    panel_->addSubview(frosted_);
    addSubview(panel_);

    userIcon_ = UIImageView::create(CGRectMake(0, 0, kAvatarSize, kAvatarSize));
    userIcon_->setContentMode(UIViewContentModeScaleAspectFill);
    userIcon_->layer()->setCornerRadius(kAvatarSize / 2);
    userIcon_->setClipsToBounds(true);
    userIcon_->setUserInteractionEnabled(true);
    userIcon_->setImage(UIImage::imageNamed("placeholder_person"));
    addSubview(userIcon_);

    imageViewVip_ = UIImageView::create(CGRectMake(0, 0, kVipMarkSize, kVipMarkSize));
    imageViewVip_->setImage(UIImage::imageNamed("user_vip"));
    imageViewVip_->setHidden(true);
    addSubview(imageViewVip_);

    nickName_ = UILabel::create();
    nickName_->setText(kDefaultNick);
    nickName_->setTextAlignment(NSTextAlignmentCenter);
    nickName_->setFont(MakeSystemFont(17));
    nickName_->setTextColor(UIColor_Extend::colorWithRGBHex(0x000000));
    addSubview(nickName_);

    imageViewUserVIP_ = UIImageView::create();
    imageViewUserVIP_->setContentMode(UIViewContentModeScaleAspectFit);
    imageViewUserVIP_->setUserInteractionEnabled(true);
    // The recognizer needs a shared pointer to this view, so the view must already be owned by one
    // while it is being initialised.
    imageViewUserVIP_->addGestureRecognizer(UITapGestureRecognizer::create(shared_from_this(), "tapVipBadge"));
    addSubview(imageViewUserVIP_);

    genderView_ = UIImageView::create();
    addSubview(genderView_);

    // Exists only on another user's page. layoutInformation tests the pointer, not the flag, to
    // decide whether the row takes up space.
    if (isOtherUser_) {
        fansFollowLabel_ = UILabel::create();
        fansFollowLabel_->setFont(MakeSystemFont(13));
        fansFollowLabel_->setTextAlignment(NSTextAlignmentCenter);
        addSubview(fansFollowLabel_);
    }

    detailLabel_ = UILabel::create();
    detailLabel_->setText(kDefaultDetail);
    detailLabel_->setTextAlignment(NSTextAlignmentCenter);
    detailLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(0x999999));
    detailLabel_->setFont(MakeSystemFont(11));
    addSubview(detailLabel_);

    labelSign_ = UILabel::create();
    labelSign_->setFont(MakeSystemFont(kSignFontSize));
    labelSign_->setTextColor(UIColor_Extend::colorWithRGBHex(0x8B8B8B));
    labelSign_->setNumberOfLines(0);
    labelSign_->setLineBreakMode(NSLineBreakByTruncatingTail);
    addSubview(labelSign_);
}

// Null clears the person; an object of another type is ignored and the former person stays. The
// badge is refreshed here, while the signature is read again only at the next heightForHeader
// call.
void ZUVPersonalHeaderView::setInfoShow(const NSObjectPtr& info) {
    auto person = std::dynamic_pointer_cast<ZUVPersonInfo>(info);
    if (info && !person) return;
    infoShow_ = person;
    setImageUserVip(person ? person->imageUserVip() : nullptr);
}

void ZUVPersonalHeaderView::setImageUserVip(const UIImagePtr& image) {
    imageUserVip_ = image;
    imageViewUserVIP_->setImage(image);
    // The badge's width and the name's shift both depend on whether there is an image, so the row
    // is placed anew.
    layoutInformation();
}

void ZUVPersonalHeaderView::setGenderImage(const UIImagePtr& image) {
    genderImage_ = image;
    genderView_->setImage(image);
    layoutInformation();
}

// How far the name moves left so that name, badge and gender icon look centred as a group. With
// the gender icon alone, two gaps of 3 and the icon's 15 add 21 points to the right, and half of
// that is 10.5, the 1.5 + 9 returned here. A badge alone gives 21, both give 30, neither gives 0.
double ZUVPersonalHeaderView::nameShift() const {
    if (!imageUserVip_ && !genderImage_) return 0;
    return (imageUserVip_ ? 21 : 1.5) + (genderImage_ ? 9 : 0);
}

// Call it again after the person or openSign_ changes. With a starting height of 300 and an open
// signature measured at 52.3, the label gets 53 and the result is 300 + 25 + 53 = 378.
double ZUVPersonalHeaderView::heightForHeader() {
    std::string sign = headerShownSignature(infoShow_);
    if (sign.empty()) {
        heightAllheader_ = originHeight_;
        return heightAllheader_;
    }
    const double width = headerScreenWidth() - 2 * kSignSideInset;
    auto text = headerSignatureText(sign, openSign_);
    double fullHeight = text->boundingRectWithSize(CGSizeMake(width, 1e7), NSStringDrawingUsesLineFragmentOrigin)
                            .size.height;
    // The label takes touches only when the text is taller than the folded height, that is, when
    // there is more to unfold.
    labelSign_->setUserInteractionEnabled(fullHeight > kFoldedSignHeight);
    labelSign_->setAttributedText(text);
    labelSign_->setNumberOfLines(openSign_ ? 0 : 1);
    // Rounded up so that a fraction of a point does not cut the last line. It must be set before
    // layoutInformation, which uses it as the label's height.
    signHeight_ = std::ceil(openSign_ ? fullHeight : kFoldedSignHeight);
    layoutInformation();
    heightAllheader_ = originHeight_ + kSignAreaExtra + signHeight_;
    return heightAllheader_;
}

void ZUVPersonalHeaderView::headerViewForScrollViewOffset(CGPoint offset) {
    CGRect band = backScrollView_->frame();
    // Pulling down gives a negative offset. At -30 the band moves up to y = -30 and grows by 30,
    // so its lower edge stays put while the image fills the gap above.
    if (offset.y <= 0) {
        double pull = std::fabs(offset.y);
        backScrollView_->setFrame(CGRectMake(0, -pull, frame().size.width, kBandHeight + pull));
        // The stretched band reaches above the header's own bounds and would be cut off there if
        // the header clipped.
        setClipsToBounds(false);
    }
    CGRect image = backImageView_->frame();
    // The image is never lower than the band plus the extra height given at creation.
    image.size.height = std::max(moreHeight_ + kBandHeight, band.size.height);
    backImageView_->setFrame(image);
    backImageView_->layoutIfNeeded();
}

void ZUVPersonalHeaderView::layoutSubviews() {
    UIView::layoutSubviews();
    layoutInformation();
}

void ZUVPersonalHeaderView::layoutInformation() {
    // UIKit may ask for layout before the views are built. The panel is the first view made in
    // buildInformation, so layout must not run between that point and the end of that method.
    if (!panel_) return;
    const CGSize size = frame().size;
    const double centre = size.width / 2;
    // Clamped so that a header shorter than the start of the shade gives a height of 0 and not a
    // negative one; the panel is treated likewise.
    layerImageView_->setFrame(CGRectMake(0, kPlaceholdLayerTop, size.width, std::max(0.0, size.height - kPlaceholdLayerTop)));
    panel_->setFrame(CGRectMake(0, kPanelTop, size.width, std::max(0.0, size.height - kPanelTop)));
    frosted_->setFrame(panel_->bounds());

    // The avatar's middle sits on the panel's upper edge, half above and half below. It is centred
    // on the screen and the texts on the header, so they line up when the header is as wide as the
    // screen.
    userIcon_->setFrame(CGRectMake(headerScreenWidth() / 2 - kAvatarSize / 2, kPanelTop - kAvatarSize / 2, kAvatarSize,
                                   kAvatarSize));
    CGRect avatar = userIcon_->frame();
    imageViewVip_->setFrame(CGRectMake(CGRectGetMaxX(avatar) - kVipMarkSize, CGRectGetMaxY(avatar) - kVipMarkSize,
                                       kVipMarkSize, kVipMarkSize));

    CGSize nick = nickName_->sizeThatFits(CGSizeMake(size.width, 1e7));
    double nickCentre = centre - nameShift();
    nickName_->setFrame(CGRectMake(nickCentre - nick.width / 2, CGRectGetMaxY(avatar) + kNickTopGap, nick.width,
                                   nick.height));
    CGRect name = nickName_->frame();
    double nameMiddle = CGRectGetMidY(name);
    // Without an image the badge shrinks to no width but keeps its place, so the gender icon can
    // still be placed from its right edge.
    double badgeWidth = imageUserVip_ ? kVipBadgeWidth : 0;
    imageViewUserVIP_->setFrame(
        CGRectMake(CGRectGetMaxX(name) + kBadgeGap, nameMiddle - kVipBadgeHeight / 2, badgeWidth, kVipBadgeHeight));
    genderView_->setFrame(CGRectMake(CGRectGetMaxX(imageViewUserVIP_->frame()) + kBadgeGap,
                                     nameMiddle - kGenderSize / 2, kGenderSize, kGenderSize));

    // Carries the lower edge of the last row placed, so the detail line follows the fans row where
    // there is one and the name otherwise.
    double lineBottom = CGRectGetMaxY(name);
    if (fansFollowLabel_) {
        CGSize fans = fansFollowLabel_->sizeThatFits(CGSizeMake(size.width, 1e7));
        fansFollowLabel_->setFrame(CGRectMake(centre - fans.width / 2, lineBottom + kFansGap, fans.width, fans.height));
        lineBottom = CGRectGetMaxY(fansFollowLabel_->frame());
    }
    CGSize detail = detailLabel_->sizeThatFits(CGSizeMake(size.width, 1e7));
    detailLabel_->setFrame(CGRectMake(centre - detail.width / 2, lineBottom + kDetailGap, detail.width, detail.height));

    // The same width heightForHeader measures with, 345 on a screen of 375; if they differed, the
    // text would wrap differently from its measured height.
    const double signWidth = headerScreenWidth() - 2 * kSignSideInset;
    labelSign_->setFrame(CGRectMake(centre - signWidth / 2, CGRectGetMaxY(detailLabel_->frame()) + kSignGap, signWidth,
                                    signHeight_));
}

void ZUVPersonalHeaderView::tapVipBadge() {
    ZUVStatisticData::defaltStat()->trackEvent(kVipBadgeEvent, std::nullopt, kVipBadgePosition, std::nullopt, nullptr);
    std::shared_ptr<UIViewController> owner;
    // Climbs the responder chain from this view and stops at the nearest view controller, so the
    // header needs no pointer to its page. If there is none, a null navigation controller is
    // passed on.
    for (auto responder = nextResponder(); responder && !owner; responder = responder->nextResponder())
        owner = std::dynamic_pointer_cast<UIViewController>(responder);
    ZUVBaseModel::gotoImageUserVipLevel(infoShow_, owner ? owner->navigationController() : nullptr);
}
