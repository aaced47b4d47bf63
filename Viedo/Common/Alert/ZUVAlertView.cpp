/*
 * Builds and shows an alert that covers the screen: a darkening layer with a centred box of title
 * row, message and buttons above it. init() makes the layer, then initContentView() stacks the
 * parts from the top down and hands the finished box to setContentView(), which swaps it in. The
 * title, icon and message setters store their value and run that build again, which replaces the
 * label and button members too. show() adds the view to the key window's topmost view; a tap
 * reaches buttonWithPressed(), which tells the delegate and then calls hide().
 */
#include "Common/Alert/ZUVAlertView.h"

#include <algorithm>
#include <cmath>

#include "CAKeyframeAnimation.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "NSParagraphStyle.h"
#include "NSString+Drawing.h"
#include "UIApplication.h"
#include "UIScreen.h"
#include "UIWindow.h"

namespace {

constexpr double kAnimatedAlertTop = 20;
constexpr double kAnimatedAlertIconSize = 20;
constexpr double kAnimatedAlertIconGap = 5;
constexpr double kAnimatedAlertMessageInset = 30;
constexpr double kAnimatedAlertGap = 20;
// The height initAllButtons() takes up: the gap of 20, the line of 1 and the buttons of 44 make
// 65. A change to one of those has to be carried over here, or the box no longer ends at the lower
// edge of its buttons.
constexpr double kAnimatedAlertButtonArea = 65;
constexpr double kAnimatedAlertButtonHeight = 44;
// A height limit far above what a box needs, so that only the width decides how measured text
// wraps.
constexpr double kAnimatedAlertMeasureHeight = 2000;

UIColorPtr animatedAlertColor(double red, double green, double blue) {
    return UIColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, 1);
}

UIColorPtr animatedAlertLineColor() {
    return animatedAlertColor(218, 218, 222);
}

// Serves both the measuring and the drawing of the message, so that the height reserved for the
// label accounts for the same font and line spacing.
NSAttributes animatedAlertMessageAttributes() {
    auto paragraph = NSMutableParagraphStyle::create();
    paragraph->lineSpacing = 5;
    paragraph->alignment = NSTextAlignmentCenter;
    return {{NSFontAttributeName, MakeSystemFont(12)},
            {NSForegroundColorAttributeName, animatedAlertColor(120, 120, 120)},
            {NSParagraphStyleAttributeName, paragraph}};
}

// The label is null when its text was empty at the last build; there is then nothing to restyle.
void restyleLabel(const std::shared_ptr<UILabel>& label, const UIColorPtr& color, double fontSize) {
    if (!label) return;
    if (color) label->setTextColor(color);
    if (fontSize > 0) label->setFont(MakeSystemFont(fontSize));
}

}  // namespace

std::shared_ptr<ZUVAlertView> ZUVAlertView::create() {
    return createObject<ZUVAlertView>();
}

std::shared_ptr<ZUVAlertView> ZUVAlertView::create(const std::string& title, const UIImagePtr& icon,
                                                   const std::string& message,
                                                   std::weak_ptr<ZUVAlertViewDelegate> delegate,
                                                   const std::vector<std::string>& buttonTitles) {
    return createObject<ZUVAlertView>([&](ZUVAlertView& alert) {
        return alert.initWithTitle(title, icon, message, delegate, buttonTitles);
    });
}

bool ZUVAlertView::init() {
    if (!UIView::initWithFrame(UIScreen::mainScreen()->bounds())) return false;
    // The view itself stays clear, so the dimming comes from backgroundView_ alone and can fade
    // without taking the box along.
    setBackgroundColor(UIColor::clearColor());
    backgroundView_ = UIView::create(frame());
    backgroundView_->setBackgroundColor(UIColor::blackColor());
    addSubview(backgroundView_);
    return true;
}

bool ZUVAlertView::initWithTitle(const std::string& title, const UIImagePtr& icon, const std::string& message,
                                 std::weak_ptr<ZUVAlertViewDelegate> delegate,
                                 const std::vector<std::string>& buttonTitles) {
    // init() has to come first: the box takes its width from the bounds set there, and the layer
    // must be added before the box to lie beneath it.
    if (!init()) return false;
    // The fields are filled directly and not through the setters, each of which would build a box
    // of its own.
    title_ = title;
    icon_ = icon;
    message_ = message;
    delegate_ = std::move(delegate);
    buttonTitleArray = buttonTitles;
    initContentView();
    return true;
}

