/*
 * Builds the row's views once at creation and afterwards refills them from whichever video record
 * setItem receives. The views form one vertical chain of constraints, from the uploader strip
 * through the cover and description to the action bar, and that chain gives the row its height.
 * Filling keeps the record in item_, and later partial redraws read that same record again, so a
 * change made to it elsewhere shows up once resetStatusShowForType is called. Because rows are
 * reused, a fill sets both outcomes of a condition instead of relying on what the row showed
 * before.
 */
#include "UI/Feed/ZUVFollowViedoCell.h"

#include <algorithm>

#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "ImageLoaderTypes.h"
#include "NSAttributedString.h"
#include "NSParagraphStyle.h"
#include "NSString+Trimming.h"
#include "TextAttributes.h"
#include "UI/Feed/ZUVViedoActionView.h"
#include "UI/Player/Foot/ZUVButtonView.h"
#include "UI/Player/Info/ZUVCollectionVideoView.h"
#include "UI/Player/Info/ZUVViedoPersonInfoView.h"
#include "UIImage.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"
#include "UTF16.h"

namespace {

double feedRowScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

// The 20 points are the description label's two 10-point side insets: a 320-point screen leaves
// 300. Measuring and label layout share this width, so they wrap the text at the same place.
double feedRowDescriptionWidth() { return feedRowScreenWidth() - 20; }

// The circular play mark's side: 30% of the screen, at most 70 points.
double feedRowPlayMarkSide() { return std::min(0.3 * feedRowScreenWidth(), 70.0); }

}  // namespace

// A reused row still shows its previous video until setItem is called, so callers fill the result
// before display.
std::shared_ptr<ZUVFollowViedoCell> ZUVFollowViedoCell::cellWithTableView(const std::shared_ptr<UITableView>& tableView) {
    if (tableView) {
        // The cast also covers a waiting cell of another class under the same identifier: it gives
        // null and a new row is made. A null table goes straight to creation too.
        if (auto cell =
                std::dynamic_pointer_cast<ZUVFollowViedoCell>(tableView->dequeueReusableCellWithIdentifier(kMyCenterIdentifier)))
            return cell;
    }
    return createObject<ZUVFollowViedoCell>(
        [](ZUVFollowViedoCell& cell) { return cell.initWithStyle(UITableViewCellStyleDefault, kMyCenterIdentifier); });
}

bool ZUVFollowViedoCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    // The base must be set up first, because the builders attach their views to its content view.
    // A failure here leaves the row without views, so it must not be filled.
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    selectionStyle = UITableViewCellSelectionStyleNone;
    setBackgroundColor(UIColor::whiteColor());
    // The order matters, as each builder pins its views to ones made earlier: the strip sits in
    // bigContentView_, the cover hangs below the strip, and the action bar hangs below the
    // description.
    buildContent();
    buildPerson();
    buildMiddle();
    buildBottom();
    return true;
}

// Turns the action names given to controls and recognizers into methods. A name must match the
// string used where it is attached, here in buildPerson; names not in the table go on to the base
// class.
bool ZUVFollowViedoCell::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVFollowViedoCell> actions{{"clickViedoPerson", &ZUVFollowViedoCell::clickViedoPerson}};
    return actions.find(this, name, handler) || ZUVBaseCell::lookupAction(name, handler);
}

// --- Building.

void ZUVFollowViedoCell::buildContent() {
    auto content = contentView();
    bigContentView_ = UIView::create();
    bigContentView_->setBackgroundColor(UIColor::whiteColor());
    content->addSubview(bigContentView_);
    // Pinning all four edges carries the height of the inner chain out to the content view. The
    // card style later replaces these constraints.
    bigContentView_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(content); });
}

