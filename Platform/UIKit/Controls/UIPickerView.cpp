/*
 * Shows one PickerWheel per component, fills the wheels from the data source and delegate, and
 * turns the row at rest in each wheel into the selected row. Loading is lazy: a new data source or
 * delegate only clears `loaded_`, and the next layout or selectRow() reads the data. User movement
 * returns through the scroll view callbacks to wheelDidSettle(), which informs the delegate.
 * Selections made from code are stored directly and are not reported to it.
 */
#include "UIPickerView.h"

#include <algorithm>

#include "PickerWheel.h"
#include "UILabel.h"
#include "UITapGestureRecognizer.h"

std::shared_ptr<UIPickerView> UIPickerView::create(CGRect frame) {
    return createObject<UIPickerView>([&](UIPickerView& view) { return view.initWithFrame(frame); });
}

bool UIPickerView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setOpaque(false);
    setClipsToBounds(true);
    // The lines exist before any wheel because wheels are inserted below `topLine_`.
    topLine_ = UIView::create();
    bottomLine_ = UIView::create();
    for (const auto& line : {topLine_, bottomLine_}) {
        line->setUserInteractionEnabled(false);
        line->setBackgroundColor(UIColor::colorWithRGBValue(0xCFCFCF));
        addSubview(line);
    }
    return true;
}

std::shared_ptr<UIPickerView> UIPickerView::sharedPicker() const {
    return std::static_pointer_cast<UIPickerView>(sharedView());
}

void UIPickerView::setDataSource(const std::weak_ptr<UIPickerViewDataSource>& dataSource) {
    dataSource_ = dataSource;
    // Reading waits for the next layout, so setting the data source and the delegate one after the
    // other costs one load.
    loaded_ = false;
    setNeedsLayout();
}

void UIPickerView::setDelegate(const std::weak_ptr<UIPickerViewDelegate>& delegate) {
    delegate_ = delegate;
    loaded_ = false;
    setNeedsLayout();
}

void UIPickerView::setShowsSelectionIndicator(bool shows) {
    showsSelectionIndicator_ = shows;
    setNeedsLayout();
}

// Reading the data.

void UIPickerView::loadIfNeeded() {
    if (!loaded_) reloadAllComponents();
}

void UIPickerView::reloadAllComponents() {
    // Set before the data source and delegate are asked, so a call from them into selectRow() or
    // reloadComponent() does not start another full load.
    loaded_ = true;
    auto self = sharedPicker();
    auto dataSource = this->dataSource();
    int64_t count = dataSource ? std::max<int64_t>(0, dataSource->numberOfComponentsInPickerView(self)) : 0;
    // Wheels are added and removed only at the end. The remaining ones keep their component
    // number, which their row provider has captured, and their selection.
    while (static_cast<int64_t>(components_.size()) > count) {
        components_.back().wheel->removeFromSuperview();
        components_.pop_back();
    }
    while (static_cast<int64_t>(components_.size()) < count) {
        auto component = static_cast<int64_t>(components_.size());
        components_.push_back({makeWheel(component), -1});
        insertSubviewBelowSubview(components_.back().wheel, topLine_);
    }
    // Wheels need their frames before loading, since visible rows and resting offsets depend on
    // the bounds.
    layoutWheels();
    for (int64_t component = 0; component < count; ++component) loadComponent(component);
}

// Before the first load this loads everything, as there may be no wheel yet for the component.
void UIPickerView::reloadComponent(int64_t component) {
    if (!loaded_) {
        reloadAllComponents();
        return;
    }
    if (component < 0 || component >= static_cast<int64_t>(components_.size())) return;
    layoutWheels();
    loadComponent(component);
}

