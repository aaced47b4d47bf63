/*
 * Lays out a comment row and fills it from a comment object. The views are built once, in an order
 * that lets later constraints refer to earlier views; setItem then stores the comment and runs the
 * fill helpers, which read it from item_. Parts that vary in size start with zero-sized
 * constraints, and the helpers update their constants afterwards. The measured count width is
 * shared state: it drives both the count's constraint and the like button's frame in
 * layoutSubviews. Highlighting changes only colours and the cover, never the comment.
 */
#include "UI/Player/Discuss/ZUVPlayDiscussCell.h"

#include <algorithm>
#include <exception>

#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSDate+Utilities.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVViedoDiscuss.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "Log.h"
#include "NSMutableAttributedString.h"
#include "NSParagraphStyle.h"
#include "TextAttributes.h"
#include "UIImage.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"
#include "UTF16.h"

namespace {

constexpr double kDiscussAvatarSide = 30;
constexpr double kDiscussAvatarLeft = 10;
// 10 + 30 + 15 = 55 points, where the text column starts.
constexpr double kDiscussTextLeft = kDiscussAvatarLeft + kDiscussAvatarSide + 15;
constexpr double kDiscussRightMargin = 10;
constexpr double kDiscussNameToLike = 37;
constexpr double kDiscussParentTextInset = 10;
constexpr double kDiscussHeartSide = 15;
constexpr double kDiscussHeartGap = 3;
// Used for the answered nickname both at rest and while pressed, so a touch does not change its
// colour.
constexpr uint32_t kDiscussLinkColor = 0x6393C8;
constexpr int64_t kDiscussDeletedState = -1;

// Read from the screen, not from the row, because the row may not have its final width when texts
// are measured.
double discussScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }
// The replied-to text's width inside its box.
double discussParentTextWidth() { return discussScreenWidth() - 85; }

}  // namespace

bool ZUVPlayDiscussCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    buildViews();
    return true;
}

bool ZUVPlayDiscussCell::lookupAction(const std::string& name, ActionHandler* handler) {
    // These names have to match those given to the menu items and the tap recogniser, which find
    // their handlers through this table.
    static const ActionTable<ZUVPlayDiscussCell> actions{
        {kMenuCopyAction, &ZUVPlayDiscussCell::menuItemCopy},
        {kMenuReplyAction, &ZUVPlayDiscussCell::menuItemDiscussAgain},
        {kMenuDeleteAction, &ZUVPlayDiscussCell::menuItemDelete},
        {"event_tapImageViewUserVip", &ZUVPlayDiscussCell::event_tapImageViewUserVip}};
    return actions.find(this, name, handler) || ZUVBaseCell::lookupAction(name, handler);
}

void ZUVPlayDiscussCell::buildViews() {
    selectionStyle = UITableViewCellSelectionStyleNone;
    contentView()->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kNormalBackground));
    // The order matters. The head part creates the nickname label, the like part pins it against
    // the heart, and the text part hangs its box from the time label and aligns it with the
    // nickname.
    buildHeadViews();
    buildLikeViews();
    buildTextViews();

    // A clear cover over the whole row while it is highlighted.
    auto content = contentView();
    viewLikeMask_ = UIView::create();
    viewLikeMask_->setBackgroundColor(UIColor::clearColor());
    viewLikeMask_->setHidden(true);
    // Added last, so it lies above everything else in the row. Although clear, it takes the
    // touches meant for the views beneath it while it is visible.
    content->addSubview(viewLikeMask_);
    viewLikeMask_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(content).priority(200); });
}

