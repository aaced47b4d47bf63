/*
 * Shows one notice in a table row and works out the height that row needs. configItem measures the
 * texts and keeps the sizes on the notice itself; heightForCellWithItem, setNotifyModel and
 * layoutSubviews all work from those stored sizes, so a notice has to be measured before it is
 * laid out. Whether a long content is open is also kept on the notice, so it survives when the
 * cell is reused for another row. Taps on the avatar and on the expand button arrive through
 * lookupAction and are passed on to the blocks the owner has set.
 */
#include "UI/Notify/ZUVNotifyCell.h"

#include <algorithm>
#include <limits>

#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "NSAttributedString.h"
#include "NSParagraphStyle.h"
#include "NSString+Drawing.h"
#include "TextAttributes.h"
#include "UIImage.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"
#include "UTF16.h"

namespace {

constexpr double kNotifyMargin = 10;
constexpr double kNotifyAvatarSide = 30;
// The texts begin at 50: margin 10, avatar 30, margin 10.
constexpr double kNotifyTextLeft = kNotifyMargin + kNotifyAvatarSide + kNotifyMargin;
constexpr double kNotifyCoverSide = 60;
constexpr double kNotifyNickToTitle = 5;
constexpr double kNotifyTimeFont = 11;

double notifyScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

// A text cut to at most `limit` UTF-16 units, never inside a character.
std::string notifyCut(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text;  // UTF-8 is never shorter than UTF-16
    std::u16string units = UTF16::fromUTF8(text);
    if (units.size() <= limit) return text;
    std::size_t end = limit;
    // With a limit of 3, "ab" followed by an emoji has 4 units and the cut falls after the emoji's
    // first half; stepping back one unit leaves "ab", where half a pair could not be turned into
    // valid UTF-8.
    if (end > 0 && units[end - 1] >= 0xD800 && units[end - 1] <= 0xDBFF) --end;  // a lone high surrogate
    return UTF16::toUTF8(std::u16string_view(units).substr(0, end));
}

// What a one-line label shows: the text, or one blank when there is none.
std::string notifyLine(const std::string& text) {
    // The blank gives an empty text the height of a line, so the measured nickname height used in
    // the layout does not collapse. Measuring and showing both go through this function and so see
    // the same text.
    return text.empty() ? std::string(" ") : notifyCut(text, ZUVNotifyCell::kLineLimit);
}

// Used both to measure the content and to draw it. The two must stay the same, or the stored
// heights no longer fit the text on screen.
NSAttributes notifyContentAttributes() {
    auto style = NSParagraphStyle::create();
    style->lineSpacing = ZUVNotifyCell::kLineSpacing;
    style->lineBreakMode = NSLineBreakByTruncatingTail;
    style->alignment = NSTextAlignmentJustified;
    return {{NSFontAttributeName, Value(MakeSystemFont(ZUVNotifyCell::kFontSize))},
            {NSParagraphStyleAttributeName, Value(style)}};
}

// The height is unbounded so that the text can wrap as far as it needs; callers that want the size
// of a single line pass an unbounded width as well.
CGSize notifyMeasured(const std::string& text, double width, const NSAttributes& attributes) {
    return NSString_Drawing::boundingRectWithSize(text, CGSizeMake(width, std::numeric_limits<double>::max()),
                                                  NSStringDrawingUsesLineFragmentOrigin, attributes)
        .size;
}

// The content as shown: nulls as "", emoji escapes decoded, cut to the limit.
std::string notifyContentShow(const std::string& content) {
    // Cutting comes last so that the limit counts characters as shown and cannot split an escape
    // that is still to be decoded.
    return notifyCut(NSString_Extension::decoderEmoji(NSNull_m::replaceNull(content, "")),
                     ZUVNotifyCell::kContentLimit);
}

}  // namespace

// Measuring, layout and image loading all ask this one test, which keeps the space reserved for a
// cover in step with its visibility.
bool ZUVNotifyCell::hasCover(const ZUVNotifyModel& notice) { return !NSNull_m::isNull(notice.notify_icon); }

