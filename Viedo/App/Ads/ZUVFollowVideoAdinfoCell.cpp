/*
 * Builds the ad row's views once per cell and refills them for each ad the reused cell is given.
 * The views are pinned to one another from top to bottom, so the build steps run in a fixed order
 * and the constraints decide the row's height. Taps come back by action name through lookupAction:
 * one toggles the close button, whose alpha is its whole state, the other stores the close, tells
 * the host and sends the event. A close applies to the record that setAdinfo last accepted.
 */
#include "App/Ads/ZUVFollowVideoAdinfoCell.h"

#include "App/Ads/ZUVDbAdCloseInfo.h"
#include "Common/Cells/ZUVVideoCollectionCell.h"
#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "NSMutableAttributedString.h"
#include "NSParagraphStyle.h"
#include "TextAttributes.h"
#include "UIScreen.h"

namespace {
// Also gives the icon's corner radius (30 / 2 = 15, a circle) and, through the icon, the height of
// the name and the mark.
constexpr double kAdRowLogoSide = 30;
// Used by the constraints and by both text width sums. They must agree, or setAdinfo tests for
// wrapping at another width than the label has. On a 375 point screen the text gets 375 - 2 * 10 =
// 355.
constexpr double kAdRowSideMargin = 10;
// Shared by the label and the measurement in setAdinfo, so that the measured lines match the drawn
// ones.
constexpr double kAdRowTextFontSize = 15;

// The picture's height and the text width come from the screen, not from the content view, so they
// fit a row that spans the screen.
double adRowScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }
}  // namespace

bool ZUVFollowVideoAdinfoCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    setBackgroundColor(UIColor::whiteColor());
    selectionStyle = UITableViewCellSelectionStyleNone;
    // The order matters: the mark is pinned to the icon and the name, the picture to the icon, and
    // a view must exist before a constraint can refer to it.
    buildHeader();
    buildPromotedMark();
    buildBody();
    return true;
}

// The names must match the strings given to addTarget in the build methods. A name not found here
// goes on to the base class.
bool ZUVFollowVideoAdinfoCell::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVFollowVideoAdinfoCell> actions{
        {"clickTuiGuang", &ZUVFollowVideoAdinfoCell::clickTuiGuang},
        {"closeAdShow", &ZUVFollowVideoAdinfoCell::closeAdShow}};
    return actions.find(this, name, handler) || ZUVBaseCell::lookupAction(name, handler);
}

void ZUVFollowVideoAdinfoCell::buildHeader() {
    auto content = contentView();
    imageViewIcon_ = UIImageView::create();
    imageViewIcon_->layer()->setCornerRadius(kAdRowLogoSide / 2);
    imageViewIcon_->setClipsToBounds(true);
    content->addSubview(imageViewIcon_);
    imageViewIcon_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(kAdRowSideMargin);
        make.top.equalTo(content).offset(15);
        make.size.equalTo(CGSizeMake(kAdRowLogoSide, kAdRowLogoSide));
    });

    labelName_ = UILabel::create();
    labelName_->setFont(MakeSystemFont(14));
    labelName_->setTextColor(UIColor_Extend::colorWithRGBHex(0x451512));
    // The name keeps its own width; the mark takes the rest of the row.
    labelName_->setContentHuggingPriority(UILayoutPriorityRequired, UILayoutConstraintAxisHorizontal);
    content->addSubview(labelName_);
    labelName_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(imageViewIcon_->mas_right()).offset(8);
        (make.height | make.centerY).equalTo(imageViewIcon_);
    });
}