void ZUVPlayDiscussCell::buildHeadViews() {
    auto content = contentView();
    imageViewIcon_ = UIImageView::create();
    // Half of the 30-point side gives a circle.
    imageViewIcon_->layer()->setCornerRadius(kDiscussAvatarSide / 2);
    imageViewIcon_->setClipsToBounds(true);
    content->addSubview(imageViewIcon_);
    imageViewIcon_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(kDiscussAvatarLeft);
        make.top.equalTo(content).offset(15);
        (make.width | make.height).equalTo(kDiscussAvatarSide);
    });

    imageViewVip_ = UIImageView::create();
    imageViewVip_->setImage(UIImage::imageNamed("user_vip"));
    imageViewVip_->setHidden(true);
    // A sibling of the avatar, added after it, so the circular clipping does not cut the badge.
    content->addSubview(imageViewVip_);
    imageViewVip_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.right | make.bottom).equalTo(imageViewIcon_);
        (make.width | make.height).equalTo(13);
    });

    labelName_ = UILabel::create();
    labelName_->setFont(MakeSystemFont(12));
    labelName_->setTextColor(UIColor_Extend::colorWithRGBHex(0x666666));
    content->addSubview(labelName_);

    imageViewUserVIP_ = UIImageView::create();
    imageViewUserVIP_->setContentMode(UIViewContentModeScaleAspectFit);
    // Image views ignore touches by default; without this the recogniser below would never fire.
    imageViewUserVIP_->setUserInteractionEnabled(true);
    imageViewUserVIP_->addGestureRecognizer(
        UITapGestureRecognizer::create(shared_from_this(), "event_tapImageViewUserVip"));
    content->addSubview(imageViewUserVIP_);
    imageViewUserVIP_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(labelName_->mas_right()).offset(3);
        make.centerY.equalTo(labelName_);
        make.width.equalTo(31);
        make.height.equalTo(40);
    });

    labelTime_ = UILabel::create();
    labelTime_->setFont(MakeSystemFont(11));
    labelTime_->setTextColor(UIColor_Extend::colorWithRGBHex(0x999999));
    content->addSubview(labelTime_);
    // The time follows the nickname's left edge, although the nickname gets its own constraints
    // only later, in buildLikeViews.
    labelTime_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(labelName_);
        make.top.equalTo(labelName_->mas_bottom()).offset(2);
        make.right.equalTo(content).offset(-kDiscussRightMargin);
    });
}

void ZUVPlayDiscussCell::buildLikeViews() {
    auto content = contentView();
    labelLike_ = UILabel::create();
    labelLike_->setFont(MakeSystemFont(12));
    labelLike_->setTextColor(UIColor_Extend::colorWithRGBHex(kCountColor));
    labelLike_->setText(kLikeTitle);
    content->addSubview(labelLike_);
    labelLike_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerY.equalTo(labelName_);
        make.right.equalTo(content).offset(-kDiscussRightMargin);
        // Only a starting value. The constraint has to exist here because configLikeCount updates
        // its constant and does not add a new one.
        make.width.equalTo(0);
    });

    imageViewLike_ = UIImageView::create();
    imageViewLike_->setImage(UIImage::imageNamed("videolike_nor"));
    content->addSubview(imageViewLike_);
    imageViewLike_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerY.equalTo(labelLike_);
        make.right.equalTo(labelLike_->mas_left()).offset(-kDiscussHeartGap);
        (make.width | make.height).equalTo(kDiscussHeartSide);
    });

    // The like button's frame is set in layoutSubviews; the nickname keeps
    // 37 points from its left edge, which lies at the heart's left or 40
    // points in from the count's right, whichever is further left.
    labelName_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(imageViewIcon_->mas_right()).offset(15);
        make.top.equalTo(content).offset(16);
        make.height.equalTo(14);
        // With a count w points wide, this limit lies 10 + w + 3 + 15 + 37 = 65 + w from the
        // right. The next one is fixed at 10 + 40 + 37 = 87, so it is the tighter of the two until
        // w passes 22.
        make.right.lessThanOrEqualTo(imageViewLike_->mas_left()).offset(-kDiscussNameToLike);
        make.right.lessThanOrEqualTo(content)
            .offset(-(kDiscussRightMargin + kMinimumLikeButtonWidth + kDiscussNameToLike));
    });

    // A custom button has no look of its own. It is added after the heart and the count, so it
    // covers them and receives their touches.
    buttonClickLike_ = UIButton::buttonWithType(UIButtonTypeCustom);
    content->addSubview(buttonClickLike_);
}