void UIPickerView::loadComponent(int64_t component) {
    auto self = sharedPicker();
    Component& entry = components_[static_cast<std::size_t>(component)];
    auto dataSource = this->dataSource();
    int64_t rows = dataSource ? std::max<int64_t>(0, dataSource->numberOfRowsInComponent(self, component)) : 0;
    double rowHeight = kDefaultRowHeight;
    // Without a delegate, or when it returns nullopt, the default height stays.
    if (auto delegate = this->delegate()) rowHeight = delegate->rowHeightForComponent(self, component).value_or(rowHeight);
    auto wheel = entry.wheel;  // a delegate may reload while rows are made
    wheel->setRows(rows, rowHeight);
    // Keeps the selection where possible: row 7 becomes 4 when 5 rows are left, the -1 of a new
    // wheel becomes 0, and no rows give -1.
    entry.selected = rows == 0 ? -1 : std::clamp<int64_t>(entry.selected, 0, rows - 1);
    // A tap's movement that this reload overtakes must not count as a choice when its animation
    // end is reported.
    wheel->settlingByTap = false;
    if (entry.selected >= 0) wheel->setContentOffsetAnimated(wheel->offsetForRow(entry.selected), false);
}

std::shared_ptr<PickerWheel> UIPickerView::makeWheel(int64_t component) {
    // The picker owns the wheel and the wheel owns this provider, so a strong reference here would
    // keep the picker alive for good.
    std::weak_ptr<UIPickerView> weakSelf = sharedPicker();
    auto wheel = PickerWheel::create([weakSelf, component](int64_t row, const UIViewPtr& reusable) -> UIViewPtr {
        auto self = weakSelf.lock();
        return self ? self->rowView(row, component, reusable) : nullptr;
    });
    wheel->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(sharedPicker()));
    wheel->addGestureRecognizer(UITapGestureRecognizer::create(sharedPicker(), "wheelTapped:"));
    return wheel;
}

// A view from the delegate wins. Otherwise the row is a centred label with the delegate's title,
// blank when there is none.
UIViewPtr UIPickerView::rowView(int64_t row, int64_t component, const UIViewPtr& reusable) {
    auto self = sharedPicker();
    auto delegate = this->delegate();
    if (delegate) {
        if (auto view = delegate->viewForRow(self, row, component, reusable)) return view;
    }
    // The recycled view may be null or a delegate's view of another class; the cast then gives
    // null and a new label is made.
    auto label = std::dynamic_pointer_cast<UILabel>(reusable);
    if (!label) {
        label = UILabel::create();
        label->setFont(UIFont::systemFontOfSize(kTitleFontSize));
        label->setTextAlignment(NSTextAlignmentCenter);
    }
    label->setText(delegate ? delegate->titleForRow(self, row, component).value_or("") : "");
    return label;
}

// Queries.

int64_t UIPickerView::numberOfComponents() const {
    // This and the four queries below read what is loaded and start no load themselves, so before
    // the first load there are 0 components, and the selected row is -1.
    return static_cast<int64_t>(components_.size());
}

int64_t UIPickerView::numberOfRowsInComponent(int64_t component) const {
    if (component < 0 || component >= static_cast<int64_t>(components_.size())) return 0;
    return components_[static_cast<std::size_t>(component)].wheel->numberOfRows();
}

CGSize UIPickerView::rowSizeForComponent(int64_t component) const {
    if (component < 0 || component >= static_cast<int64_t>(components_.size())) return CGSizeZero;
    const auto& wheel = components_[static_cast<std::size_t>(component)].wheel;
    return CGSizeMake(wheel->frame().size.width, wheel->rowHeight());
}

int64_t UIPickerView::selectedRowInComponent(int64_t component) const {
    if (component < 0 || component >= static_cast<int64_t>(components_.size())) return -1;
    return components_[static_cast<std::size_t>(component)].selected;
}

// Also null for a valid row that is out of sight, since wheels keep only visible rows.
UIViewPtr UIPickerView::viewForRow(int64_t row, int64_t component) const {
    if (component < 0 || component >= static_cast<int64_t>(components_.size())) return nullptr;
    return components_[static_cast<std::size_t>(component)].wheel->viewForRow(row);
}

