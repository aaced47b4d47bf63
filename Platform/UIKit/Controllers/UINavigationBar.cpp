/*
 * Shows the top item of a stack as a title, a back button and buttons on both sides. Changes to
 * the items, the style, the title attributes or the tint lead to reloadItems, which drops the old
 * views, makes new ones and asks for layout. layoutSubviews then places the side views from the
 * edges inwards and fits the title between them. leftViews_ and rightViews_ pair each shown item
 * with its view; layout, lookup and taps all work from these pairs, so they must match what is on
 * screen.
 */
#include "UINavigationBar.h"

#include <algorithm>

#include "SingletonRegistry.h"
#include "UIFont.h"

namespace {

constexpr double kNavigationBarSideMargin = 8;
constexpr double kNavigationBarMinimumButtonWidth = 44;
constexpr const char* kDefaultBackTitle = "返回";

// Set while the appearance bar itself is made, which has nothing to copy.
bool makingNavigationBarAppearance = false;

}  // namespace

std::shared_ptr<UINavigationBar> UINavigationBar::create(CGRect frame) {
    return createObject<UINavigationBar>([&](UINavigationBar& bar) { return bar.initWithFrame(frame); });
}

std::shared_ptr<UINavigationBar> UINavigationBar::appearance() {
    return SingletonRegistry::shared<UINavigationBar>([] {
        // Must be set before create(): initWithFrame would otherwise call appearance() while that
        // bar is still being made.
        makingNavigationBarAppearance = true;
        auto bar = create();
        makingNavigationBarAppearance = false;
        return bar;
    });
}

bool UINavigationBar::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    installBackground(HairlineEdge::Bottom);
    // The label has to exist before copyLook: a copied tint can lead through tintColorDidChange to
    // reloadItems, which uses titleLabel_ without a check.
    titleLabel_ = UILabel::create();
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    if (!makingNavigationBarAppearance) copyLook(*appearance());
    return true;
}

void UINavigationBar::copyLook(const UINavigationBar& from) {
    // Assigned directly, like the title attributes below: a bar being set up has no items to
    // reload.
    barStyle_ = from.barStyle_;
    setTranslucent(from.isTranslucent());
    setBarTintColor(from.barTintColor());
    setBackgroundImage(from.backgroundImage());
    setShadowImage(from.shadowImage());
    titleTextAttributes_ = from.titleTextAttributes_;
    // The appearance bar's own tint, when it was given one (else it shows the system blue).
    if (!from.tintColor()->isEqual(*UIColor::systemBlueColor())) setTintColor(from.tintColor());
}

void UINavigationBar::setBarStyle(UIBarStyle style) {
    barStyle_ = style;
    updateBackground();
    // The default title colour depends on the style too, so new background alone is not enough.
    reloadItems();
}

void UINavigationBar::setTitleTextAttributes(const NSAttributes& attributes) {
    titleTextAttributes_ = attributes;
    reloadItems();
}

UIColorPtr UINavigationBar::standardBarColor() const {
    return UIColor::colorWithWhite(barStyle_ == UIBarStyleBlack ? 0.1 : 0.97, 1);
}

// Items ----------------------------------------------------------------------

void UINavigationBar::setItems(std::vector<UINavigationItemPtr> items, bool) {
    // Null entries go out here, so the code that reads items_ need not check for them.
    std::erase(items, nullptr);
    items_ = std::move(items);
    reloadItems();
}

void UINavigationBar::pushNavigationItem(const UINavigationItemPtr& item, bool animated) {
    if (!item) return;
    // Edits a copy and hands it to setItems, which replaces the stack and reloads the views in one
    // step.
    auto items = items_;
    items.push_back(item);
    setItems(std::move(items), animated);
}

UINavigationItemPtr UINavigationBar::popNavigationItemAnimated(bool animated) {
    if (items_.empty()) return nullptr;
    auto items = items_;
    // This reference keeps the item for the caller after setItems has dropped the bar's own.
    auto popped = items.back();
    items.pop_back();
    setItems(std::move(items), animated);
    return popped;
}

// Looks for a text in order: the title of the previous item's back button item, the previous
// item's own title, the default word. A previous item titled "Photos" whose back button item has
// an empty title gives "Photos".
std::string UINavigationBar::backButtonTitle() const {
    auto back = backItem();
    if (!back) return "";
    if (back->backBarButtonItem() && !back->backBarButtonItem()->title().empty()) {
        return back->backBarButtonItem()->title();
    }
    return back->title().empty() ? kDefaultBackTitle : back->title();
}

// Answers from the last reload, and null for an item not shown on either side. Ordinary buttons
// are made anew by each reload, so a view found here should not be kept beyond the next one.
UIViewPtr UINavigationBar::viewForItem(const UIBarButtonItemPtr& item) const {
    for (const auto* side : {&leftViews_, &rightViews_}) {
        for (const auto& [shown, view] : *side) {
            if (shown == item) return view;
        }
    }
    return nullptr;
}