void ZUVPlayDiscussCell::buildTextViews() {
    auto content = contentView();
    viewDiscussParent_ = UIView::create();
    viewDiscussParent_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kParentBackground));
    viewDiscussParent_->layer()->setCornerRadius(2.5);
    viewDiscussParent_->setClipsToBounds(true);
    content->addSubview(viewDiscussParent_);
    // The box starts collapsed, with no gap and no height. configDiscussParent later changes these
    // two constants, so a comment without a parent leaves no empty space.
    viewDiscussParent_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(labelName_);
        make.right.equalTo(content).offset(-kDiscussRightMargin);
        make.top.equalTo(labelTime_->mas_bottom()).offset(0);
        make.height.equalTo(0);
    });

    labelDiscussParent_ = LinkLabel::create();
    labelDiscussParent_->setNumberOfLines(0);
    labelDiscussParent_->setLinkAttributes(
        {{NSForegroundColorAttributeName, Value(UIColor_Extend::colorWithRGBHex(kDiscussLinkColor))}});
    labelDiscussParent_->setActiveLinkAttributes(
        {{NSForegroundColorAttributeName, Value(UIColor_Extend::colorWithRGBHex(kDiscussLinkColor))}});
    // Held weakly because the row owns the label. Taps on the nickname arrive in didSelectLink.
    labelDiscussParent_->delegate =
        std::weak_ptr<LinkLabelDelegate>(std::static_pointer_cast<ZUVPlayDiscussCell>(shared_from_this()));
    viewDiscussParent_->addSubview(labelDiscussParent_);

    labelDiscussContent_ = UILabel::create();
    labelDiscussContent_->setFont(MakeSystemFont(14));
    labelDiscussContent_->setTextColor(UIColor_Extend::colorWithRGBHex(0x000000));
    labelDiscussContent_->setNumberOfLines(0);
    // 65 is the 55-point left edge plus the 10-point right margin, so a 375-point screen leaves
    // 310. A multi-line label needs this width to work out its wrapped height.
    labelDiscussContent_->setPreferredMaxLayoutWidth(discussScreenWidth() - 65);
    content->addSubview(labelDiscussContent_);
    labelDiscussContent_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(imageViewIcon_->mas_right()).offset(15);
        make.width.lessThanOrEqualTo(discussScreenWidth() - 65);
        make.top.equalTo(viewDiscussParent_->mas_bottom()).offset(10);
        // Closes the vertical chain from the top of the row through nickname, time, box and text.
        // Without it the row's height could not be derived from its contents.
        make.bottom.equalTo(content).offset(-15);
    });
}

void ZUVPlayDiscussCell::layoutSubviews() {
    ZUVBaseCell::layoutSubviews();
    // From the count's right edge to the heart's left edge, as the
    // constraints place them (the frames may not be solved yet).
    double width = std::max(likeLabelWidth_ + kDiscussHeartGap + kDiscussHeartSide, kMinimumLikeButtonWidth);
    // A count 12 points wide needs 12 + 3 + 15 = 30 and is raised to 40, so on a 375-point screen
    // the button starts at 375 - 10 - 40 = 325. A 30-point count gives 48 and a start at 317.
    buttonClickLike_->setFrame(CGRectMake(discussScreenWidth() - kDiscussRightMargin - width, 4, width, 44));
}

// --- Filling the row.

void ZUVPlayDiscussCell::setItem(const NSObjectPtr& item) {
    // Null or an object of another type leaves the row exactly as it was, still showing its
    // previous comment.
    auto discuss = std::dynamic_pointer_cast<ZUVViedoDiscuss>(item);
    if (!discuss) return;
    // Has to come before the helpers, since they take the comment from item_ and several do not
    // check it for null.
    item_ = discuss;
    fillAvatar();
    labelName_->setText(discuss->nick);
    imageViewVip_->setHidden(!discuss->vipFlag);
    imageViewUserVIP_->setImage(discuss->imageUserVip());
    // A comment without a time gets a single space, not an empty text, so the label keeps its line
    // height and the views below it do not move up.
    labelTime_->setText(discuss->time ? NSDate_Utilities::formatteDateShow(*discuss->time) : std::string(" "));
    showLikeLook(discuss->likeFlag, "videolike_nor");
    configLikeCount();
    configDiscussParent();
    configDiscussContent();
}