void UIPickerView::selectRow(int64_t row, int64_t component, bool animated) {
    // Lets a selection made right after setting the data source work before any layout has run.
    loadIfNeeded();
    if (component < 0 || component >= static_cast<int64_t>(components_.size())) return;
    Component& entry = components_[static_cast<std::size_t>(component)];
    int64_t rows = entry.wheel->numberOfRows();
    if (row < 0 || row >= rows) return;
    // Stored before the wheel moves, so selectedRowInComponent() gives the target during the
    // animation.
    entry.selected = row;
    // With the flag down, scrollViewDidEndScrollingAnimation() ignores the end of this movement
    // and the delegate hears nothing.
    entry.wheel->settlingByTap = false;
    entry.wheel->setContentOffsetAnimated(entry.wheel->offsetForRow(row), animated);
}

// Layout.

CGSize UIPickerView::intrinsicContentSize() const {
    return CGSizeMake(UIViewNoIntrinsicMetric, kDefaultHeight);
}

CGSize UIPickerView::sizeThatFits(CGSize size) const {
    // The height is fixed whatever is offered; a width of 0 or less is replaced by 320.
    return CGSizeMake(size.width > 0 ? size.width : 320, kDefaultHeight);
}

void UIPickerView::layoutSubviews() {
    UIView::layoutSubviews();
    if (!loaded_) {
        reloadAllComponents();
        // The load has already laid out the wheels and placed their rows.
        return;
    }
    layoutWheels();
    for (auto& entry : components_) {
        // A wheel being dragged or still slowing down is left alone. The others are put back on
        // their selected row, whose offset shifts with the bounds.
        if (entry.selected < 0 || entry.wheel->isTracking() || entry.wheel->isDecelerating()) continue;
        entry.wheel->setContentOffset(entry.wheel->offsetForRow(entry.selected));
    }
}

// Adds up the fixed widths first, then divides the remaining space among the components without
// one. With a width of 320, three components, one fixed at 100, and a spacing of, say, 5, the
// other two get (320 - 100 - 10) / 2 = 105 each.
void UIPickerView::layoutWheels() {
    CGRect bounds = this->bounds();
    auto self = sharedPicker();
    auto delegate = this->delegate();
    std::size_t count = components_.size();
    std::vector<std::optional<double>> widths(count);
    double fixed = 0;
    std::size_t flexible = 0;
    for (std::size_t component = 0; component < count; ++component) {
        if (delegate) widths[component] = delegate->widthForComponent(self, static_cast<int64_t>(component));
        // A negative width counts as 0 here and in both places below.
        if (widths[component]) fixed += std::max(0.0, *widths[component]);
        else ++flexible;
    }
    double spacing = count > 1 ? kComponentSpacing * static_cast<double>(count - 1) : 0;
    // Fixed widths that use up the picker leave 0 for the others rather than a negative width.
    double shared = flexible ? std::max(0.0, bounds.size.width - fixed - spacing) / static_cast<double>(flexible) : 0;
    // When the total exceeds the picker's width, the start below stays at the left edge and the
    // surplus runs out on the right.
    double total = spacing;
    for (const auto& width : widths) total += width ? std::max(0.0, *width) : shared;
    // Wheels narrower than the picker sit in its middle.
    double x = bounds.origin.x + std::max(0.0, (bounds.size.width - total) / 2);
    double rowHeight = kDefaultRowHeight;
    for (std::size_t component = 0; component < count; ++component) {
        double width = widths[component] ? std::max(0.0, *widths[component]) : shared;
        auto& wheel = components_[component].wheel;
        wheel->setFrame(CGRectMake(x, bounds.origin.y, width, bounds.size.height));
        // The insets depend on the new height and must be right before anyone asks offsetForRow().
        wheel->fitToBounds();
        x += width + kComponentSpacing;
        // The first component alone decides the height of the band between the lines. A wheel
        // without rows set so far reports 0, and the default is used.
        if (component == 0) rowHeight = wheel->rowHeight() > 0 ? wheel->rowHeight() : rowHeight;
    }
    // With a height of 216 and rows of 32 the middle is 108: the top line starts at 92 and the
    // bottom line at 123.5, so both lie inside the band from 92 to 124.
    double middle = bounds.origin.y + bounds.size.height / 2;
    topLine_->setFrame(CGRectMake(bounds.origin.x, middle - rowHeight / 2, bounds.size.width, 0.5));
    bottomLine_->setFrame(CGRectMake(bounds.origin.x, middle + rowHeight / 2 - 0.5, bounds.size.width, 0.5));
    topLine_->setHidden(!showsSelectionIndicator_ || count == 0);
    bottomLine_->setHidden(!showsSelectionIndicator_ || count == 0);
}