void ZUVNotifyCell::configItem(const std::shared_ptr<ZUVNotifyModel>& notice) {
    if (!notice) return;
    const NSAttributes lineFont{{NSFontAttributeName, Value(MakeSystemFont(kFontSize))}};
    const double unlimited = std::numeric_limits<double>::max();
    CGSize nick = notifyMeasured(notifyLine(notice->nick), unlimited, lineFont);
    notice->nickH = nick.height;
    // Half a point more than measured, so that the label is not left with slightly too little room
    // for its own text.
    notice->nickW = nick.width + 0.5;
    notice->titleW = notifyMeasured(notifyLine(notice->title), unlimited, lineFont).width;
    notice->notifyTimeH = notifyMeasured(notice->notifyTime(), unlimited, lineFont).height;
    // Without content both heights are 0, and the callers leave out the content block and its gap.
    if (notice->content.empty()) {
        notice->heightForContent = 0;
        notice->heightForContentFourLine = 0;
        return;
    }
    // Measured once per notice: a later change of content keeps the height.
    if (!notice->contentShow.empty()) return;
    notice->contentShow = notifyContentShow(notice->content);
    const NSAttributes attributes = notifyContentAttributes();
    // The height at which a folded content stops. If a blank line measures 17, this is 4 * 17 + 12
    // = 80.
    notice->heightForContentFourLine = 4 * notifyMeasured(" ", unlimited, attributes).height + 12;
    // The 60 is the text's left edge at 50 plus the right margin of 10. On a screen 375 wide the
    // content is measured at 315 without a cover and at 235 with one.
    const double width = notifyScreenWidth() - (hasCover(*notice) ? 140 : 60);
    notice->heightForContent = notifyMeasured(notice->contentShow, width, attributes).height;
}

double ZUVNotifyCell::heightForCellWithItem(const std::shared_ptr<ZUVNotifyModel>& notice, bool openMsgContent) {
    if (!notice) return kMinimumHeight;
    // A time height of 0 marks a notice that has not been measured, since the table may ask for
    // the height before any cell has been given the notice.
    if (notice->notifyTimeH <= 0 || (!notice->content.empty() && notice->contentShow.empty())) configItem(notice);
    // These sums must match layoutSubviews, which places the same gaps. With a nickname and a time
    // of 17 each, base is 44; a row without content needs 64, and one with 80 of content needs 44
    // + 80 + 30 = 154.
    const double base = notice->nickH + 10 + notice->notifyTimeH;
    double height = base + 20;
    if (!notice->content.empty()) {
        // The open state comes from the caller here, while layoutSubviews reads isOpenContent from
        // the notice; the two have to agree for the row to fit its content.
        const double content = openMsgContent ? notice->heightForContent
                                              : std::min(notice->heightForContentFourLine, notice->heightForContent);
        height = base + content + 30;
    }
    notice->heightOfCell = std::max(height, kMinimumHeight);
    return notice->heightOfCell;
}

bool ZUVNotifyCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    // The views are built once for each cell; a reused cell just gets new values through
    // setNotifyModel.
    buildViews();
    return true;
}

bool ZUVNotifyCell::lookupAction(const std::string& name, ActionHandler* handler) {
    // The keys must equal the names given to the tap recognizer and to the expand button in
    // buildViews.
    static const ActionTable<ZUVNotifyCell> actions{{"clickNotifyPerson", &ZUVNotifyCell::clickNotifyPerson},
                                                    {"showMsgAll", &ZUVNotifyCell::showMsgAll}};
    return actions.find(this, name, handler) || ZUVBaseCell::lookupAction(name, handler);
}

void ZUVNotifyCell::buildViews() {
    selectionStyle = UITableViewCellSelectionStyleNone;
    auto content = contentView();
    content->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xFFFFFF));

    userIcon_ = UIImageView::create();
    // Half the side as radius, together with clipping, makes the avatar round.
    userIcon_->layer()->setCornerRadius(kNotifyAvatarSide / 2);
    userIcon_->setClipsToBounds(true);
    userIcon_->setContentMode(UIViewContentModeScaleAspectFit);
    // Image views ignore touches by default, so the tap recognizer added next would never fire
    // without this.
    userIcon_->setUserInteractionEnabled(true);
    // shared_from_this needs the cell to be owned by a shared pointer already, so buildViews
    // cannot run from a constructor.
    userIcon_->addGestureRecognizer(UITapGestureRecognizer::create(shared_from_this(), "clickNotifyPerson"));
    content->addSubview(userIcon_);

    msgImageView_ = UIImageView::create();
    msgImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    msgImageView_->setClipsToBounds(true);
    content->addSubview(msgImageView_);

    // Each label is added to the content view as it is made, so the order of the calls below is
    // also the stacking order.
    auto label = [&](double size, uint32_t colour) {
        auto made = UILabel::create();
        made->setFont(MakeSystemFont(size));
        made->setTextColor(UIColor_Extend::colorWithRGBHex(colour));
        content->addSubview(made);
        return made;
    };
    nickLabel_ = label(kFontSize, 0x000000);
    titleLabel_ = label(kFontSize, 0x666666);
    timeLabel_ = label(kNotifyTimeFont, 0x999999);
    contentLabel_ = label(kFontSize, 0x000000);
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setLineBreakMode(NSLineBreakByTruncatingTail);
    contentLabel_->setTextAlignment(NSTextAlignmentJustified);
    contentLabel_->setUserInteractionEnabled(true);

    showAllButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    showAllButton_->setTitle(std::string(kExpandTitle), UIControlStateNormal);
    showAllButton_->setTitleColor(UIColor_Extend::colorWithRGBHex(0xE6453C), UIControlStateNormal);
    showAllButton_->titleLabel()->setFont(MakeSystemFont(kNotifyTimeFont));
    showAllButton_->setHidden(true);
    showAllButton_->addTarget(shared_from_this(), "showMsgAll", UIControlEventTouchUpInside);
    // Added after the labels so that it lies above the time label, whose frame runs across the row
    // to the right margin.
    content->addSubview(showAllButton_);

    separator_ = UIView::create();
    separator_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE8E8E8));
    content->addSubview(separator_);
}