// A visitor sees their own comments with the visitor picture too.
void ZUVPlayDiscussCell::fillAvatar() {
    // Decides only the placeholder; the comment's own picture address is loaded in either case.
    bool visitorPicture = item_->type == ZUVViedoDiscuss::kVisitorType;
    if (ZUVDataManager::isVisitor() && ZUVDataManager::loginId() == item_->uid) visitorPicture = true;
    UIImageView_RetryLoad::loadImageWithURL_Retry(
        imageViewIcon_, NSURL_Encode::URLWithEncodeString(item_->head),
        UIImage::imageNamed(visitorPicture ? "placeholder_personvisitor" : "placeholder_person"));
}

void ZUVPlayDiscussCell::showLikeLook(bool liked, const char* normalImage) {
    // The liked picture is fixed, while the caller names the one for the unliked state. Picture
    // and count colour change together here so that they cannot disagree.
    imageViewLike_->setImage(UIImage::imageNamed(liked ? "videolike_sel" : normalImage));
    labelLike_->setTextColor(UIColor_Extend::colorWithRGBHex(liked ? kLikedColor : kCountColor));
}

void ZUVPlayDiscussCell::configLikeCount() {
    const int64_t count = item_ ? item_->likeCount : 0;
    // Zero or less shows the title in place of a number.
    labelLike_->setText(count > 0 ? ZUVCommonDefine::stringForFavorCount(count) : std::string(kLikeTitle));
    auto font = labelLike_->font() ? labelLike_->font() : MakeSystemFont(12);
    // The extra point is slack, so that the text is not cut when its measured width is fractional.
    // The value is kept because layoutSubviews sizes the button from it.
    likeLabelWidth_ = NSString_Extension::sizeWithFont(labelLike_->text(), font).width + 1;
    labelLike_->mas_updateConstraints([&](ConstraintMaker& make) { make.width.equalTo(likeLabelWidth_); });
    // The button is placed by frame, so a new count width reaches it only through another layout
    // pass.
    setNeedsLayout();
}

void ZUVPlayDiscussCell::resetStatusShowForLike() {
    if (!item_) return;
    // Does the same as the like part of setItem, but with a different picture for the unliked
    // state.
    showLikeLook(item_->likeFlag, "videolike_discuss_nor");
    configLikeCount();
}

void ZUVPlayDiscussCell::configDiscussParent() {
    const double textWidth = discussParentTextWidth();
    // There are three outcomes: no parent collapses the box, a deleted parent shows a fixed notice
    // at a fixed height, and any other parent shows nickname and text at their measured height.
    auto parent = item_->hasParentDiscuss() ? item_->parentDiscuss : nullptr;
    double top = 0;
    double height = 0;
    if (!parent) {
        labelDiscussParent_->setText(std::string());
        labelDiscussParent_->setFrame(CGRectZero);
    } else if (parent->state == kDiscussDeletedState) {
        labelDiscussParent_->setText(kDeletedParentText);
        // Font and colour are set again because the same label may have shown a styled reply
        // before.
        labelDiscussParent_->setFont(MakeSystemFont(14));
        labelDiscussParent_->setTextColor(UIColor_Extend::colorWithRGBHex(0x999999));
        labelDiscussParent_->setFrame(CGRectMake(kDiscussParentTextInset, 0, textWidth, kDeletedParentHeight));
        top = 10;
        height = kDeletedParentHeight;
    } else {
        const std::string nick = parent->nick;
        const std::string text = nick + ": " + NSString_Extension::decoderEmoji(parent->content);
        auto style = NSParagraphStyle::create();
        style->lineSpacing = 3;
        auto attributed = NSMutableAttributedString::create(
            text, {{NSFontAttributeName, Value(MakeSystemFont(14))},
                   {NSForegroundColorAttributeName, Value(UIColor_Extend::colorWithRGBHex(0x000000))},
                   {NSParagraphStyleAttributeName, Value(style)}});
        // Attributed ranges count UTF-16 units, not bytes. A nickname of one plain letter and one
        // emoji outside the basic plane takes 5 bytes in UTF-8 but 3 units here; the byte length
        // would colour part of the reply too.
        const NSRange nickRange = NSMakeRange(0, UTF16::length(nick));
        const bool visitor = parent->type == ZUVViedoDiscuss::kVisitorType;
        if (visitor)
            attributed->addAttribute(NSForegroundColorAttributeName,
                                     Value(UIColor_Extend::colorWithRGBHex(0x666666)), nickRange);
        labelDiscussParent_->setAttributedText(attributed);
        // A visitor's nickname is grey and gets no link, so it cannot be tapped. The range covers
        // the nickname only, without the colon.
        if (!visitor) labelDiscussParent_->addLinkToURL(std::string(), nickRange);
        // Measured at the same width the label gets below, so that the wrapping and the height
        // agree.
        double measured = LinkLabel::sizeThatFitsAttributedString(*attributed, CGSizeMake(textWidth, 0), 0).height;
        labelDiscussParent_->setFrame(CGRectMake(kDiscussParentTextInset, kDiscussParentTextInset, textWidth, measured));
        top = 10;
        // Adds the inset above and below: text measured at 34 points gives a box of 54.
        height = measured + 2 * kDiscussParentTextInset;
    }
    // Every branch ends here, so a reused row loses the gap and height of its previous comment.
    viewDiscussParent_->mas_updateConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(labelTime_->mas_bottom()).offset(top);
        make.height.equalTo(height);
    });
}

