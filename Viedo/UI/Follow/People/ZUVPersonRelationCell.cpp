/*
 * Builds a person row once and refills it for each record. initWithStyle creates the views and
 * then calls setOtherInfo with null, so a new row starts in the same empty state that a null
 * record gives later. Each setOtherInfo rewrites every varying part and ends in the subclass's
 * showRelation, which picks one of the two button looks defined here. A tap goes the other way,
 * from clickRelationButton to the subclass's reportButtonTap with the record on show.
 */
#include "UI/Follow/People/ZUVPersonRelationCell.h"

#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "NSString+Trimming.h"
#include "UIScreen.h"
#include "UTF8Cut.h"

namespace {

constexpr double kIconLeft = 10;
constexpr double kIconSide = 45;
constexpr double kVipSide = 14;
// 10 + 45 + 10 = 65: the text starts 10 points after the avatar, and the separator starts at the
// same x.
constexpr double kTextLeft = kIconLeft + kIconSide + 10;
constexpr double kButtonWidth = 60;
constexpr double kButtonHeight = 26;
constexpr double kButtonRight = 10;
constexpr uint32_t kFollowedColour = 0x999999;
constexpr uint32_t kDescriptionColour = 0x999999;
constexpr uint32_t kSeparatorColour = 0xEEEEEE;
// The loader's "refresh cached" option, as the app's person rows ask.
constexpr uint64_t kAvatarLoadOptions = 16;

// What is left between the text's start and the button, less a gap of 10: a 375-point screen gives
// 375 - 65 - 60 - 10 - 10 = 230. It follows the screen's width at the time the row is built, not
// the cell's.
double textWidth() {
    return UIScreen::mainScreen()->bounds().size.width - kTextLeft - kButtonWidth - kButtonRight - 10;
}

}  // namespace

bool ZUVPersonRelationCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    buildViews();
    // Must follow buildViews, as it writes to the image views, labels and button without checking
    // them.
    setOtherInfo(nullptr);
    return true;
}

bool ZUVPersonRelationCell::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVPersonRelationCell> actions{
        {"clickRelationButton", &ZUVPersonRelationCell::clickRelationButton}};
    return actions.find(this, name, handler) || ZUVBaseCell::lookupAction(name, handler);
}

void ZUVPersonRelationCell::buildViews() {
    auto content = contentView();
    // Centres the avatar in the row: (65 - 45) / 2 = 10.
    const double iconTop = (kRowHeight - kIconSide) / 2;
    userIcon_ = UIImageView::create(CGRectMake(kIconLeft, iconTop, kIconSide, kIconSide));
    // Half the side, 22.5, makes the square a circle, and the clipping below is what cuts the
    // picture to it.
    userIcon_->layer()->setCornerRadius(kIconSide / 2);
    userIcon_->setClipsToBounds(true);
    content->addSubview(userIcon_);

    // Sits in the avatar's bottom right corner: both x and y are 10 + 45 - 14 = 41, so badge and
    // avatar end together at 55. It is a sibling added after the avatar, since as a child it would
    // be clipped by the circle.
    imageViewVip_ = UIImageView::create(
        CGRectMake(kIconLeft + kIconSide - kVipSide, iconTop + kIconSide - kVipSide, kVipSide, kVipSide));
    imageViewVip_->setImage(UIImage::imageNamed("user_vip"));
    content->addSubview(imageViewVip_);

    nickName_ = UILabel::create(CGRectMake(kTextLeft, 13, textWidth(), 20));
    nickName_->setTextColor(UIColor::blackColor());
    nickName_->setFont(MakeSystemFont(15));
    content->addSubview(nickName_);

    descLabel_ = UILabel::create(CGRectMake(kTextLeft, 36, textWidth(), 16));
    descLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(kDescriptionColour));
    descLabel_->setFont(MakeSystemFont(12));
    descLabel_->setLineBreakMode(NSLineBreakByTruncatingTail);
    content->addSubview(descLabel_);

    relationButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    relationButton_->titleLabel()->setFont(MakeSystemFont(12));
    relationButton_->setTitle(std::string(kFollowTitle), UIControlStateNormal);
    // Title colours are set once per state, so the looks switch them through setSelected alone.
    // The border belongs to the layer, which knows no states, and each look has to colour it by
    // hand.
    relationButton_->setTitleColor(UIColor_Extend::colorWithRGBHex(kFollowColour), UIControlStateNormal);
    relationButton_->setTitleColor(UIColor_Extend::colorWithRGBHex(kFollowedColour), UIControlStateSelected);
    relationButton_->setImageEdgeInsets(UIEdgeInsetsMake(0, 0, 0, 4));
    relationButton_->layer()->setBorderWidth(1);
    relationButton_->layer()->setCornerRadius(kButtonHeight / 2);
    // The name must match the entry in lookupAction's table.
    relationButton_->addTarget(shared_from_this(), "clickRelationButton", UIControlEventTouchUpInside);
    content->addSubview(relationButton_);
    relationButton_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(content).offset(-kButtonRight);
        make.centerY.equalTo(content);
        make.size.equalTo(CGSizeMake(kButtonWidth, kButtonHeight));
    });

    auto separator = UIView::create();
    separator->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kSeparatorColour));
    content->addSubview(separator);
    separator->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(kTextLeft);
        make.right.equalTo(content);
        make.bottom.equalTo(content);
        make.height.equalTo(0.5);
    });
}

