/*
 * Shows one shared toast and takes it away again with two timers. A call to showImage reaches
 * show, which drops pending timers, attaches the view to the front window, applies the settings,
 * lays out the panel, fades in and starts the dismiss timer. That timer, or dismiss, leads to
 * hide, which fades out and then removes the view. The state runs Hidden, Shown, FadingOut and
 * back to Hidden, and it decides whether a hide or the end of a fade still counts. The settings
 * live on the shared object and are read when a toast is shown.
 */
#include "ToastHUD.h"

#include <algorithm>

#include "HUDFade.h"

#include "SingletonRegistry.h"
#include "UIApplication.h"
#include "UIScreen.h"
#include "UIWindow.h"
#include "UTF16.h"

namespace {
constexpr double kImageSize = 28;
constexpr double kContentPadding = 12;       // around the content
constexpr double kSpacing = 8;        // between image and text
constexpr double kMinimumPanel = 100;
constexpr double kMaximumTextWidth = 200;

// The window the toast goes over: the key window, else the frontmost
// visible one.
std::shared_ptr<UIWindow> frontWindow() {
    auto application = UIApplication::sharedApplication();
    if (auto key = application->keyWindow()) return key;
    auto windows = application->windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (!(*it)->isHidden()) return *it;
    }
    return nullptr;
}
}  // namespace

std::shared_ptr<ToastHUD> ToastHUD::sharedHUD() {
    return SingletonRegistry::shared<ToastHUD>([] {
        return createObject<ToastHUD>([](ToastHUD& hud) { return hud.initWithFrame(UIScreen::mainScreen()->bounds()); });
    });
}

bool ToastHUD::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    UIView::setBackgroundColor(UIColor::clearColor());
    setOpaque(false);
    // Starts out invisible, so the first fade-in has something to fade from.
    setAlpha(0);
    font_ = UIFont::systemFontOfSize(15);
    panel_ = UIView::create();
    panel_->layer()->setCornerRadius(14);
    panel_->setClipsToBounds(true);
    addSubview(panel_);
    imageView_ = UIImageView::create(CGRectMake(0, 0, kImageSize, kImageSize));
    panel_->addSubview(imageView_);
    statusLabel_ = UILabel::create();
    statusLabel_->setNumberOfLines(0);
    statusLabel_->setTextAlignment(NSTextAlignmentCenter);
    statusLabel_->setBackgroundColor(UIColor::clearColor());
    panel_->addSubview(statusLabel_);
    // Comes after the subviews are made, because applyStyle writes to the panel, the image view
    // and the label without checking them.
    applyStyle();
    return true;
}

ToastHUD::~ToastHUD() {
    cancelTimers();
}

void ToastHUD::setDefaultStyle(ToastHUDStyle style) {
    // Only stores the value; a toast already on screen keeps its colours until the next show calls
    // applyStyle.
    sharedHUD()->style_ = style;
}

ToastHUDStyle ToastHUD::defaultStyle() {
    return sharedHUD()->style_;
}

void ToastHUD::setMinimumDismissTimeInterval(double seconds) {
    sharedHUD()->minimumDismissTime_ = seconds;
}

double ToastHUD::minimumDismissTimeInterval() {
    return sharedHUD()->minimumDismissTime_;
}

void ToastHUD::setMaximumDismissTimeInterval(double seconds) {
    sharedHUD()->maximumDismissTime_ = seconds;
}

double ToastHUD::maximumDismissTimeInterval() {
    return sharedHUD()->maximumDismissTime_;
}

void ToastHUD::setCustomForegroundColor(const UIColorPtr& color) {
    sharedHUD()->customForeground_ = color;
}

void ToastHUD::setCustomBackgroundColor(const UIColorPtr& color) {
    sharedHUD()->customBackground_ = color;
}

void ToastHUD::setFont(const UIFontPtr& font) {
    // Null is ignored and the previous font stays, so show has a font to give the label.
    if (font) sharedHUD()->font_ = font;
}

void ToastHUD::showImage(const UIImagePtr& image, const std::string& status) {
    sharedHUD()->show(image, status);
}

void ToastHUD::dismiss() {
    // The exists check keeps a dismiss from creating the HUD just to hide it.
    if (SingletonRegistry::exists<ToastHUD>()) sharedHUD()->hide();
}

bool ToastHUD::isVisible() {
    return SingletonRegistry::exists<ToastHUD>() && sharedHUD()->state_ == State::Shown;
}

double ToastHUD::displayDurationForString(const std::string& status) {
    // With the default limits, 10 units give 1.1 s, which is raised to 5 s, while 100 units give
    // 6.5 s and stay so. The maximum is applied last, so it wins if it is set below the minimum.
    double duration = 0.5 + 0.06 * static_cast<double>(UTF16::length(status));
    return std::min(std::max(duration, minimumDismissTimeInterval()), maximumDismissTimeInterval());
}

UIViewPtr ToastHUD::hitTest(CGPoint, const std::shared_ptr<UIEvent>&) {
    return nullptr;
}

