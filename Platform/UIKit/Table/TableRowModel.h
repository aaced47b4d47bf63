#pragma once
// Where the parts of a table lie: the table header view, then for each
// section its header, rows and footer, then the table footer view. Heights
// are kept per row with what goes with the row (whether the height is
// measured or only estimated, the height cache of the template-cell helper,
// selection, the cell shown) so that inserting and deleting rows carries
// them along. Positions are worked out again only after a change.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Geometry.h"
#include "NSIndexPath.h"
#include "SectionedUpdates.h"

class UITableViewCell;

struct TableRow {
    double height = 0;
    bool measured = false;               // else an estimate
    std::optional<double> cachedHeight;  // the template-cell helper's
    bool selected = false;
    std::shared_ptr<UITableViewCell> cell;  // only while updates are applied
    double top = 0;                         // worked out
};

struct TableSection {
    double headerHeight = 0;
    double footerHeight = 0;
    bool measured = false;  // header and footer heights
    std::vector<TableRow> rows;
    double top = 0;  // worked out: where the header starts
    double rowsHeight = 0;
};

using TableUpdates = SectionedUpdates;

class TableRowModel {
public:
    double headerViewHeight = 0;
    double footerViewHeight = 0;
    std::vector<TableSection> sections;

    void clear();
    // Heights changed: positions are worked out again on the next question.
    void invalidate() { dirty_ = true; }

    int64_t numberOfSections() const { return static_cast<int64_t>(sections.size()); }
    int64_t numberOfRows(int64_t section) const;
    bool contains(NSIndexPath indexPath) const;
    TableRow* row(NSIndexPath indexPath);

    double contentHeight();
    CGRect rowRect(NSIndexPath indexPath, double width);
    CGRect headerRect(int64_t section, double width);
    CGRect footerRect(int64_t section, double width);
    CGRect sectionRect(int64_t section, double width);
    CGRect footerViewRect(double width);
    // The rows that reach into [top, bottom), in order.
    std::vector<NSIndexPath> rowsBetween(double top, double bottom);
    std::optional<NSIndexPath> rowAt(double y);

    // Applies a batch (SectionedUpdates.h); `newRowCounts` are the data
    // source's counts after it. Rows that went away hand back their cells in
    // `removedCells`. False when the batch does not lead to those counts
    // (nothing is changed then).
    bool apply(const TableUpdates& updates, const std::vector<int64_t>& newRowCounts,
               std::vector<std::shared_ptr<UITableViewCell>>& removedCells);

private:
    bool dirty_ = true;
    double contentHeight_ = 0;

    void layout();
};