void ZUVFollowViedoCell::buildPerson() {
    auto big = bigContentView_;
    infoPersonView_ = ZUVViedoPersonInfoView::create();
    infoPersonView_->setBackgroundColor(UIColor::clearColor());
    big->addSubview(infoPersonView_);
    infoPersonView_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(big);
        // Start of the vertical chain. The fixed gaps and the strip add up to 15 + 30 + 15 above
        // the cover and 15 + 10 + 20 below it, 105 points; the cover, the description and the
        // action bar's kListHeight come on top.
        make.top.equalTo(big).offset(15);
        make.height.equalTo(30);
    });
    auto avatar = infoPersonView_->imageViewIcon();
    // Image views ignore touches by default, so without this the tap recognizer would not fire.
    avatar->setUserInteractionEnabled(true);
    // shared_from_this needs the row to be owned by a shared_ptr already, so initialization cannot
    // run on a row built on the stack or held by a bare pointer.
    avatar->addGestureRecognizer(UITapGestureRecognizer::create(shared_from_this(), "clickViedoPerson"));
}

void ZUVFollowViedoCell::buildMiddle() {
    auto big = bigContentView_;
    double width = feedRowScreenWidth();

    imageViewViedo_ = UIImageView::create();
    imageViewViedo_->setBackgroundColor(UIColor::blackColor());
    imageViewViedo_->setContentMode(UIViewContentModeScaleAspectFill);
    // Aspect fill lets the picture spill over the frame; clipping keeps it off the strip and the
    // description.
    imageViewViedo_->setClipsToBounds(true);
    big->addSubview(imageViewViedo_);
    imageViewViedo_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(big);
        make.top.equalTo(infoPersonView_->mas_bottom()).offset(15);
        // A square to start with. fillCover changes this same height constraint for each video, so
        // it has to exist before the first fill.
        make.height.equalTo(width);
    });
    auto cover = imageViewViedo_;

    labelViedoDuration_ = UILabel::create();
    labelViedoDuration_->setFont(MakeSystemFont(11));
    labelViedoDuration_->setTextColor(UIColor::whiteColor());
    labelViedoDuration_->setNumberOfLines(0);
    labelViedoDuration_->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.3));
    // Half of the 20-point height, which rounds the ends into a pill. No width is set, so the
    // label takes the width of its text.
    labelViedoDuration_->layer()->setCornerRadius(10);
    labelViedoDuration_->setClipsToBounds(true);
    big->addSubview(labelViedoDuration_);
    labelViedoDuration_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(big).offset(-10);
        make.top.equalTo(cover->mas_top()).offset(10);
        make.height.equalTo(20);
    });

    listImageView_ = UIImageView::create();
    // Stays hidden unless a ranked list calls showListLevel.
    listImageView_->setHidden(true);
    listImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    big->addSubview(listImageView_);
    listImageView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(big).offset(10);
        make.top.equalTo(cover->mas_top());
        make.size.equalTo(CGSizeMake(30, 41));
    });

    listLabel_ = UILabel::create();
    listLabel_->setTextColor(UIColor::whiteColor());
    listLabel_->setTextAlignment(NSTextAlignmentCenter);
    listLabel_->setFont(UIFont::boldSystemFontOfSize(17));
    // Placed inside the badge so that hiding the badge hides the number with it.
    listImageView_->addSubview(listLabel_);
    auto badge = listImageView_;
    listLabel_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(badge).offset(7);
        make.centerX.equalTo(badge);
    });

    buttonPlay_ = UIButton::buttonWithType(UIButtonTypeCustom);
    big->addSubview(buttonPlay_);
    // The button covers the whole cover, so a tap anywhere on the picture plays. Priority 300
    // makes its size yield to a stronger constraint instead of conflicting with it.
    buttonPlay_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.width | make.height).equalTo(cover).priority(300);
        make.center.equalTo(cover);
    });

    // On a 320-point screen 30% is 96, so the cap gives 70 and the radius of 35 makes a full
    // circle. Only screens narrower than about 233 points get a smaller mark.
    double side = feedRowPlayMarkSide();
    imageViewPlay_ = UIImageView::create();
    imageViewPlay_->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.5));
    imageViewPlay_->setImage(UIImage::imageNamed("play_hud"));
    imageViewPlay_->setContentMode(UIViewContentModeScaleAspectFill);
    imageViewPlay_->layer()->setCornerRadius(side / 2);
    imageViewPlay_->setClipsToBounds(true);
    // Added after the button and so drawn above it, but image views take no touches by default and
    // the tap still reaches the button.
    big->addSubview(imageViewPlay_);
    auto play = buttonPlay_;
    imageViewPlay_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.center.equalTo(play);
        make.size.equalTo(CGSizeMake(side, side));
    });

    labelHasPayed_ = UILabel::create();
    labelHasPayed_->setFont(MakeSystemFont(14));
    labelHasPayed_->setTextColor(UIColor_Extend::colorWithRGBHex(0xFFAB31));
    labelHasPayed_->setTextAlignment(NSTextAlignmentCenter);
    labelHasPayed_->setText(kHasPayedText);
    labelHasPayed_->setHidden(true);
    big->addSubview(labelHasPayed_);
    auto mark = imageViewPlay_;
    labelHasPayed_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(big);
        make.top.equalTo(mark->mas_bottom()).offset(5);
    });

    labelDescViedo_ = UILabel::create();
    labelDescViedo_->setTextColor(UIColor_Extend::colorWithRGBHex(0x000000));
    labelDescViedo_->setFont(MakeSystemFont(15));
    labelDescViedo_->setNumberOfLines(0);
    // Lets the multi-line label work out its wrapped height during automatic layout, which the
    // row's own height depends on.
    labelDescViedo_->setPreferredMaxLayoutWidth(feedRowDescriptionWidth());
    big->addSubview(labelDescViedo_);
    labelDescViedo_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(big).offset(10);
        make.right.equalTo(big).offset(-10);
        make.top.equalTo(cover->mas_bottom()).offset(15);
    });
}