// Reads the notice without a check, so a notice must be set; layoutSubviews returns before this
// call when there is none.
double ZUVNotifyCell::nickWidthShown() const {
    const ZUVNotifyModel& notice = *notifyModel_;
    // Used for the row without a cover. There the inner maximum with 0 keeps the upper bound from
    // dropping below the lower one, which std::clamp requires.
    const double width = contentView()->bounds().size.width;
    if (hasCover(notice)) {
        // Beside a cover the title keeps its width and the nickname gives way, down to 14. On a
        // screen 375 wide, a nickname of 150 and a title of 100 need 255 with the gap, more than
        // the 235 available, so the nickname gets 375 - 145 - 100 = 130.
        if (notice.nickW + notice.titleW + kNotifyNickToTitle > notifyScreenWidth() - 140)
            return std::max(notifyScreenWidth() - 145 - notice.titleW, 14.0);
        return std::max(notice.nickW, 0.0);
    }
    // Without a cover the nickname takes what it needs, within the row.
    return std::clamp(notice.nickW, 0.0, std::max(width - kNotifyTextLeft - kNotifyMargin, 0.0));
}

void ZUVNotifyCell::layoutSubviews() {
    ZUVBaseCell::layoutSubviews();
    const CGRect bounds = contentView()->bounds();
    const double width = bounds.size.width;
    separator_->setFrame(CGRectMake(0, bounds.size.height - 0.5, width, 0.5));
    userIcon_->setFrame(CGRectMake(kNotifyMargin, kNotifyMargin, kNotifyAvatarSide, kNotifyAvatarSide));
    msgImageView_->setFrame(
        CGRectMake(width - kNotifyMargin - kNotifyCoverSide, kNotifyMargin, kNotifyCoverSide, kNotifyCoverSide));
    // The frames above do not depend on a notice; those below need its measured sizes.
    if (!notifyModel_) return;
    const ZUVNotifyModel& notice = *notifyModel_;
    const bool cover = hasCover(notice);
    const double nickWidth = nickWidthShown();
    nickLabel_->setFrame(CGRectMake(kNotifyTextLeft, kNotifyMargin, nickWidth, notice.nickH));
    const double titleLeft = kNotifyTextLeft + nickWidth + kNotifyNickToTitle;
    // The cover's left edge is at width - 70, so the title stops 20 points before it and the
    // content, with its 80 below, 10 points before it. In the example of a nickname cut to 130 on
    // a width of 375, the title runs from 185 to 285, just its 100.
    const double titleRight = width - (cover ? 90 : kNotifyMargin);
    titleLabel_->setFrame(CGRectMake(titleLeft, kNotifyMargin, std::max(titleRight - titleLeft, 0.0), notice.nickH));

    const double nickBottom = kNotifyMargin + notice.nickH;
    const double contentRight = width - (cover ? 80 : kNotifyMargin);
    // These two values stand for a notice without content: the time then follows 10 points below
    // the nickname.
    double contentTop = nickBottom;
    double contentHeight = 0;
    if (!notice.content.empty()) {
        contentTop = nickBottom + 10;
        // The extra half point applies to the text's own height and not to the folded cap. With a
        // cap of 80, a text of 100 takes 80 when folded and 100.5 when open.
        contentHeight = notice.isOpenContent ? notice.heightForContent + 0.5
                                             : std::min(notice.heightForContent + 0.5, notice.heightForContentFourLine);
    }
    contentLabel_->setFrame(
        CGRectMake(kNotifyTextLeft, contentTop, std::max(contentRight - kNotifyTextLeft, 0.0), contentHeight));
    timeLabel_->setFrame(CGRectMake(kNotifyTextLeft, contentTop + contentHeight + 10,
                                    std::max(width - kNotifyTextLeft - kNotifyMargin, 0.0), notice.notifyTimeH));
    // The button is sized by its current title, so setNotifyModel sets the title before it asks
    // for a new layout. The right edge lines up with that of the content.
    CGSize toggle = showAllButton_->sizeThatFits(CGSizeMake(100, 30));
    showAllButton_->setFrame(CGRectMake(contentRight - toggle.width, bounds.size.height - 7 - toggle.height,
                                        toggle.width, toggle.height));
}