void ZUVFollowVideoAdinfoCell::buildPromotedMark() {
    auto content = contentView();
    buttonTuiGuang_ = UIButton::create();
    buttonTuiGuang_->setBackgroundColor(UIColor::clearColor());
    // shared_from_this needs a cell already owned by a shared_ptr, so this cannot move into a
    // constructor.
    buttonTuiGuang_->addTarget(shared_from_this(), "clickTuiGuang", UIControlEventTouchUpInside);
    content->addSubview(buttonTuiGuang_);
    buttonTuiGuang_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(labelName_->mas_right());
        make.right.equalTo(content).offset(-kAdRowSideMargin);
        (make.height | make.centerY).equalTo(imageViewIcon_);
    });

    auto pill = UIView::create();
    pill->setBackgroundColor(UIColor::clearColor());
    pill->layer()->setBorderWidth(1);
    pill->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(0xCCCCCC));
    // Half the pill's height of 25, which makes its ends round. The button is 30 high like the
    // icon, so it takes touches slightly beyond the outline.
    pill->layer()->setCornerRadius(12.5);
    // Lets a touch on the outline reach the button that holds it.
    pill->setUserInteractionEnabled(false);
    buttonTuiGuang_->addSubview(pill);
    pill->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.centerY).equalTo(buttonTuiGuang_);
        make.height.equalTo(25);
    });

    auto arrow = UIImageView::create();
    arrow->setImage(UIImage::imageNamed("follow_tuiguang_direction"));
    buttonTuiGuang_->addSubview(arrow);
    arrow->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(buttonTuiGuang_).offset(-6.5);
        make.centerY.equalTo(buttonTuiGuang_);
        make.size.equalTo(CGSizeMake(12, 12));
    });

    auto mark = UILabel::create();
    mark->setText("推广");
    mark->setFont(MakeSystemFont(11));
    mark->setTextColor(UIColor_Extend::colorWithRGBHex(0x666666));
    buttonTuiGuang_->addSubview(mark);
    mark->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(buttonTuiGuang_).offset(10);
        make.right.equalTo(arrow->mas_left());
        make.centerY.equalTo(buttonTuiGuang_);
    });
}

void ZUVFollowVideoAdinfoCell::buildBody() {
    auto content = contentView();
    double width = adRowScreenWidth();
    imageViewAd_ = UIImageView::create();
    imageViewAd_->setContentMode(UIViewContentModeScaleAspectFit);
    content->addSubview(imageViewAd_);
    imageViewAd_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(content);
        make.top.equalTo(imageViewIcon_->mas_bottom()).offset(15);
        // As high as the screen is wide, whatever the image's own size, so the row's height does
        // not change when the image arrives.
        make.height.equalTo(width);
    });

    // Above the picture, hidden until the mark is tapped.
    buttonCancleAdShow_ = UIButton::create();
    buttonCancleAdShow_->setTitle("我不感兴趣", UIControlStateNormal);
    buttonCancleAdShow_->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    buttonCancleAdShow_->titleLabel()->setFont(MakeSystemFont(16));
    buttonCancleAdShow_->setBackgroundColor(UIColor::whiteColor());
    buttonCancleAdShow_->layer()->setBorderWidth(0.5);
    buttonCancleAdShow_->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(0xCCCCCC));
    buttonCancleAdShow_->layer()->setCornerRadius(2.5);
    // Alpha 0 is the hidden state that clickTuiGuang tests for. UIKit also sends no touches to a
    // view this transparent.
    buttonCancleAdShow_->setAlpha(0);
    buttonCancleAdShow_->addTarget(shared_from_this(), "closeAdShow", UIControlEventTouchUpInside);
    content->addSubview(buttonCancleAdShow_);
    buttonCancleAdShow_->mas_makeConstraints([&](ConstraintMaker& make) {
        // Spans 50 to 94 from the top, while the picture starts at 15 + 30 + 15 = 60. The two
        // overlap, so the button has to be added after the picture to lie on top of it.
        make.top.equalTo(content).offset(50);
        make.right.equalTo(content).offset(-kAdRowSideMargin);
        make.size.equalTo(CGSizeMake(120, 44));
    });

    labelAdDesc_ = UILabel::create();
    labelAdDesc_->setFont(MakeSystemFont(kAdRowTextFontSize));
    labelAdDesc_->setTextColor(UIColor::blackColor());
    labelAdDesc_->setNumberOfLines(0);
    // A label with several lines needs this width to work out its own height. It equals what the
    // two side constraints below leave.
    labelAdDesc_->setPreferredMaxLayoutWidth(width - 2 * kAdRowSideMargin);
    content->addSubview(labelAdDesc_);
    labelAdDesc_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(kAdRowSideMargin);
        make.right.equalTo(content).offset(-kAdRowSideMargin);
        make.top.equalTo(imageViewAd_->mas_bottom()).offset(15);
    });

    bottomView_ = UIView::create();
    bottomView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xF5F5F5));
    content->addSubview(bottomView_);
    // Closes the chain from the content's top to its bottom, which gives the row its height: 60
    // above the picture, 15 below it, 20 under the text and 15 here make 110. With a 375 point
    // screen and 18 points of text the row is 375 + 18 + 110 = 503 high.
    bottomView_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.bottom).equalTo(content);
        make.top.equalTo(labelAdDesc_->mas_bottom()).offset(20);
        make.height.equalTo(15);
    });
}

