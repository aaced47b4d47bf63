/*
 * Lays out a panel inside a full-size view and moves it through three states: Hidden, Shown and
 * Hiding. Content setters go through updateContent, which fits the view tree to the mode, and
 * geometry setters just ask for layout; placePanel then works out the frames. Showing calls off
 * both timers, while hiding starts a fade whose end calls finishHiding, the one place where the
 * HUD becomes Hidden again.
 */
#include "PanelHUD.h"

#include <algorithm>
#include <cmath>

#include "HUDFade.h"

namespace {
constexpr double kCustomViewToTextGap = 4;  // between the custom view and the text
}

std::shared_ptr<PanelHUD> PanelHUD::showHUDAddedTo(const UIViewPtr& view, bool animated) {
    if (!view) return nullptr;
    auto hud = createWithView(view);
    hud->removeFromSuperViewOnHide = true;
    view->addSubview(hud);
    hud->showAnimated(animated);
    return hud;
}

bool PanelHUD::hideHUDForView(const UIViewPtr& view, bool animated) {
    auto hud = HUDForView(view);
    if (!hud) return false;
    hud->removeFromSuperViewOnHide = true;
    hud->hideAnimated(animated);
    return true;
}

// Walks from the back because later subviews lie on top. A HUD that was added but never shown is
// found too; one fading out is passed over, so a newer or lower one can be answered.
std::shared_ptr<PanelHUD> PanelHUD::HUDForView(const UIViewPtr& view) {
    if (!view) return nullptr;
    auto subviews = view->subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        auto hud = std::dynamic_pointer_cast<PanelHUD>(*it);
        if (hud && hud->state_ != State::Hiding) return hud;
    }
    return nullptr;
}

std::shared_ptr<PanelHUD> PanelHUD::createWithView(const UIViewPtr& view) {
    return create(view ? view->bounds() : CGRectZero);
}

std::shared_ptr<PanelHUD> PanelHUD::create(CGRect frame) {
    return createObject<PanelHUD>([&](PanelHUD& hud) { return hud.initWithFrame(frame); });
}

bool PanelHUD::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setOpaque(false);
    setBackgroundColor(UIColor::clearColor());
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // Matches the Hidden state and gives the first fade its starting point.
    setAlpha(0);
    contentColor_ = UIColor::colorWithWhite(0, 0.7);

    backgroundView_ = PanelHUDBackgroundView::create(bounds());
    backgroundView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    addSubview(backgroundView_);

    bezelView_ = PanelHUDBackgroundView::create();
    bezelView_->setStyle(PanelHUDBackgroundStyleBlur);
    bezelView_->setColor(UIColor::colorWithWhite(0.8, 0.6));
    bezelView_->layer()->setCornerRadius(5);
    bezelView_->setClipsToBounds(true);
    // Added after the background view so that the panel lies above it.
    addSubview(bezelView_);

    label_ = UILabel::create();
    label_->setFont(UIFont::boldSystemFontOfSize(16));
    label_->setTextAlignment(NSTextAlignmentCenter);
    label_->setNumberOfLines(0);
    label_->setBackgroundColor(UIColor::clearColor());
    bezelView_->addSubview(label_);
    // Uses the label and the content colour, so it has to come after both are set.
    updateContent();
    return true;
}

PanelHUD::~PanelHUD() {
    cancelTimers();
}

void PanelHUD::setMode(PanelHUDMode mode) {
    mode_ = mode;
    updateContent();
}

void PanelHUD::setCustomView(const UIViewPtr& view) {
    // The old view leaves the panel before its pointer is lost; setting the same view again leaves
    // it in place.
    if (customView_ && customView_ != view) customView_->removeFromSuperview();
    customView_ = view;
    updateContent();
}

void PanelHUD::setContentColor(const UIColorPtr& color) {
    contentColor_ = color;
    updateContent();
}

void PanelHUD::setOffset(CGPoint offset) {
    offset_ = offset;
    setNeedsLayout();
}

void PanelHUD::setMargin(double margin) {
    margin_ = margin;
    setNeedsLayout();
}

void PanelHUD::setMinSize(CGSize size) {
    minSize_ = size;
    setNeedsLayout();
}

// The custom view is in the panel only while the mode shows it, and is added only when not already
// there.
void PanelHUD::updateContent() {
    label_->setTextColor(contentColor_);
    if (customView_) {
        bool shown = mode_ == PanelHUDModeCustomView;
        if (shown && customView_->superview() != bezelView_) bezelView_->addSubview(customView_);
        if (!shown) customView_->removeFromSuperview();
        customView_->setTintColor(contentColor_);
    }
    setNeedsLayout();
}

