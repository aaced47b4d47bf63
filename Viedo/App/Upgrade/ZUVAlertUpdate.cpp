/*
 * Builds an upgrade prompt in code and reports which of its buttons was tapped. initWithMessage
 * creates the whole view tree with its constraints; the show variants all end in showInView, which
 * tags the alert, attaches it and pops it in. A tap reaches buttonClick, which hands the choice to
 * blockCompletion and then dismisses the card. updateShow relies on the tag set in showInView to
 * find an alert already on the window.
 */
#include "App/Upgrade/ZUVAlertUpdate.h"

#include "Common/Alert/ZUVPopAnimation.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "NSAttributedString.h"
#include "NSParagraphStyle.h"
#include "UIApplication.h"
#include "UIImage.h"
#include "UIWindow.h"

namespace {

constexpr double kChoiceImageSide = 50;
// The caption hangs below the picture within this inset: 40 less its height of 28 leaves 12 points
// under it.
constexpr double kChoiceImageBottomInset = 40;  // above the card's bottom
constexpr double kChoiceEdgeInset = 55;         // from the card's side, with two choices
constexpr double kChoiceTitleHeight = 28;
constexpr double kCloseSide = 44;
constexpr double kMessageSideInset = 20;
constexpr double kMessageTopInset = 15;

}  // namespace

std::shared_ptr<ZUVAlertUpdate> ZUVAlertUpdate::create(const std::optional<std::string>& message,
                                                       const std::optional<std::string>& itemStore,
                                                       const std::optional<std::string>& itemXY) {
    return createObject<ZUVAlertUpdate>(
        [&](ZUVAlertUpdate& alert) { return alert.initWithMessage(message, itemStore, itemXY); });
}

bool ZUVAlertUpdate::initWithMessage(const std::optional<std::string>& message,
                                     const std::optional<std::string>& itemStore,
                                     const std::optional<std::string>& itemXY) {
    if (!UIView::initWithFrame(CGRectZero)) return false;
    message_ = NSNull_m::replaceNull(message, "");
    itemStore_ = NSNull_m::replaceNull(itemStore, "");
    // Left unset when null, and that alone decides between one choice and two. The other two texts
    // fall back to an empty string, so they can be used without a check.
    if (!NSNull_m::isNull(itemXY)) itemXY_ = itemXY;

    // Each view is added to its parent before it is constrained, because a constraint needs both
    // views in one hierarchy. The order also sets the depth: the dimmed backdrop first, the card's
    // container over it.
    addSubview(bgView());
    bgView()->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(sharedView()); });

    addSubview(contentViewBg());
    contentViewBg()->mas_makeConstraints([&](ConstraintMaker& make) {
        make.center.equalTo(sharedView());
        make.size.equalTo(CGSizeMake(kContainerWidth, kContainerHeight));
    });

    contentViewBg()->addSubview(contentView());
    contentView()->mas_makeConstraints([&](ConstraintMaker& make) {
        make.edges.equalTo(contentViewBg()).insets(UIEdgeInsetsMake(kCardInset, kCardInset, kCardInset, kCardInset));
    });

    contentView()->addSubview(bgImageView());
    bgImageView()->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(contentView()); });

    contentView()->addSubview(labelMsg());
    labelMsg()->setAttributedText(NSAttributedString::create(message_, messageStyle()));
    labelMsg()->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(contentView()).offset(kMessageSideInset);
        make.right.equalTo(contentView()).offset(-kMessageSideInset);
        make.top.equalTo(contentView()).offset(kMessageTopInset);
    });

    addCloseButton();
    // A lone store choice is centred (0). With a second choice the store moves to the left edge
    // (-1) and the other takes the right (1).
    addChoice(kStoreTag, "update_store", itemStore_, itemXY_ ? -1 : 0);
    if (itemXY_) addChoice(kMarketTag, "update_mk", *itemXY_, 1);
    return true;
}

void ZUVAlertUpdate::addCloseButton() {
    auto close = makeButton(UIButtonTypeCustom, kCloseTag);
    close->setImage(UIImage::imageNamed("close"), UIControlStateNormal);
    // The button goes into the container, not the card: the card clips its contents and is inset,
    // so a button in its corner could not reach past the card's edge.
    contentViewBg()->addSubview(close);
    close->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(contentViewBg());
        make.right.equalTo(contentViewBg());
        make.size.equalTo(CGSizeMake(kCloseSide, kCloseSide));
    });
}

void ZUVAlertUpdate::addChoice(int64_t tag, const std::string& imageName, const std::string& title, int besideEdge) {
    // The picture and the caption are two separate buttons with the same tag, so a tap on either
    // reports the same choice.
    auto picture = makeButton(UIButtonTypeCustom, tag);
    picture->setImage(UIImage::imageNamed(imageName), UIControlStateNormal);
    contentView()->addSubview(picture);
    picture->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size.equalTo(CGSizeMake(kChoiceImageSide, kChoiceImageSide));
        make.bottom.equalTo(contentView()).offset(-kChoiceImageBottomInset);
        if (besideEdge < 0) make.left.equalTo(contentView()).offset(kChoiceEdgeInset);
        else if (besideEdge > 0) make.right.equalTo(contentView()).offset(-kChoiceEdgeInset);
        else make.centerX.equalTo(contentView());
    });

    auto caption = makeButton(UIButtonTypeSystem, tag);
    caption->setTitle(title, UIControlStateNormal);
    caption->setTitleColor(UIColor_Extend::colorWithRGBHex(0x4D4D4D), UIControlStateNormal);
    caption->titleLabel()->setFont(MakeSystemFont(11));
    contentView()->addSubview(caption);
    caption->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX.equalTo(picture);
        make.top.equalTo(picture->mas_bottom());
        make.height.equalTo(kChoiceTitleHeight);
    });
}