// The person turns and taps the wheels.

int64_t UIPickerView::componentOfWheel(const UIScrollView* wheel) const {
    // Compares addresses, so any other scroll view gives -1, which the callers treat as nothing to
    // do.
    for (std::size_t component = 0; component < components_.size(); ++component) {
        if (components_[component].wheel.get() == wheel) return static_cast<int64_t>(component);
    }
    return -1;
}

void UIPickerView::scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView, bool decelerate) {
    // With deceleration still to come, scrollViewDidEndDecelerating() does this instead, so the
    // row is read once the wheel has stopped.
    if (!decelerate) wheelDidSettle(componentOfWheel(scrollView.get()));
}

void UIPickerView::scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) {
    wheelDidSettle(componentOfWheel(scrollView.get()));
}

void UIPickerView::scrollViewDidEndScrollingAnimation(const std::shared_ptr<UIScrollView>& scrollView) {
    int64_t component = componentOfWheel(scrollView.get());
    if (component < 0) return;
    auto wheel = components_[static_cast<std::size_t>(component)].wheel;
    // Movements started by selectRow() end here as well; only those started by a tap go on to the
    // delegate.
    if (!wheel->settlingByTap) return;
    wheel->settlingByTap = false;
    wheelDidSettle(component);
}

void UIPickerView::wheelDidSettle(int64_t component) {
    if (component < 0) return;
    // The delegate may let go of the picker in didSelectRow(), so this reference keeps it alive
    // until the call returns.
    auto keepAlive = sharedPicker();
    Component& entry = components_[static_cast<std::size_t>(component)];
    int64_t row = entry.wheel->rowAtRest();
    // Returning to the same row is no new choice, so the delegate is not called.
    if (row < 0 || row == entry.selected) return;
    // Written first so that the delegate reads the new row. `entry` is not used after the call,
    // since a reload from there may change `components_`.
    entry.selected = row;
    if (auto delegate = this->delegate()) delegate->didSelectRow(keepAlive, row, component);
}

void UIPickerView::wheelTapped(const NSObjectPtr& sender) {
    auto tap = std::dynamic_pointer_cast<UIGestureRecognizer>(sender);
    if (!tap || tap->state() != UIGestureRecognizerStateEnded) return;
    auto view = tap->view();
    int64_t component = componentOfWheel(dynamic_cast<UIScrollView*>(view.get()));
    if (component < 0) return;
    auto wheel = components_[static_cast<std::size_t>(component)].wheel;
    // Taken in the wheel's own coordinates, which scroll with the content, as rowAtPoint()
    // expects.
    int64_t row = wheel->rowAtPoint(tap->locationInView(wheel));
    if (row < 0) return;
    // A finger that stopped a turning wheel between two rows also brings a row to the middle.
    if (wheel->contentOffset() == wheel->offsetForRow(row)) {
        // No movement is needed, so the row is settled here rather than at the end of an
        // animation.
        wheelDidSettle(component);
        return;
    }
    // Raised before the animation starts, so that its end is recognised even if it comes at once.
    wheel->settlingByTap = true;
    wheel->setContentOffsetAnimated(wheel->offsetForRow(row), true);
}

bool UIPickerView::lookupAction(const std::string& name, ActionHandler* handler) {
    // One table serves all pickers. The name must match the one makeWheel() gives the recogniser;
    // names not found here go to UIView.
    static const ActionTable<UIPickerView> actions{{"wheelTapped:", &UIPickerView::wheelTapped}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}