void ZUVFollowViedoCell::buildBottom() {
    auto big = bigContentView_;
    viewActions_ = ZUVViedoActionView::create();
    // A tap on the comment count falls through to the row.
    viewActions_->buttonNumberDiscuss()->buttonClick()->setUserInteractionEnabled(false);
    big->addSubview(viewActions_);
    auto description = labelDescViedo_;
    viewActions_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(big);
        make.top.equalTo(description->mas_bottom()).offset(10);
        // Closes the chain from top to bottom. Without this bottom constraint the content would
        // have no defined height.
        make.bottom.equalTo(big).offset(-20);
        make.height.equalTo(ZUVViedoActionView::kListHeight);
    });

    auto content = contentView();
    bottomView_ = UIView::create();
    bottomView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xF5F5F5));
    // Added to the content view after bigContentView_, so it lies over the lower 15 of the 20
    // points left free under the action bar, and 5 points of white remain between them.
    content->addSubview(bottomView_);
    bottomView_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.bottom).equalTo(content);
        make.height.equalTo(kSeparatorHeight);
    });
}

// --- Filling.

void ZUVFollowViedoCell::setItem(const NSObjectPtr& item) {
    // The cast gives null for a null item as well as for another type, so both leave the row as it
    // was.
    auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(item);
    if (!video) return;
    // Has to come before the fill steps, which read item_ and not the argument.
    item_ = std::move(video);
    fillPerson();
    fillCover();
    showFollowButtons();
    infoPersonView_->viewCollection()->setVideoCollectionEnabled(item_->favorFlag, false);

    auto comment = viewActions_->buttonNumberDiscuss();
    comment->label()->setText(ZUVViedoActionView::discussText(item_->commentCount));
    comment->configMiddleShow();
    showLikeButton(true);
    auto share = viewActions_->buttonShare();
    share->label()->setText(ZUVViedoActionView::countText(item_->shareCount, ZUVViedoActionView::kShareTitle));
    // A video with a price shows its share button dimmed. The full value is written for the
    // others, since a reused row may still be dimmed.
    share->setAlpha(item_->price != 0 ? 0.4 : 1);
    share->configMiddleShow();
    fillDescription();
}

