/*
 * Builds a modal card in code, pops it up over a view and reports the tapped button by index.
 * Creation stores the two texts and builds the view tree once; showing it later just attaches that
 * tree and animates it, so the buttons are fixed from creation on. A tap goes from the button's
 * target through lookupAction to buttonClick, which turns the button's tag into an index, runs the
 * stored completion block and calls dismiss. The completion has to be stored before the tap, which
 * show(completion) does before it attaches the view.
 */
#include "UI/Notify/ZUVAlertOpenNotification.h"

#include <algorithm>

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIApplication.h"
#include "UIButton.h"
#include "UIImage.h"
#include "UIScreen.h"
#include "UIWindow.h"

std::shared_ptr<ZUVAlertOpenNotification> ZUVAlertOpenNotification::create(
    const std::string& title, const std::string& message, const std::vector<std::string>& buttonTitles) {
    return createObject<ZUVAlertOpenNotification>(
        [&](ZUVAlertOpenNotification& alert) { return alert.initWithTitle(title, message, buttonTitles); });
}

bool ZUVAlertOpenNotification::initWithTitle(const std::string& newTitle, const std::string& newMessage,
                                             const std::vector<std::string>& buttonTitles) {
    if (!UIView::initWithFrame(UIScreen::mainScreen()->bounds())) return false;
    // Both texts are stored before the views are built, because the labels below take them from
    // these fields.
    title = newTitle;
    message = newMessage;
    initContentViewBtnTitles(buttonTitles);
    return true;
}

// The titles come by value so that the default title can be added to this copy without touching
// the caller's list.
void ZUVAlertOpenNotification::initContentViewBtnTitles(std::vector<std::string> buttonTitles) {
    auto self = sharedView();
    // A square as large as the screen's longer side covers it in any
    // orientation of the prompt.
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    double shadeSide = std::max(screen.width, screen.height);
    bgView = UIView::create();
    bgView->setBackgroundColor(UIColor::blackColor());
    bgView->setAlpha(0.4);
    addSubview(bgView);
    bgView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.center.equalTo(self);
        make.size.equalTo(CGSizeMake(shadeSide, shadeSide));
    });

    contentView = UIView::create();
    contentView->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xF5F5F5));
    // The radius together with clipping also rounds the picture at the top and the buttons at the
    // bottom, which reach the card's edges.
    contentView->layer()->setCornerRadius(10);
    contentView->setClipsToBounds(true);
    addSubview(contentView);
    contentView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.center.equalTo(self);
        make.size.equalTo(CGSizeMake(kCardWidth, kCardHeight));
    });

    bgImageView = UIImageView::create();
    bgImageView->setImage(UIImage::imageNamed("open_notification_back"));
    contentView->addSubview(bgImageView);
    bgImageView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(contentView);
        make.top.equalTo(contentView);
        make.right.equalTo(contentView);
        // 193 is kCardHeight - kButtonHeight (265 - 72), so the picture ends where the buttons
        // begin; changing either constant means changing this number too.
        make.height.equalTo(193);
    });

    labelTitle = UILabel::create();
    labelTitle->setFont(MakeSystemFont(18));
    labelTitle->setTextColor(UIColor_Extend::colorWithRGBHex(0xFFFFFF));
    labelTitle->setTextAlignment(NSTextAlignmentCenter);
    labelTitle->setText(title);
    contentView->addSubview(labelTitle);
    labelTitle->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(contentView).offset(17);
        make.centerX.equalTo(contentView);
    });

    labelMsg = UILabel::create();
    labelMsg->setFont(MakeSystemFont(13));
    labelMsg->setTextColor(UIColor_Extend::colorWithRGBHex(0xF9D4D2));
    labelMsg->setTextAlignment(NSTextAlignmentCenter);
    labelMsg->setText(message);
    contentView->addSubview(labelMsg);
    labelMsg->mas_makeConstraints([&](ConstraintMaker& make) {
        // The message hangs from the bottom of the title, so it moves along when the title's
        // height changes.
        make.top.equalTo(labelTitle->mas_bottom()).offset(8);
        make.centerX.equalTo(contentView);
    });

    // At least one title must exist before the division by count below.
    if (buttonTitles.empty()) buttonTitles.push_back("取消");
    auto count = static_cast<int64_t>(buttonTitles.size());
    // Whole-number division keeps button edges on whole points: 2 titles give 135 each, 4 titles
    // give 67 each and leave 2 points free at the right.
    auto width = static_cast<double>(static_cast<int64_t>(kCardWidth) / count);
    for (int64_t index = 0; index < count; ++index) {
        const std::string& buttonTitle = buttonTitles[static_cast<size_t>(index)];
        auto button = UIButton::create(CGRectMake(index * width, kCardHeight - kButtonHeight, width, kButtonHeight));
        button->setTitle(buttonTitle, UIControlStateNormal);
        button->titleLabel()->setFont(MakeSystemFont(16));
        // The highlighted button is found by its exact text, not by its position, so a caller gets
        // the red title only by passing kOpenNowTitle.
        button->setTitleColor(UIColor_Extend::colorWithRGBHex(buttonTitle == kOpenNowTitle ? 0xE6453C : 0x999999),
                              UIControlStateNormal);
        // The tag carries the index to buttonClick, which subtracts the same base: the second
        // button has tag 101 and reports 1.
        button->setTag(kButtonTagBase + index);
        button->addTarget(self, "buttonClick:", UIControlEventTouchUpInside);
        contentView->addSubview(button);
    }

    // Added after the picture and the buttons so that it lies above them; it covers 192.5 to 193,
    // the last half point before the buttons.
    auto line = UIView::create(CGRectMake(0, kCardHeight - kButtonHeight - 0.5, kCardWidth, 0.5));
    line->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xD2D2DA));
    contentView->addSubview(line);
}