// Builds a fresh box from the stored title, icon, message and buttonTitleArray. A change to
// buttonTitleArray alone shows nothing until the next build. The box is 280/320 of the view's
// width, so 350 points on a view 400 wide.
void ZUVAlertView::initContentView() {
    double boxWidth = bounds().size.width * 280 / 320;
    auto box = UIView::create();
    box->setBackgroundColor(UIColor::whiteColor());
    box->layer()->setCornerRadius(5);
    box->setClipsToBounds(true);
    // The parts of the previous box are forgotten here. A null messageLabel_ also tells
    // initAllButtons() that this build has no message, so a stale one would misplace the buttons.
    buttonArray_.clear();
    titleLabel_ = nullptr;
    messageLabel_ = nullptr;

    double height = kAnimatedAlertTop;
    // The order matters: the message is placed below titleView_, and the buttons below the message
    // or titleView_. With a one-line title row of 20, no message and some buttons, the height is
    // 20 + 20 + 65 = 105.
    height += initTitleAndIcon(box, boxWidth);
    height += initMessage(box, boxWidth);
    height += initAllButtons(box, boxWidth);
    // The size is set before setContentView() centres the box; setting this frame afterwards would
    // move it back to the top left corner.
    box->setFrame(CGRectMake(0, 0, boxWidth, height));
    setContentView(box);
}

// Lays the icon and the title side by side in titleView_ and answers the height of the taller one.
// The view is made even when both are absent, because the later steps measure from its lower edge.
double ZUVAlertView::initTitleAndIcon(const UIViewPtr& box, double boxWidth) {
    titleView_ = UIView::create();
    iconImageView_ = nullptr;
    double iconWidth = 0;
    double iconHeight = 0;
    if (icon_) {
        iconImageView_ = UIImageView::create(CGRectMake(0, 0, kAnimatedAlertIconSize, kAnimatedAlertIconSize));
        iconImageView_->setImage(icon_);
        titleView_->addSubview(iconImageView_);
        iconWidth = iconHeight = kAnimatedAlertIconSize;
    }
    CGSize titleSize = CGSizeZero;
    if (!title_.empty()) {
        auto paragraph = NSMutableParagraphStyle::create();
        paragraph->lineBreakMode = NSLineBreakByWordWrapping;
        // Room left for the title before it wraps: in a box of 280 it is 280 - (20 + 30 + 5) = 225
        // with an icon and 245 without.
        double width = boxWidth - (iconWidth + 30 + kAnimatedAlertIconGap);
        CGRect measured = NSString_Drawing::boundingRectWithSize(
            title_, CGSizeMake(width, kAnimatedAlertMeasureHeight), NSStringDrawingUsesLineFragmentOrigin,
            {{NSFontAttributeName, MakeSystemFont(14)}, {NSParagraphStyleAttributeName, paragraph}});
        // Rounded up to whole points, since a label even slightly narrower than its measured text
        // could wrap or cut it.
        titleSize = CGSizeMake(std::ceil(measured.size.width), std::ceil(measured.size.height));

        titleLabel_ = UILabel::create(
            CGRectMake(iconWidth + kAnimatedAlertIconGap, 1, titleSize.width, titleSize.height));
        titleLabel_->setText(title_);
        titleLabel_->setTextColor(animatedAlertColor(28, 28, 28));
        titleLabel_->setTextAlignment(NSTextAlignmentCenter);
        titleLabel_->setFont(MakeSystemFont(14));
        titleLabel_->setNumberOfLines(0);
        titleLabel_->setLineBreakMode(NSLineBreakByWordWrapping);
        titleView_->addSubview(titleLabel_);
    }
    double rowHeight = std::max(iconHeight, titleSize.height);
    titleView_->setFrame(
        CGRectMake(0, kAnimatedAlertTop, titleSize.width + iconWidth + kAnimatedAlertIconGap, rowHeight));
    // Only the horizontal place changes here, as the frame above already gives this vertical
    // centre.
    titleView_->setCenter(CGPointMake(boxWidth / 2, kAnimatedAlertTop + rowHeight / 2));
    box->addSubview(titleView_);
    return rowHeight;
}