void ToastHUD::show(const UIImagePtr& image, const std::string& status) {
    // Must come first: the dismiss timer of the toast being replaced would otherwise hide the new
    // one too early.
    cancelTimers();
    placeInFrontWindow();
    applyStyle();
    // Template mode makes the image take the tint that applyStyle sets, whatever its own colours
    // are.
    imageView_->setImage(image ? image->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate) : nullptr);
    imageView_->setHidden(!image);
    statusLabel_->setFont(font_);
    statusLabel_->setText(status);
    // The hidden flags must be set before placePanel, which reads them to decide what takes up
    // room.
    statusLabel_->setHidden(status.empty());
    placePanel();
    state_ = State::Shown;
    HUDFade::fade(*this, 1, kFadeInDuration, nullptr);

    // A weak reference, so a waiting timer does not keep the HUD alive.
    std::weak_ptr<ToastHUD> weak = std::static_pointer_cast<ToastHUD>(sharedView());
    dismissTimer_ = NSTimer::timerWithTimeInterval(
        displayDurationForString(status),
        [weak](const std::shared_ptr<NSTimer>&) {
            if (auto hud = weak.lock()) hud->hide();
        },
        false);
    // Common modes: a toast goes away while a list is being scrolled too.
    dismissTimer_->addToRunLoop(RunLoopMode::Common);
}

void ToastHUD::hide() {
    // A second dismiss during the fade-out does nothing, so the fade is not started over.
    if (state_ != State::Shown) return;
    cancelTimers();
    state_ = State::FadingOut;
    std::weak_ptr<ToastHUD> weak = std::static_pointer_cast<ToastHUD>(sharedView());
    fadeTimer_ = HUDFade::fade(*this, 0, kFadeOutDuration, [weak] {
        auto hud = weak.lock();
        // If a new toast was shown during the fade, the state is Shown again and the view must
        // stay in its window.
        if (!hud || hud->state_ != State::FadingOut) return;
        hud->state_ = State::Hidden;
        hud->removeFromSuperview();
    });
}

void ToastHUD::cancelTimers() {
    if (dismissTimer_) dismissTimer_->invalidate();
    if (fadeTimer_) fadeTimer_->invalidate();
    dismissTimer_ = nullptr;
    fadeTimer_ = nullptr;
}

void ToastHUD::placeInFrontWindow() {
    auto window = frontWindow();
    // With no window to attach to, the screen's bounds still give placePanel an area to centre in.
    if (!window) {
        setFrame(UIScreen::mainScreen()->bounds());
        return;
    }
    // The front window may have changed since the last toast; in the same window the view only
    // needs to be raised above its siblings.
    if (superview() != window) window->addSubview(sharedView());
    else window->bringSubviewToFront(sharedView());
    setFrame(window->bounds());
}

void ToastHUD::applyStyle() {
    UIColorPtr foreground;
    UIColorPtr background;
    switch (style_) {
    case ToastHUDStyleDark:
        foreground = UIColor::whiteColor();
        background = UIColor::blackColor();
        break;
    case ToastHUDStyleCustom:
        foreground = customForeground_ ? customForeground_ : UIColor::blackColor();
        background = customBackground_ ? customBackground_ : UIColor::whiteColor();
        break;
    case ToastHUDStyleLight:
    // A value outside the enum gets the light colours too.
    default:
        foreground = UIColor::blackColor();
        background = UIColor::whiteColor();
        break;
    }
    panel_->setBackgroundColor(background);
    imageView_->setTintColor(foreground);
    statusLabel_->setTextColor(foreground);
}

void ToastHUD::placePanel() {
    // A hidden label counts as zero size, so a toast with only an image reserves neither text
    // height nor spacing.
    CGSize text = statusLabel_->isHidden() ? CGSizeZero : statusLabel_->sizeThatFits(CGSizeMake(kMaximumTextWidth, 0));
    text.width = std::min(text.width, kMaximumTextWidth);
    bool hasImage = !imageView_->isHidden();
    double contentWidth = std::max(hasImage ? kImageSize : 0.0, text.width);
    // Example: an image over a 60 x 18 text gives content of 60 x 54. Padding makes that 84 x 78,
    // and the minimum raises both sides to 100. The content then starts at 23, which puts the
    // image at y 23 and the text at y 59, with 23 left below.
    double contentHeight = (hasImage ? kImageSize : 0.0) + (hasImage && text.height > 0 ? kSpacing : 0.0) + text.height;
    double width = std::max(kMinimumPanel, contentWidth + 2 * kContentPadding);
    double height = std::max(kMinimumPanel, contentHeight + 2 * kContentPadding);
    CGRect bounds = this->bounds();
    // Rounding the origin keeps the panel on whole points when the halves do not divide evenly.
    panel_->setFrame(CGRectMake(std::round(CGRectGetMidX(bounds) - width / 2), std::round(CGRectGetMidY(bounds) - height / 2),
                                width, height));
    double top = (height - contentHeight) / 2;
    if (hasImage) {
        imageView_->setFrame(CGRectMake((width - kImageSize) / 2, top, kImageSize, kImageSize));
        top += kImageSize + kSpacing;
    }
    statusLabel_->setFrame(CGRectMake((width - text.width) / 2, top, text.width, text.height));
}

void ToastHUD::layoutSubviews() {
    UIView::layoutSubviews();
    // Centres the panel again whenever the view is laid out, for instance after its bounds change.
    placePanel();
}