void ZUVNotifyCell::setNotifyModel(const std::shared_ptr<ZUVNotifyModel>& notice) {
    notifyModel_ = notice;
    // A null notice leaves the earlier texts and images in the views; just the stored notice is
    // dropped, and with it the reaction to taps.
    if (!notice) return;
    // Measured first, because the lines below read contentShow and the two content heights.
    configItem(notice);
    // Official notices show a fixed picture and name instead of the sender's.
    if (notice->notify_type == ZUVNotifyKindOfficial) {
        userIcon_->setImage(UIImage::imageNamed(kOfficialAvatar));
        nickLabel_->setText(kOfficialNick);
    } else {
        UIImageView_RetryLoad::loadImageWithURL_Retry(userIcon_, NSURL_Encode::URLWithEncodeString(notice->head),
                                                      UIImage::imageNamed(kAvatarPlaceholder));
        nickLabel_->setText(notifyLine(notice->nick));
    }
    if (hasCover(*notice)) {
        msgImageView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0x000000));
        UIImageView_RetryLoad::loadImageWithURL_Retry(msgImageView_, NSURL_Encode::URLWithEncodeString(notice->notify_icon),
                                                      nullptr);
        msgImageView_->setHidden(false);
    } else {
        UIImageView_RetryLoad::loadImageWithURL_Retry(msgImageView_, std::nullopt, nullptr);
        // A reused cell may still hold the cover of its earlier notice, so the image is cleared as
        // well as hidden.
        msgImageView_->setImage(nullptr);
        msgImageView_->setBackgroundColor(UIColor::clearColor());
        msgImageView_->setHidden(true);
    }
    titleLabel_->setText(notifyLine(notice->title));
    timeLabel_->setText(notice->notifyTime());
    if (!notice->content.empty()) {
        contentLabel_->setAttributedText(NSAttributedString::create(notice->contentShow, notifyContentAttributes()));
        // Strictly greater: a text that just reaches the cap is shown whole and gets no button.
        const bool foldable = notice->heightForContent > notice->heightForContentFourLine;
        showAllButton_->setHidden(!foldable);
        // Folded, the text ends on its fourth line with an ellipsis.
        contentLabel_->setNumberOfLines(foldable && !notice->isOpenContent ? 4 : 0);
        showAllButton_->setTitle(std::string(notice->isOpenContent ? kCollapseTitle : kExpandTitle),
                                 UIControlStateNormal);
    } else {
        // Clears what an earlier notice left in a reused cell.
        contentLabel_->setText(std::string());
        showAllButton_->setHidden(true);
    }
    // The new notice brings other sizes, so the frames have to be worked out again even if the
    // cell's own bounds stay the same.
    setNeedsLayout();
}

void ZUVNotifyCell::clickNotifyPerson() {
    // The kind is not tested, so a tap on an official notice's picture is reported too; the block
    // receives the notice and can tell.
    if (blockPersonDidClick_ && notifyModel_) blockPersonDidClick_(notifyModel_);
}

void ZUVNotifyCell::showMsgAll() {
    if (!notifyModel_) return;
    // Flips the flag on the notice and leaves the views alone. The new height, line count and
    // button title appear when the row is measured and given its notice again, which is up to the
    // block that receives the cell.
    notifyModel_->isOpenContent = !notifyModel_->isOpenContent;
    if (blockShowBtnClicked_) blockShowBtnClicked_(std::static_pointer_cast<ZUVNotifyCell>(shared_from_this()));
}
