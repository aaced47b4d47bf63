/*
 * Lays out one button per title in a clipping bar view and draws a rounded bar with an arrow
 * behind them. The entries are added in create, before placeForTarget, which takes the full width
 * from the last button, fits the menu into the bounds and settles the arrow's side and position
 * for drawRect. A tap travels by action name to entryTapped, which passes the button's tag to the
 * callback as the index.
 */
#include "UIMenuView.h"

#include <algorithm>

#include "NSString+Drawing.h"
#include "UIColor.h"
#include "UIBezierPath.h"
#include "UIFont.h"
#include "UIGraphics.h"

namespace {

UIColorPtr menuBarColor() { return UIColor::colorWithWhite(0.13, 0.94); }

}  // namespace

std::shared_ptr<UIMenuView> UIMenuView::create(const std::vector<std::string>& titles,
                                               std::function<void(size_t)> onEntryTapped) {
    auto view = createObject<UIMenuView>([](UIMenuView& v) { return v.initWithFrame(CGRectZero); });
    view->onEntryTapped_ = std::move(onEntryTapped);
    // The bar and its arrow are drawn; around them the menu is see-through.
    view->setBackgroundColor(UIColor::clearColor());
    view->setOpaque(false);
    view->bar_ = UIView::create();
    view->bar_->setClipsToBounds(true);
    view->addSubview(view->bar_);
    view->addEntries(titles);
    return view;
}

void UIMenuView::addEntries(const std::vector<std::string>& titles) {
    auto font = UIFont::systemFontOfSize(kFontSize);
    auto self = shared_from_this();
    double x = 0;
    for (size_t index = 0; index < titles.size(); ++index) {
        if (index > 0) {
            // A hairline between neighbouring entries.
            auto separator = UIView::create(CGRectMake(x, 8, 0.5, kBarHeight - 16));
            separator->setBackgroundColor(UIColor::colorWithWhite(1, 0.35));
            bar_->addSubview(separator);
        }
        // Titles 28 and 56 wide give buttons 52 and 80 wide; the second starts at 52 and the bar
        // ends at 132.
        double width = NSString_Drawing::sizeWithAttributes(titles[index], {{NSFontAttributeName, font}}).width +
                       2 * kEntryPadding;
        auto button = UIButton::create(CGRectMake(x, 0, width, kBarHeight));
        button->setTitle(titles[index], UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithWhite(1, 0.5), UIControlStateHighlighted);
        button->titleLabel()->setFont(font);
        button->setTag(static_cast<int64_t>(index));
        button->addTarget(self, "entryTapped:", UIControlEventTouchUpInside);
        bar_->addSubview(button);
        buttons_.push_back(button);
        x += width;
    }
    bar_->setFrame(CGRectMake(0, 0, x, kBarHeight));
    setFrame(CGRectMake(0, 0, x, kBarHeight + kArrowHeight));
}

void UIMenuView::placeForTarget(CGRect target, CGRect bounds) {
    const double height = kBarHeight + kArrowHeight;
    const double left = CGRectGetMinX(bounds) + kMargin;
    const double right = CGRectGetMaxX(bounds) - kMargin;
    const double top = CGRectGetMinY(bounds) + kMargin;
    const double bottom = CGRectGetMaxY(bounds) - kMargin;

    // The last button still gives the full width after an earlier placement has narrowed the
    // frame. When the bounds are narrower than that, the bar clips the rest.
    double width = std::min(CGRectGetMaxX(buttons_.empty() ? CGRectZero : buttons_.back()->frame()),
                            std::max(0.0, right - left));
    // The inner max keeps the upper limit from dropping below the lower one, which std::clamp
    // requires.
    double x = std::clamp(CGRectGetMidX(target) - width / 2, left, std::max(left, right - width));

    double above = CGRectGetMinY(target) - kGap - height;
    // The menu is 36 + 8 = 44 high. With bounds starting at 0, a target at y 100 puts it at 100 -
    // 2 - 44 = 54, which fits. A target at y 40 gives -6, less than the margin of 8, so the menu
    // goes below.
    arrowUp_ = above < top;
    double y = arrowUp_ ? CGRectGetMaxY(target) + kGap : above;
    // Staying inside the bounds wins over clearing the target, so the menu may cover a target that
    // leaves no room on either side.
    y = std::clamp(y, top, std::max(top, bottom - height));

    // The arrow leaves the rounded corners whole.
    const double inset = kCornerRadius + kArrowWidth / 2;
    // The inset is 6 + 8 = 14, so a bar 132 wide keeps the tip between 14 and 118. At 28 or less
    // there is no room to shift it, and it is centred.
    arrowX_ = width > 2 * inset ? std::clamp(CGRectGetMidX(target) - x, inset, width - inset) : width / 2;

    setFrame(CGRectMake(x, y, width, height));
    bar_->setFrame(CGRectMake(0, arrowUp_ ? kArrowHeight : 0, width, kBarHeight));
    // The arrow may move or flip even when the frame's size stays the same, so the drawing has to
    // be renewed.
    setNeedsDisplay();
}

void UIMenuView::drawRect(CGRect) {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    const CGRect bar = bar_->frame();
    context->setFillColor(menuBarColor());
    context->beginPath();
    context->addPath(UIBezierPath::bezierPathWithRoundedRect(bar, kCornerRadius)->cgPath());
    // The arrow's base lies on the bar edge that faces the target. As y grows downwards, an upward
    // tip is found by subtracting.
    const double base = arrowUp_ ? CGRectGetMinY(bar) : CGRectGetMaxY(bar);
    const double tip = arrowUp_ ? base - kArrowHeight : base + kArrowHeight;
    context->moveToPoint(arrowX_ - kArrowWidth / 2, base);
    context->addLineToPoint(arrowX_, tip);
    context->addLineToPoint(arrowX_ + kArrowWidth / 2, base);
    context->closePath();
    context->fillPath();
}

bool UIMenuView::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<UIMenuView> actions{{"entryTapped:", &UIMenuView::entryTapped}};
    // Names not in the table go on to UIView, so inherited actions keep working.
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

void UIMenuView::entryTapped(const NSObjectPtr& sender) {
    auto button = std::dynamic_pointer_cast<UIButton>(sender);
    if (!button || !onEntryTapped_) return;
    // The tap usually takes the bar away: keep it and its callback alive
    // until the call returns.
    auto self = shared_from_this();
    auto callback = onEntryTapped_;
    callback(static_cast<size_t>(button->tag()));
}