// Adds nothing and leaves messageLabel_ null for an empty message. The answer includes the gap
// above the label, so the caller can simply add it up.
double ZUVAlertView::initMessage(const UIViewPtr& box, double boxWidth) {
    if (message_.empty()) return 0;
    NSAttributes attributes = animatedAlertMessageAttributes();
    // An inset on both sides: a box of 280 leaves 220 for the text.
    double width = boxWidth - 2 * kAnimatedAlertMessageInset;
    CGRect measured = NSString_Drawing::boundingRectWithSize(
        message_, CGSizeMake(width, kAnimatedAlertMeasureHeight), NSStringDrawingUsesLineFragmentOrigin, attributes);
    // The label keeps room around its (at most two) lines.
    double height = std::ceil(measured.size.height) + 30;
    messageLabel_ = UILabel::create(CGRectMake(kAnimatedAlertMessageInset,
                                               CGRectGetMaxY(titleView_->frame()) + kAnimatedAlertGap, width, height));
    messageLabel_->setAttributedText(NSAttributedString::create(message_, attributes));
    messageLabel_->setNumberOfLines(2);
    messageLabel_->setTextAlignment(NSTextAlignmentCenter);
    messageLabel_->setFont(MakeSystemFont(12));
    box->addSubview(messageLabel_);
    return height + kAnimatedAlertGap;
}

// Adds the separating line and the buttons, and answers the fixed area they fill; without titles
// the box gets neither.
double ZUVAlertView::initAllButtons(const UIViewPtr& box, double boxWidth) {
    if (buttonTitleArray.empty()) return 0;
    // Under the message, or under the title row when there is none.
    double above = messageLabel_ ? CGRectGetMaxY(messageLabel_->frame()) : CGRectGetMaxY(titleView_->frame());
    auto line = UIView::create(CGRectMake(0, above + kAnimatedAlertGap, boxWidth, 1));
    line->setBackgroundColor(animatedAlertLineColor());
    box->addSubview(line);

    double top = CGRectGetMaxY(line->frame());
    double count = static_cast<double>(buttonTitleArray.size());
    // The titles share the full width whatever their length: in a box of 280, two buttons are 140
    // wide and start at 0 and 140.
    double width = boxWidth / count;
    for (std::size_t i = 0; i < buttonTitleArray.size(); ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(static_cast<double>(i) * width, top, width, kAnimatedAlertButtonHeight));
        button->setTitle(buttonTitleArray[i], UIControlStateNormal);
        button->titleLabel()->setFont(MakeSystemFont(16));
        button->setTitleColor(animatedAlertColor(70, 130, 180), UIControlStateNormal);
        // The action is found by name through lookupAction(), so this string and the key in the
        // table there must stay the same.
        button->addTarget(sharedView(), "buttonWithPressed:", UIControlEventTouchUpInside);
        buttonArray_.push_back(button);
        box->addSubview(button);
        // Each button but the last carries a divider on its own right edge, in the button's
        // coordinates: at x 139 for a button 140 wide.
        if (i + 1 < buttonTitleArray.size()) {
            auto divider = UIView::create(CGRectMake(width - 1, 0, 1, kAnimatedAlertButtonHeight));
            divider->setBackgroundColor(animatedAlertLineColor());
            button->addSubview(divider);
        }
    }
    return kAnimatedAlertButtonArea;
}

// Also accepts a box made by the caller. A null view takes the current box away and leaves the
// alert without one. The view keeps its size, as only its centre is set, so it should be sized
// beforehand.
void ZUVAlertView::setContentView(const UIViewPtr& view) {
    if (contentView_ && contentView_ != view) contentView_->removeFromSuperview();
    contentView_ = view;
    if (!view) return;
    CGRect bounds = this->bounds();
    view->setCenter(CGPointMake(CGRectGetMidX(bounds), CGRectGetMidY(bounds)));
    // Added after the darkening layer and therefore drawn above it.
    addSubview(view);
}