void ZUVPersonRelationCell::setOtherInfo(std::shared_ptr<ZUVPersonInfo> info) {
    otherInfo_ = std::move(info);
    const auto& person = otherInfo_;
    // Called for a null record too, with no URL, so that a reused row drops the last person's
    // avatar for the placeholder.
    UIImageView_RetryLoad::loadImageWithURL_Retry(
        userIcon_, person ? NSURL_Encode::URLWithEncodeString(person->head) : std::nullopt,
        UIImage::imageNamed("placeholder_person"), kAvatarLoadOptions);
    imageViewVip_->setHidden(!(person && person->vipFlag));
    nickName_->setText(person ? NSNull_m::replaceNull(person->nick, "") : "");
    descLabel_->setText(person ? descriptionLine(NSNull_m::replaceNull(person->des, "")) : "");
    // An empty row is drawn as relation 0, so its button has the follow look, but
    // clickRelationButton ignores taps on it.
    showRelation(person ? person->userRelation : 0);
}

std::string ZUVPersonRelationCell::descriptionLine(const std::string& text) {
    // Looks at no more than 516 bytes, so a very long text costs little. Trimming comes before the
    // search for a line end, because a leading newline would otherwise make the first line empty:
    // "\n Hi\r\nthere" is trimmed to "Hi\r\nthere" and then cut to "Hi".
    std::string line = NSString_Trimming::stringByTrimmingWhitespaceAndNewlines(
        std::string_view(text).substr(0, kMostDescriptionBytes + 4));
    if (const auto end = line.find_first_of("\r\n"); end != std::string::npos) line.resize(end);
    // The limit is in bytes, and a UTF-8 character can take up to four, so the cut must fall
    // between characters.
    return std::string(wholeCharactersWithin(line, kMostDescriptionBytes));
}

void ZUVPersonRelationCell::clickRelationButton() {
    if (otherInfo_) reportButtonTap(otherInfo_);
}

void ZUVPersonRelationCell::showFollowLook() {
    relationButton_->setSelected(false);
    relationButton_->setTitle(std::string(kFollowTitle), UIControlStateNormal);
    // Set again each time because the followed look removes it.
    relationButton_->setImage(UIImage::imageNamed("playcon_followadd"), UIControlStateNormal);
    relationButton_->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(kFollowColour));
}

void ZUVPersonRelationCell::showFollowedLook(const std::string& selectedTitle) {
    relationButton_->setSelected(true);
    relationButton_->setTitle(selectedTitle, UIControlStateSelected);
    // A button with no image for the selected state shows the normal one, so the plus has to be
    // cleared there to vanish from the selected look.
    relationButton_->setImage(nullptr, UIControlStateNormal);
    relationButton_->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(kFollowedColour));
}
