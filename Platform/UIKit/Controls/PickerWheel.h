#pragma once
// One wheel of a picker: a vertical scroll view of rows of one height whose
// chosen row sits in the middle. The insets let the first and the last row
// reach the middle; a released drag comes to rest with a row there. Row
// views come from a provider and are recycled as they scroll out of sight.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "UIScrollView.h"

class PickerWheel : public UIScrollView {
public:
    // The view of a row, given a view that showed another row (or null).
    using RowViewProvider = std::function<UIViewPtr(int64_t row, const UIViewPtr& reusable)>;

    static std::shared_ptr<PickerWheel> create(RowViewProvider provider);
    bool initWithFrame(CGRect frame) override;

    // Drops every row view and shows `rows` rows of `rowHeight` anew.
    void setRows(int64_t rows, double rowHeight);
    int64_t numberOfRows() const { return rows_; }
    // Content size and insets for the current bounds (after a new frame).
    void fitToBounds();
    double rowHeight() const { return rowHeight_; }

    // The offset that puts `row` in the middle.
    CGPoint offsetForRow(int64_t row) const;
    // The row nearest the middle now; -1 without rows.
    int64_t rowAtRest() const;
    // The row under a point of this view; -1 where there is none.
    int64_t rowAtPoint(CGPoint point) const;
    // The view showing `row`, while it is in sight.
    UIViewPtr viewForRow(int64_t row) const;

    // The wheel moves towards a row the person tapped.
    bool settlingByTap = false;

    void layoutSubviews() override;

protected:
    void contentOffsetDidChange() override;
    CGPoint restingOffsetForRelease(CGPoint proposed, CGPoint velocity) override;

private:
    RowViewProvider provider_;
    int64_t rows_ = 0;
    double rowHeight_ = 0;
    std::map<int64_t, UIViewPtr> visible_;
    std::vector<UIViewPtr> reusable_;

    void updateInsets();
    void updateRowViews();
    int64_t nearestRow(double offsetY) const;
};