// Like setIcon() and setMessage(), this makes new labels and buttons, so colours and fonts set
// through the restyling methods are lost and have to be applied again afterwards.
void ZUVAlertView::setTitle(const std::string& title) {
    title_ = title;
    initContentView();
}

void ZUVAlertView::setIcon(const UIImagePtr& icon) {
    icon_ = icon;
    initContentView();
}

void ZUVAlertView::setMessage(const std::string& message) {
    message_ = message;
    initContentView();
}

void ZUVAlertView::setTitleColor(const UIColorPtr& color, double fontSize) {
    restyleLabel(titleLabel_, color, fontSize);
}

void ZUVAlertView::setMessageColor(const UIColorPtr& color, double fontSize) {
    restyleLabel(messageLabel_, color, fontSize);
}

void ZUVAlertView::setButtonTitleColor(const UIColorPtr& color, double fontSize, std::size_t index) {
    if (index >= buttonArray_.size()) return;
    const auto& button = buttonArray_[index];
    if (color) button->setTitleColor(color, UIControlStateNormal);
    if (fontSize > 0) button->titleLabel()->setFont(MakeSystemFont(fontSize));
}

void ZUVAlertView::show() {
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (!window) return;
    auto subviews = window->subviews();
    if (subviews.empty()) return;
    const UIViewPtr& host = subviews.back();
    // Stops animations still running on the host's direct subviews before the alert joins them;
    // those deeper down are left alone.
    for (const auto& subview : host->subviews()) subview->layer()->removeAllAnimations();
    host->addSubview(sharedView());
    // The layer is created fully opaque, so it must start from 0 for the animation to have
    // something to fade in from.
    backgroundView_->setAlpha(0);
    // Held weakly, so that the animation block does not keep the layer alive.
    std::weak_ptr<UIView> layer = backgroundView_;
    UIView::animateWithDuration(kFadeDuration, [layer] {
        if (auto view = layer.lock()) view->setAlpha(kShownShadeAlpha);
    });
}

void ZUVAlertView::hide() {
    if (contentView_) contentView_->setHidden(true);
    std::weak_ptr<UIView> layer = backgroundView_;
    UIView::animateWithDuration(kFadeDuration, [layer] {
        if (auto view = layer.lock()) view->setAlpha(0);
    });
    removeFromSuperview();
}

// Separate from show(), which does not start it; without a box it does nothing.
void ZUVAlertView::showAlertAnimation() {
    if (!contentView_) return;
    auto pop = CAKeyframeAnimation::animationWithKeyPath("transform");
    // With no key times given, the scales are spread evenly over the duration: 0.9 at 0 s, 1.1 at
    // 0.15 s and 1.0 at 0.3 s. Ending at 1.0 lets the animation be removed without a jump in size.
    for (double scale : {0.9, 1.1, 1.0}) pop->values.emplace_back(CGAffineTransformMakeScale(scale, scale));
    pop->duration = 0.3;
    pop->fillMode = kCAFillModeForwards;
    pop->removedOnCompletion = true;
    contentView_->layer()->addAnimation(pop, "showAlertAnimation");
}

bool ZUVAlertView::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVAlertView> actions{{"buttonWithPressed:", &ZUVAlertView::buttonWithPressed}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

void ZUVAlertView::buttonWithPressed(const NSObjectPtr& sender) {
    auto button = std::dynamic_pointer_cast<UIButton>(sender);
    if (!button) return;
    // This strong reference keeps the alert alive through the delegate call and through hide(),
    // where the superview lets go of it.
    auto self = std::static_pointer_cast<ZUVAlertView>(sharedView());
    // The delegate is weak and may be gone by now; the alert still goes away.
    if (auto receiver = delegate_.lock()) {
        std::string title = button->titleForState(UIControlStateNormal).value_or("");
        // The index is looked up by the button's current title. A title that is not in
        // buttonTitleArray is not reported, though the alert closes all the same.
        auto found = std::find(buttonTitleArray.begin(), buttonTitleArray.end(), title);
        if (found != buttonTitleArray.end()) receiver->clickedButtonAtIndex(self, found - buttonTitleArray.begin());
    }
    hide();
}
