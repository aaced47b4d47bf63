/*
 * Keeps row views only for the part of the content in sight. New rows, layout and scrolling all
 * lead to updateRowViews(), which parks views that left the bounds in `reusable_` and asks the
 * provider for the missing ones. Row positions and resting offsets differ by the top inset, which
 * offsetForRow() and nearestRow() apply in opposite directions.
 */
#include "PickerWheel.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<PickerWheel> PickerWheel::create(RowViewProvider provider) {
    auto wheel = createObject<PickerWheel>([](PickerWheel& view) { return view.initWithFrame(CGRectZero); });
    if (wheel) wheel->provider_ = std::move(provider);
    return wheel;
}

bool PickerWheel::initWithFrame(CGRect frame) {
    if (!UIScrollView::initWithFrame(frame)) return false;
    showsVerticalScrollIndicator = false;
    showsHorizontalScrollIndicator = false;
    scrollsToTop = false;
    alwaysBounceVertical = true;
    setClipsToBounds(true);
    setBackgroundColor(UIColor::clearColor());
    return true;
}

void PickerWheel::setRows(int64_t rows, double rowHeight) {
    // The views go back to the pool because their row numbers may mean something else after the
    // change.
    for (auto& [row, view] : visible_) {
        view->removeFromSuperview();
        reusable_.push_back(view);
    }
    visible_.clear();
    rows_ = std::max<int64_t>(0, rows);
    // At least 1, so the divisions by the row height stay finite.
    rowHeight_ = std::max(1.0, rowHeight);
    fitToBounds();
    updateRowViews();
}

void PickerWheel::updateInsets() {
    // Bounds 216 high and rows of 32 give (216 - 32) / 2 = 92, so row 0 rests at offset -92 and
    // row 3 at 96 - 92 = 4.
    double inset = std::max(0.0, (bounds().size.height - rowHeight_) / 2);
    setContentInset(UIEdgeInsetsMake(inset, 0, inset, 0));
}

CGPoint PickerWheel::offsetForRow(int64_t row) const {
    return CGPointMake(0, static_cast<double>(row) * rowHeight_ - contentInset().top);
}

int64_t PickerWheel::nearestRow(double offsetY) const {
    if (rows_ == 0) return -1;
    double row = std::round((offsetY + contentInset().top) / rowHeight_);
    // An offset bounced past either end still maps to the first or last row.
    return std::clamp<int64_t>(static_cast<int64_t>(row), 0, rows_ - 1);
}

int64_t PickerWheel::rowAtRest() const {
    return nearestRow(contentOffset().y);
}

int64_t PickerWheel::rowAtPoint(CGPoint point) const {
    // The point is in content coordinates, so no inset is applied.
    if (point.y < 0) return -1;
    auto row = static_cast<int64_t>(std::floor(point.y / rowHeight_));
    return row < rows_ ? row : -1;
}

UIViewPtr PickerWheel::viewForRow(int64_t row) const {
    auto it = visible_.find(row);
    return it == visible_.end() ? nullptr : it->second;
}

CGPoint PickerWheel::restingOffsetForRelease(CGPoint proposed, CGPoint) {
    int64_t row = nearestRow(proposed.y);
    return row < 0 ? proposed : offsetForRow(row);
}

void PickerWheel::contentOffsetDidChange() {
    updateRowViews();
}

void PickerWheel::fitToBounds() {
    setContentSize(CGSizeMake(bounds().size.width, static_cast<double>(rows_) * rowHeight_));
    updateInsets();
}

void PickerWheel::layoutSubviews() {
    UIScrollView::layoutSubviews();
    fitToBounds();
    for (auto& [row, view] : visible_) {
        view->setFrame(CGRectMake(0, static_cast<double>(row) * rowHeight_, bounds().size.width, rowHeight_));
    }
    updateRowViews();
}

void PickerWheel::updateRowViews() {
    CGRect visible = bounds();
    int64_t first = 0;
    int64_t last = -1;
    if (rows_ > 0 && visible.size.height > 0) {
        first = std::max<int64_t>(0, static_cast<int64_t>(std::floor(CGRectGetMinY(visible) / rowHeight_)));
        // For y from -92 to 124 and rows of 32, `first` is -3 raised to 0 and `last` is 4 - 1 = 3.
        // A row starting exactly at the bottom edge is left out.
        last = std::min<int64_t>(rows_ - 1, static_cast<int64_t>(std::ceil(CGRectGetMaxY(visible) / rowHeight_)) - 1);
    }
    // Recycling comes first so that the loop below can reuse these views in the same pass.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (it->first < first || it->first > last) {
            it->second->removeFromSuperview();
            reusable_.push_back(it->second);
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    for (int64_t row = first; row <= last; ++row) {
        if (visible_.count(row)) continue;
        UIViewPtr reusable;
        if (!reusable_.empty()) {
            reusable = reusable_.back();
            reusable_.pop_back();
        }
        UIViewPtr view = provider_ ? provider_(row, reusable) : nullptr;
        // A row without a view stays unrecorded and is asked for again on the next pass.
        if (!view) continue;
        view->setFrame(CGRectMake(0, static_cast<double>(row) * rowHeight_, bounds().size.width, rowHeight_));
        addSubview(view);
        visible_[row] = view;
    }
}