std::shared_ptr<UIButton> UINavigationBar::makeButton(const UIBarButtonItemPtr& item) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    NSAttributes attributes = item->titleTextAttributesForState(UIControlStateNormal);
    // The shared attributes step in as a whole and are not merged: an item with just a font of its
    // own does not get the shared colour.
    if (attributes.empty()) attributes = UIBarButtonItem::appearance()->titleTextAttributesForState(UIControlStateNormal);
    UIColorPtr color = TextAttributes::foregroundColor(attributes);
    // A colour in the attributes wins over the item's tint, and that over the bar's.
    if (!color) color = item->tintColor() ? item->tintColor() : tintColor();
    UIFontPtr font = TextAttributes::font(attributes);
    if (!font) font = item->style() == UIBarButtonItemStyleDone ? UIFont::boldSystemFontOfSize(17) : UIFont::systemFontOfSize(17);
    if (!item->title().empty()) button->setTitle(item->title(), UIControlStateNormal);
    button->setTitleColor(color, UIControlStateNormal);
    // Disabled titles keep the colour at 35 percent opacity.
    button->setTitleColor(color->colorWithAlphaComponent(0.35), UIControlStateDisabled);
    if (!item->title().empty()) button->titleLabel()->setFont(font);
    if (item->image()) button->setImage(item->image(), UIControlStateNormal);
    button->setImageEdgeInsets(item->imageInsets());
    button->setTintColor(color);
    button->setEnabled(item->isEnabled());
    // The name is resolved by lookupAction's table, so the two must be changed together.
    button->addTarget(sharedView(), "barButtonTapped:", UIControlEventTouchUpInside);
    return button;
}

UIViewPtr UINavigationBar::viewShowing(const UIBarButtonItemPtr& item) {
    // The bar holds the item and the item holds this handler; a strong reference here would keep
    // both alive in a cycle.
    std::weak_ptr<UINavigationBar> weakSelf = std::static_pointer_cast<UINavigationBar>(sharedView());
    item->setChangeHandler([weakSelf] {
        if (auto self = weakSelf.lock()) self->reloadItems();
    });
    if (item->customView()) return item->customView();
    if (item->isFixedSpace()) {
        // Room only: nothing to see or touch.
        auto space = UIView::create();
        space->setUserInteractionEnabled(false);
        return space;
    }
    return makeButton(item);
}

// Rebuilds everything from the top item, so it can be called after any change. Old views go first,
// since the lists and pointers to them are about to be overwritten. Without a top item the bar is
// left bare.
void UINavigationBar::reloadItems() {
    for (auto* side : {&leftViews_, &rightViews_}) {
        for (const auto& [item, view] : *side) {
            // A caller's custom view may sit in another parent by now; then it stays there.
            if (view->superview().get() == this) view->removeFromSuperview();
        }
        side->clear();
    }
    if (backButton_) backButton_->removeFromSuperview();
    backButton_ = nullptr;
    if (titleView_) titleView_->removeFromSuperview();
    titleView_ = nullptr;
    titleLabel_->removeFromSuperview();

    auto top = topItem();
    if (!top) return;
    std::weak_ptr<UINavigationBar> weakSelf = std::static_pointer_cast<UINavigationBar>(sharedView());
    // The title and button lists belong to the top item, so its changes must trigger a reload as
    // well as those of the single buttons.
    top->setChangeHandler([weakSelf] {
        if (auto self = weakSelf.lock()) self->reloadItems();
    });

    if (top->titleView()) {
        titleView_ = top->titleView();
        addSubview(titleView_);
    } else {
        UIFontPtr font = TextAttributes::font(titleTextAttributes_);
        UIColorPtr color = TextAttributes::foregroundColor(titleTextAttributes_);
        titleLabel_->setFont(font ? font : UIFont::boldSystemFontOfSize(17));
        titleLabel_->setTextColor(color ? color : barStyle_ == UIBarStyleBlack ? UIColor::whiteColor()
                                                                            : UIColor::blackColor());
        titleLabel_->setText(top->title());
        // With an empty title the label stays without a superview, which layoutSubviews reads as
        // no title.
        if (!top->title().empty()) addSubview(titleLabel_);
    }

    // Left items take the back button's place unless the top item asks for both. With a previous
    // item and one left button, the back button shows if leftItemsSupplementBackButton() is true.
    bool showsBack = backItem() && !top->hidesBackButton() &&
                     (top->leftBarButtonItems().empty() || top->leftItemsSupplementBackButton());
    if (showsBack) {
        backButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        backButton_->setTitle(backButtonTitle(), UIControlStateNormal);
        backButton_->setTitleColor(tintColor(), UIControlStateNormal);
        backButton_->titleLabel()->setFont(UIFont::systemFontOfSize(17));
        backButton_->addTarget(sharedView(), "backButtonTapped", UIControlEventTouchUpInside);
        addSubview(backButton_);
    }
    for (const auto& item : top->leftBarButtonItems()) {
        auto view = viewShowing(item);
        leftViews_.emplace_back(item, view);
        addSubview(view);
    }
    // The order is kept for layout: the first right item ends up nearest the right edge.
    for (const auto& item : top->rightBarButtonItems()) {
        auto view = viewShowing(item);
        rightViews_.emplace_back(item, view);
        addSubview(view);
    }
    setNeedsLayout();
}