void PanelHUD::placePanel() {
    CGRect bounds = this->bounds();
    bool showsCustomView = mode_ == PanelHUDModeCustomView && customView_;
    CGSize custom;
    if (showsCustomView) {
        custom = customView_->intrinsicContentSize();
        // A negative intrinsic size means the view has no natural size in that direction, so its
        // present bounds are used.
        if (custom.width < 0 || custom.height < 0) custom = customView_->bounds().size;
    }
    // Leaves two margins inside the panel and two outside: 320 wide with a margin of 20 gives the
    // text 240 and a panel of 280 around it. The floor of zero covers a HUD narrower than its
    // margins.
    double maximumTextWidth = std::max(0.0, bounds.size.width - 4 * margin_);
    CGSize text = label_->text().empty() ? CGSizeZero : label_->sizeThatFits(CGSizeMake(maximumTextWidth, 0));
    text.width = std::min(text.width, maximumTextWidth);

    double contentWidth = std::max(custom.width, text.width);
    // The gap counts only between two parts that have height: an image 40 high over text 20 high
    // makes 64, and a panel of 104 with margins of 20.
    double contentHeight = custom.height + text.height + (custom.height > 0 && text.height > 0 ? kCustomViewToTextGap : 0);
    double width = std::max(minSize_.width, contentWidth + 2 * margin_);
    double height = std::max(minSize_.height, contentHeight + 2 * margin_);
    bezelView_->setFrame(CGRectMake(std::round(CGRectGetMidX(bounds) + offset_.x - width / 2),
                                    std::round(CGRectGetMidY(bounds) + offset_.y - height / 2), width, height));

    // Centres the content when minSize makes the panel taller: 64 of content in a height of 200
    // starts at 68.
    double top = (height - contentHeight) / 2;
    if (showsCustomView) {
        customView_->setFrame(CGRectMake((width - custom.width) / 2, top, custom.width, custom.height));
        top += custom.height + (text.height > 0 ? kCustomViewToTextGap : 0);
    }
    label_->setFrame(CGRectMake((width - text.width) / 2, top, text.width, text.height));
}

void PanelHUD::layoutSubviews() {
    UIView::layoutSubviews();
    backgroundView_->setFrame(bounds());
    placePanel();
}

void PanelHUD::showAnimated(bool animated) {
    // A delayed hide or the end of a running fade-out would otherwise still act on the HUD now
    // being shown.
    cancelTimers();
    state_ = State::Shown;
    // Gives the panel its frame before the fade starts, without waiting for a layout pass.
    placePanel();
    HUDFade::fade(*this, 1, animated ? kFadeDuration : 0, nullptr);
}

void PanelHUD::hideAnimated(bool animated) {
    // Keeps the completion from running for a HUD that is not on show. A second call during a
    // fade-out goes on, and replaces the fade timer so that the completion runs once.
    if (state_ == State::Hidden) return;
    if (hideTimer_) hideTimer_->invalidate();
    hideTimer_ = nullptr;
    // Set before the fade: without animation finishHiding runs inside the fade call and does
    // nothing unless the state is Hiding.
    state_ = State::Hiding;
    // The HUD owns the timer and the timer owns the block, so a strong pointer here would make a
    // cycle.
    std::weak_ptr<PanelHUD> weak = std::static_pointer_cast<PanelHUD>(sharedView());
    if (fadeTimer_) fadeTimer_->invalidate();
    fadeTimer_ = HUDFade::fade(*this, 0, animated ? kFadeDuration : 0, [weak] {
        if (auto hud = weak.lock()) hud->finishHiding();
    });
}

void PanelHUD::hideAnimatedAfterDelay(bool animated, double delay) {
    // A new delay replaces the one still waiting. Call this after showAnimated, which cancels it.
    if (hideTimer_) hideTimer_->invalidate();
    std::weak_ptr<PanelHUD> weak = std::static_pointer_cast<PanelHUD>(sharedView());
    hideTimer_ = NSTimer::timerWithTimeInterval(
        delay,
        [weak, animated](const std::shared_ptr<NSTimer>&) {
            if (auto hud = weak.lock()) hud->hideAnimated(animated);
        },
        false);
    hideTimer_->addToRunLoop(RunLoopMode::Common);
}

void PanelHUD::finishHiding() {
    if (state_ != State::Hiding) return;
    // The state changes and the HUD leaves its superview before the completion runs, so the
    // completion can show it again.
    state_ = State::Hidden;
    auto keepAlive = sharedView();  // the superview may hold the last reference
    if (removeFromSuperViewOnHide) removeFromSuperview();
    if (completionBlock) {
        auto completion = completionBlock;  // it may replace itself
        completion();
    }
}


// Leaves state_ alone; a caller that cuts a fade-out short has to set it, as showAnimated does.
void PanelHUD::cancelTimers() {
    if (hideTimer_) hideTimer_->invalidate();
    if (fadeTimer_) fadeTimer_->invalidate();
    hideTimer_ = nullptr;
    fadeTimer_ = nullptr;
}