void ZUVFollowVideoAdinfoCell::setAdinfo(const NSObjectPtr& object) {
    auto adinfo = std::dynamic_pointer_cast<ZUVAdInfo>(object);
    if (!adinfo) return;
    adinfo_ = adinfo;
    // A reused cell may still show the button opened for its last ad, so it is hidden at once,
    // without a fade.
    buttonCancleAdShow_->setAlpha(0);

    labelName_->setText(NSNull_m::replaceNull(adinfo->nick, ""));
    UIImageView_RetryLoad::loadImageWithURL_Retry(imageViewIcon_, NSURL_Encode::URLWithEncodeString(adinfo->logoUrl),
                                                  ZUVDataManager::sharedDataManager()->imageAdHolder());
    UIImageView_RetryLoad::loadImageWithURL_Retry(imageViewAd_, NSURL_Encode::URLWithEncodeString(adinfo->showUrl),
                                                  UIImage::imageNamed("placeholder_viedo"));

    // The same converted text is measured and shown; measuring the raw title could give another
    // line count.
    std::string text = ZUVVideoCollectionCell::displayText(NSNull_m::replaceNull(adinfo->title, ""));
    auto font = MakeSystemFont(kAdRowTextFontSize);
    double textWidth = adRowScreenWidth() - 2 * kAdRowSideMargin;
    // Measures the text held to the label's width and again without that limit; a greater height
    // in the first means it wraps. If those heights are 36 and 18, the line spacing becomes 1; if
    // both are 18, it stays 0.
    bool wraps = NSString_Extension::sizeWithFont(text, font, textWidth).height >
                 NSString_Extension::sizeWithFont(text, font).height;
    auto paragraph = NSMutableParagraphStyle::create();
    paragraph->lineSpacing = wraps ? 1 : 0;
    labelAdDesc_->setAttributedText(NSMutableAttributedString::create(
        text, {{NSFontAttributeName, Value(font)}, {NSParagraphStyleAttributeName, Value(paragraph)}}));
    setNeedsLayout();
}

// Any alpha other than 0 counts as shown. UIKit gives the property its end value as soon as the
// animation starts, so a tap during the fade reverses it.
void ZUVFollowVideoAdinfoCell::clickTuiGuang() {
    double target = buttonCancleAdShow_->alpha() == 0 ? 1 : 0;
    // The block holds the button itself, not the cell, so it stays valid if the cell goes away
    // first.
    auto button = buttonCancleAdShow_;
    UIView::animateWithDuration(kMarkAnimationDuration, [button, target] { button->setAlpha(target); });
}

void ZUVFollowVideoAdinfoCell::closeAdShow() {
    // The host's block may put another ad into this cell; the local pointer keeps the event below
    // with the ad that was closed.
    auto adinfo = adinfo_;
    if (!adinfo) return;
    // Stored before the host is told, so a list rebuilt inside its block can already leave this ad
    // out.
    ZUVDbAdCloseInfo::insertOrUpdateCloseAdinfo(adinfo->adid);
    // A copy: the host may reconfigure this row from inside its block.
    auto block = blockCloseAdShowStatus;
    if (block) block(adinfo);
    adinfo->trackAdEvent(ZUVAdEvent::Closed);
}