void UINavigationBar::tintColorDidChange() {
    // Buttons get their colour when they are made, so a new tint needs new buttons.
    reloadItems();
}

// Layout -----------------------------------------------------------------------

void UINavigationBar::layoutSubviews() {
    CGRect bounds = this->bounds();
    // Content sits at the bottom and extra height stays above it. If the content height is 44, a
    // bar 64 high gives contentTop 20 and contentMiddle 42.
    double contentTop = bounds.size.height - UINavigationBarContentHeight;
    double contentMiddle = contentTop + UINavigationBarContentHeight / 2;
    // Buttons take the content height and at least a finger's width; views
    // of the caller's keep their size and are centred on the content line.
    auto place = [&](const UIViewPtr& view, bool isButton, double x, bool fromLeft) {
        CGSize size = view->frame().size;
        if (isButton) {
            size = view->sizeThatFits(CGSizeMake(bounds.size.width, UINavigationBarContentHeight));
            size.width = std::max(size.width, kNavigationBarMinimumButtonWidth);
            size.height = UINavigationBarContentHeight;
        }
        // x is the view's outer edge: its left side when placed from the left, its right side
        // otherwise. A width of 60 at x = 312 from the right starts at 252. The width is returned
        // so the caller can move its edge on.
        double left = fromLeft ? x : x - size.width;
        view->setFrame(CGRectMake(left, contentMiddle - size.height / 2, size.width, size.height));
        return size.width;
    };

    // Marks where the next left view starts. A back button 60 wide moves it from 8 to 68.
    double leftEdge = kNavigationBarSideMargin;
    if (backButton_) leftEdge += place(backButton_, true, leftEdge, true);
    for (const auto& [item, view] : leftViews_) {
        if (item->isFixedSpace()) {
            // A space just moves the edge: from 8, a width of 10 gives 18 and a width of -10 gives
            // -2.
            leftEdge += item->width();
            view->setFrame(CGRectMake(leftEdge, contentMiddle, 0, 0));
        } else {
            leftEdge += place(view, !item->customView(), leftEdge, true);
        }
    }
    // Mirrors the left side, so widths are subtracted: a bar 320 wide starts at 312, and a space
    // of 10 moves that to 302.
    double rightEdge = bounds.size.width - kNavigationBarSideMargin;
    for (const auto& [item, view] : rightViews_) {
        if (item->isFixedSpace()) {
            rightEdge -= item->width();
            view->setFrame(CGRectMake(rightEdge, contentMiddle, 0, 0));
        } else {
            rightEdge -= place(view, !item->customView(), rightEdge, false);
        }
    }

    UIViewPtr title = titleView_ ? titleView_ : titleLabel_->superview() ? UIViewPtr(titleLabel_) : nullptr;
    if (!title) return;
    CGSize size = titleView_ ? titleView_->frame().size : titleLabel_->sizeThatFits(bounds.size);
    // The edges can cross when the buttons fill the bar; the inner max then gives a width of 0
    // instead of a negative one.
    size.width = std::min(size.width, std::max(0.0, rightEdge - leftEdge));
    size.height = std::min(size.height, UINavigationBarContentHeight);
    // Centred on the bar, pushed aside by the buttons when they reach it.
    double x = (bounds.size.width - size.width) / 2;
    // std::clamp needs a lower bound no greater than the upper, which the max ensures. In a bar
    // 320 wide, a title of 100 is centred at 110; with edges at 150 and 312 the range is 150 to
    // 212, so it moves to 150.
    x = std::clamp(x, leftEdge, std::max(leftEdge, rightEdge - size.width));
    title->setFrame(CGRectMake(x, contentMiddle - size.height / 2, size.width, size.height));
}

// Taps -------------------------------------------------------------------------

bool UINavigationBar::lookupAction(const std::string& name, ActionHandler* handler) {
    // One table serves all bars, so the lookup passes in the bar to act on; names it lacks go to
    // UIView.
    static const ActionTable<UINavigationBar> actions{{"barButtonTapped:", &UINavigationBar::barButtonTapped},
                                                      {"backButtonTapped", &UINavigationBar::backButtonTapped}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

void UINavigationBar::barButtonTapped(const NSObjectPtr& sender) {
    for (const auto* side : {&leftViews_, &rightViews_}) {
        for (const auto& [item, view] : *side) {
            if (view == sender) {
                item->sendAction(view);
                // Leaves at once: the action may have caused a reload, which clears the lists this
                // loop walks.
                return;
            }
        }
    }
}

void UINavigationBar::backButtonTapped() {
    auto top = topItem();
    if (!top) return;
    auto delegate = delegate_.lock();
    // The delegate can refuse, and the stack then stays as it is; without a delegate the bar pops
    // by itself.
    if (!delegate || delegate->shouldPopItem(*this, top)) popNavigationItemAnimated(true);
}