void ZUVFollowViedoCell::fillPerson() {
    auto strip = infoPersonView_;
    // The same address can carry a new picture: the cached copy is checked.
    UIImageView_RetryLoad::loadImageWithURL_Retry(strip->imageViewIcon(), NSURL_Encode::URLWithEncodeString(item_->userHead),
                                                  UIImage::imageNamed("placeholder_person"),
                                                  ImageLoaderOptionRefreshCached);
    strip->imageViewVip()->setHidden(!item_->vipFlag);
    strip->labelName()->setText(item_->userNick);
    strip->labelTime()->setText(ZUVCommonDefine::stringForPublishShow(item_->time()));
    strip->labelNumberPlay()->setText(ZUVCommonDefine::stringForPlayCount(item_->playCount));
}

void ZUVFollowViedoCell::fillCover() {
    double height = item_->heightForVideoPlayView();
    // A negative height means the record offers none to use, and the cover falls back to a square:
    // on a 320-point screen, -1 becomes 320. Zero is passed on unchanged.
    if (height < 0) height = feedRowScreenWidth();
    // Updating changes the constant of the existing height constraint; making a new one would
    // leave two heights in conflict on a reused row.
    imageViewViedo_->mas_updateConstraints([&](ConstraintMaker& make) { make.height.equalTo(height); });
    // The size is passed explicitly because the view's bounds still hold the old height until the
    // next layout pass.
    UIImageView_RetryLoad::loadImageWithURL_RetryShownAt(imageViewViedo_, NSURL_Encode::URLWithEncodeString(item_->imgUrl),
                                                         CGSizeMake(feedRowScreenWidth(), height),
                                                         UIImage::imageNamed("placeholder_viedo"));

    // The spaces act as side padding inside the pill, as a plain label has no insets. A length
    // below 1 hides the pill.
    labelViedoDuration_->setText("  " + ZUVCommonDefine::stringForTimeShow(item_->timelen) + "  ");
    labelViedoDuration_->setHidden(item_->timelen < 1);

    bool paid = item_->price != 0;
    // The mark depends on the price alone, while the label also needs the purchase: a priced video
    // that is not yet bought gets the other mark and no label.
    imageViewPlay_->setImage(UIImage::imageNamed(paid ? "play_hud_pivrabi" : "play_hud"));
    labelHasPayed_->setHidden(!(paid && item_->hasPayedVideo()));
}

// A text that fits on one line gets no line spacing, a longer one 1. A
// description far beyond what anyone writes is cut before it is decoded and
// measured: one reply must not make a row thousands of points high or stall
// the main thread laying it out.
void ZUVFollowViedoCell::fillDescription() {
    std::string shown = item_->showDescription();
    // The limit counts UTF-16 units but the string holds UTF-8 bytes, so it is converted first:
    // 1000 Chinese characters of three bytes each are cut at byte 3000. The offset must not exceed
    // the string's size, since resize would then append null bytes.
    shown.resize(UTF16::utf8Offset(shown, kDescriptionLimit));
    // Trimming comes after decoding and before measuring, so that blank lines at the end do not
    // add to the row's height.
    std::string text = NSString_Trimming::stringByTrimmingWhitespaceAndNewlines(NSString_Extension::decoderEmoji(shown));
    auto font = MakeSystemFont(15);
    // Measured once without a width and once wrapped at the label's width. Heights of 18 and 36
    // mean the text wraps and gets spacing 1; 18 and 18 mean one line and spacing 0.
    double oneLine = NSString_Extension::sizeWithFont(text, font).height;
    double bounding = NSString_Extension::sizeWithFont(text, font, feedRowDescriptionWidth()).height;
    auto style = NSParagraphStyle::create();
    style->lineSpacing = oneLine >= bounding ? 0 : 1;
    labelDescViedo_->setAttributedText(
        NSAttributedString::create(text, {{NSFontAttributeName, Value(font)}, {NSParagraphStyleAttributeName, Value(style)}}));
}