std::shared_ptr<UIButton> ZUVAlertUpdate::makeButton(UIButtonType type, int64_t tag) {
    auto button = UIButton::buttonWithType(type);
    button->setTag(tag);
    // The name is resolved by lookupAction, so it must match the entry there, colon included.
    button->addTarget(sharedView(), "buttonClick:", UIControlEventTouchUpInside);
    return button;
}

const UIViewPtr& ZUVAlertUpdate::bgView() {
    // This view and the ones below are made on first use and then kept, so initWithMessage can
    // call the getters repeatedly and always reach the same object.
    if (!bgView_) {
        bgView_ = UIView::create();
        bgView_->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    }
    return bgView_;
}

const UIViewPtr& ZUVAlertUpdate::contentViewBg() {
    if (!contentViewBg_) {
        contentViewBg_ = UIView::create();
        contentViewBg_->setBackgroundColor(UIColor::clearColor());
    }
    return contentViewBg_;
}

const UIViewPtr& ZUVAlertUpdate::contentView() {
    if (!contentView_) {
        contentView_ = UIView::create();
        contentView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xF5F5F5));
        contentView_->layer()->setCornerRadius(10);
        // Without clipping, the background picture would cover the rounded corners with square
        // ones.
        contentView_->setClipsToBounds(true);
    }
    return contentView_;
}

const std::shared_ptr<UIImageView>& ZUVAlertUpdate::bgImageView() {
    if (!bgImageView_) bgImageView_ = UIImageView::createWithImage(UIImage::imageNamed("update_background"));
    return bgImageView_;
}

const std::shared_ptr<UILabel>& ZUVAlertUpdate::labelMsg() {
    if (!labelMsg_) {
        labelMsg_ = UILabel::create();
        // Zero means no limit, so a long message wraps onto as many lines as it needs.
        labelMsg_->setNumberOfLines(0);
    }
    return labelMsg_;
}

NSAttributes ZUVAlertUpdate::messageStyle() {
    auto paragraph = NSMutableParagraphStyle::create();
    paragraph->lineSpacing = 2;
    paragraph->alignment = NSTextAlignmentCenter;
    return {
        {NSParagraphStyleAttributeName, Value(paragraph)},
        {NSFontAttributeName, Value(MakeSystemFont(15))},
        {NSForegroundColorAttributeName, Value(UIColor::whiteColor())},
    };
}

void ZUVAlertUpdate::show() {
    showInView(UIApplication::sharedApplication()->keyWindow());
}

void ZUVAlertUpdate::show(Completion completion) {
    // Stored before the alert appears, so a tap cannot come before its handler. It replaces a
    // completion set earlier, while the variants without this argument leave that one in place.
    blockCompletion = std::move(completion);
    show();
}

void ZUVAlertUpdate::showInView(const UIViewPtr& view, Completion completion) {
    blockCompletion = std::move(completion);
    showInView(view);
}

void ZUVAlertUpdate::showInView(const UIViewPtr& view) {
    // With no view, for example when there is no key window, nothing is shown and the completion
    // is not called.
    if (!view) return;
    setTag(kShownTag);
    view->addSubview(sharedView());
    mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(view); });
    view->layoutIfNeeded();  // laid out at full size before the container is scaled down

    // Held weakly so that the animation does not keep the alert alive. The closure answers false
    // once the alert is gone or on its way out.
    std::weak_ptr<ZUVAlertUpdate> weak = std::static_pointer_cast<ZUVAlertUpdate>(sharedView());
    ZUVPopAnimation::popIn(bgView(), contentViewBg(), [weak] {
        auto alert = weak.lock();
        return alert && !alert->dismissing_;
    });
}

void ZUVAlertUpdate::dismiss() {
    // Set before the animation starts, so taps during it are ignored. It is not reset here, so an
    // alert serves for one showing.
    dismissing_ = true;
    ZUVPopAnimation::popOut(sharedView(), bgView(), contentViewBg());
}

bool ZUVAlertUpdate::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVAlertUpdate> actions{{"buttonClick:", &ZUVAlertUpdate::buttonClick}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

void ZUVAlertUpdate::buttonClick(const NSObjectPtr& sender) {
    // A second tap while the card shrinks away would report a second choice.
    if (dismissing_) return;
    auto button = std::dynamic_pointer_cast<UIView>(sender);
    if (!button) return;
    auto self = sharedView();  // the completion may drop the last other reference
    // The close button is reported like the choices. The result is the tag's distance from
    // kButtonTagBase, so the button tags must stay offsets from that base. The completion runs
    // while the card is still in place.
    if (blockCompletion) blockCompletion(button->tag() - kButtonTagBase);
    dismiss();
}

void ZUVAlertUpdate::updateShow() {
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (!window) return;
    // Only a direct subview: a view deeper in the tree with the same tag is
    // someone else's.
    for (const auto& subview : window->subviews()) {
        // The tag alone could belong to some other view, so the type is checked as well.
        if (subview->tag() == kShownTag && std::dynamic_pointer_cast<ZUVAlertUpdate>(subview)) {
            // Raising a view can reorder the list being walked, so the loop ends right after it.
            window->bringSubviewToFront(subview);
            return;
        }
    }
}