void ZUVPlayDiscussCell::configDiscussContent() {
    // A failure while decoding or styling is logged and leaves this text empty, so the exception
    // does not escape from setItem and the rest of the row stays filled.
    try {
        auto style = NSParagraphStyle::create();
        style->lineSpacing = 2;
        style->lineBreakMode = NSLineBreakByTruncatingTail;
        labelDiscussContent_->setAttributedText(NSAttributedString::create(
            NSString_Extension::decoderEmoji(item_->content),
            {{NSFontAttributeName, Value(MakeSystemFont(14))}, {NSParagraphStyleAttributeName, Value(style)}}));
    } catch (const std::exception& error) {
        labelDiscussContent_->setText(std::string());
        Log::error("===configDiscussContent=={}", error.what());
    }
}

// --- Highlight and flash.

void ZUVPlayDiscussCell::applyHighlightColours(bool highlighted) {
    // While highlighted, the box takes the same colour as the row and blends into it; afterwards
    // each returns to its own background.
    contentView()->setBackgroundColor(
        UIColor_Extend::colorWithRGBHex(highlighted ? kHighlightBackground : kNormalBackground));
    viewDiscussParent_->setBackgroundColor(
        UIColor_Extend::colorWithRGBHex(highlighted ? kHighlightBackground : kParentBackground));
}

void ZUVPlayDiscussCell::configViewMenuShowAnimated(bool show, bool animated) {
    // The cover switches at once in both modes; only the colours fade when animated.
    viewLikeMask_->setHidden(!show);
    auto self = std::static_pointer_cast<ZUVPlayDiscussCell>(shared_from_this());
    if (!animated) {
        applyHighlightColours(show);
        return;
    }
    // The block holds the row strongly, so it stays alive until the colours have been applied.
    UIView::animateWithDuration(kHighlightDuration, [self, show] { self->applyHighlightColours(show); });
}

void ZUVPlayDiscussCell::configViewMenuShowCompletion(bool show, std::function<void()> completion) {
    viewLikeMask_->setHidden(!show);
    // With show false the work ends at hiding the cover: the colours stay as they are and the
    // completion is not called.
    if (!show) return;
    auto self = std::static_pointer_cast<ZUVPlayDiscussCell>(shared_from_this());
    // The flash is two fades in a row, to the highlight and back, so the completion runs after
    // about twice kHighlightDuration. The second fade starts from the first one's completion;
    // started together, they would compete for the same colours. The cover stays visible until a
    // later call hides it.
    UIView::animateWithDuration(
        kHighlightDuration, [self] { self->applyHighlightColours(true); },
        [self, completion = std::move(completion)](bool) {
            UIView::animateWithDuration(
                kHighlightDuration, [self] { self->applyHighlightColours(false); },
                [completion](bool) {
                    if (completion) completion();
                });
        });
}