// Three outcomes: not followed shows the follow button, followed by one tap shows the cancel
// button, and followed in another way shows neither. Whether the video is the user's own is not
// considered here, so the owning list corrects that after setItem.
void ZUVFollowViedoCell::showFollowButtons() {
    bool followed = item_ && item_->followFlag();
    infoPersonView_->buttonFollow()->setHidden(followed);
    infoPersonView_->buttonCareCancle()->setHidden(!(followed && item_->followBecauseOneClick));
}

// `countZeroAsWord`: "点赞" below 1 (filling); otherwise the plain count,
// so a redraw after a failed like of an unliked video shows "0".
void ZUVFollowViedoCell::showLikeButton(bool countZeroAsWord) {
    if (!item_) return;
    auto love = viewActions_->buttonNumberLove();
    love->label()->setText(countZeroAsWord
                               ? ZUVViedoActionView::countText(item_->likeCount, ZUVViedoActionView::kLikeTitle)
                               : ZUVCommonDefine::stringForFavorCount(item_->likeCount));
    love->configMiddleShow();
    // The highlight comes from likeFlag and the number from likeCount, so the record must have
    // both updated before this is called.
    viewActions_->showLikeState(item_->likeFlag);
}

// The codes do not follow the view names: Like redraws buttonNumberLove, while Love redraws the
// favour toggle.
void ZUVFollowViedoCell::resetStatusShowForType(int64_t type) {
    if (!item_) return;
    switch (type) {
        case ZUVStatusShowTypeCare:
            showFollowButtons();
            break;
        case ZUVStatusShowTypeLike:
            showLikeButton(false);
            break;
        case ZUVStatusShowTypeLove:
            infoPersonView_->viewCollection()->setVideoCollectionEnabled(item_->favorFlag, true);
            break;
        default:
            break;
    }
}

void ZUVFollowViedoCell::showListLevel(bool show, int64_t row) {
    listImageView_->setHidden(!show);
    if (!show) return;
    // A reused row may still carry a number from a lower rank, which would otherwise show on top
    // of a medal.
    listLabel_->setText("");
    switch (row) {
        case 0:
            listImageView_->setImage(UIImage::imageNamed("list_level_1"));
            break;
        case 1:
            listImageView_->setImage(UIImage::imageNamed("list_level_2"));
            break;
        case 2:
            listImageView_->setImage(UIImage::imageNamed("list_level_3"));
            break;
        default:
            listImageView_->setImage(UIImage::imageNamed("list_level_other"));
            // Rows count from zero, so row 3 is shown as "4".
            listLabel_->setText(std::to_string(row + 1));
            break;
    }
}

void ZUVFollowViedoCell::clickViedoPerson() {
    // item_ is null until the first successful fill, so the block must accept a null video.
    if (blockPersonDidClick) blockPersonDidClick(item_);
}

// --- Card style.

void ZUVFollowViedoCell::setUseBangListStyle(bool use) {
    useBangListStyle_ = use;
    if (!use) return;
    auto content = contentView();
    // Remaking drops the edge constraints from buildContent, which would conflict with these
    // insets. The 10 points at the bottom equal the strip's new height, so the strip now lies
    // below the card instead of over it.
    bigContentView_->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(content);
        make.bottom.equalTo(content).offset(-10);
        make.left.equalTo(content).offset(6);
        make.right.equalTo(content).offset(-6);
    });
    bigContentView_->layer()->setCornerRadius(2.5);
    // The rounded corners cut the cover and other subviews only when clipping is on.
    bigContentView_->setClipsToBounds(true);
    bottomView_->mas_updateConstraints([&](ConstraintMaker& make) { make.height.equalTo(10); });
}

void ZUVFollowViedoCell::setListCellThemeColor(const UIColorPtr& color) {
    listCellThemeColor_ = color;
    // Clearing the colour does not restore the earlier one: the strip and the background stay as
    // last painted.
    if (!color) return;
    bottomView_->setBackgroundColor(color);
    setBackgroundColor(color);
}