void ZUVAlertOpenNotification::show(Completion completion) {
    // This replaces the block of an earlier call, while the show() without arguments keeps
    // whatever block is stored.
    blockCompletion_ = std::move(completion);
    show();
}

void ZUVAlertOpenNotification::show() {
    showInView(UIApplication::sharedApplication()->keyWindow());
}

void ZUVAlertOpenNotification::showInView(const std::shared_ptr<UIView>& view) {
    if (!view) return;
    if (auto window = UIApplication::sharedApplication()->keyWindow()) window->endEditing(true);
    auto self = sharedView();
    setFrame(view->bounds());
    view->addSubview(self);
    // The constraints tie the alert to the view, so they come after addSubview has put both into
    // one hierarchy.
    mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(view).insets(UIEdgeInsetsZero); });

    bgView->setAlpha(0);
    contentView->setAlpha(0);
    contentView->setTransform(CGAffineTransformMakeScale(0.01, 0.01));
    auto card = contentView;
    // The card grows from a hundredth of its size to 1.1 in 0.2 seconds and settles at its true
    // size in a further 0.1. The second step holds the card itself, so it does not depend on the
    // alert still existing.
    UIView::animateWithDuration(
        0.2,
        [this] {
            bgView->setAlpha(1);
            contentView->setAlpha(1);
            contentView->setTransform(CGAffineTransformMakeScale(1.1, 1.1));
        },
        [card](bool) { UIView::animateWithDuration(0.1, [card] { card->setTransform(CGAffineTransformIdentity); }); });
}

void ZUVAlertOpenNotification::dismiss() {
    auto self = sharedView();
    UIView::animateWithDuration(
        0.2,
        [this] {
            bgView->setAlpha(0);
            contentView->setAlpha(0);
            contentView->setTransform(CGAffineTransformMakeScale(0.01, 0.01));
        },
        [self](bool) { self->removeFromSuperview(); });
}

void ZUVAlertOpenNotification::buttonClick(const NSObjectPtr& sender) {
    auto button = std::dynamic_pointer_cast<UIView>(sender);
    if (!button) return;
    // The block runs while the alert is still on screen, and dismiss follows it. A sender that is
    // not a view has already returned above, leaving the alert open.
    if (blockCompletion_) blockCompletion_(button->tag() - kButtonTagBase);
    dismiss();
}

bool ZUVAlertOpenNotification::lookupAction(const std::string& name, ActionHandler* handler) {
    // The key must equal the text given to addTarget, colon included, or the tap will not find its
    // method here and the lookup passes on to UIView.
    static const ActionTable<ZUVAlertOpenNotification> actions{
        {"buttonClick:", &ZUVAlertOpenNotification::buttonClick}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}
