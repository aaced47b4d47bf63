/*
 * Turns the heights of sections and rows into positions by adding them up from top to bottom. The
 * sums are made by layout(), which the position queries call first and which does nothing until
 * dirty_ is set again. Code that changes a height in place must therefore call invalidate(), or
 * the queries answer with the old positions.
 */
#include "TableRowModel.h"

#include <algorithm>

void TableRowModel::clear() {
    sections.clear();
    dirty_ = true;
}

int64_t TableRowModel::numberOfRows(int64_t section) const {
    // A section out of range counts as empty, which lets contains() and row() take unchecked index
    // paths.
    if (section < 0 || section >= numberOfSections()) return 0;
    return static_cast<int64_t>(sections[static_cast<std::size_t>(section)].rows.size());
}

bool TableRowModel::contains(NSIndexPath indexPath) const {
    return indexPath.row >= 0 && indexPath.row < numberOfRows(indexPath.section);
}

// The pointer leads into the row vector, so it must not be kept across a change in the number of
// sections or rows.
TableRow* TableRowModel::row(NSIndexPath indexPath) {
    if (!contains(indexPath)) return nullptr;
    return &sections[static_cast<std::size_t>(indexPath.section)].rows[static_cast<std::size_t>(indexPath.row)];
}

void TableRowModel::layout() {
    if (!dirty_) return;
    // With a header view of 50, a section header of 20 and two rows of 44, the section starts at
    // 50, the rows at 70 and 114, rowsHeight is 88 and the footer starts at 158.
    double y = headerViewHeight;
    for (auto& section : sections) {
        section.top = y;
        y += section.headerHeight;
        double rowsTop = y;
        for (auto& row : section.rows) {
            row.top = y;
            y += row.height;
        }
        section.rowsHeight = y - rowsTop;
        y += section.footerHeight;
    }
    contentHeight_ = y + footerViewHeight;
    dirty_ = false;
}

double TableRowModel::contentHeight() {
    layout();
    return contentHeight_;
}

CGRect TableRowModel::rowRect(NSIndexPath indexPath, double width) {
    layout();
    const TableRow* found = row(indexPath);
    return found ? CGRectMake(0, found->top, width, found->height) : CGRectZero;
}

CGRect TableRowModel::headerRect(int64_t section, double width) {
    layout();
    if (section < 0 || section >= numberOfSections()) return CGRectZero;
    const auto& entry = sections[static_cast<std::size_t>(section)];
    return CGRectMake(0, entry.top, width, entry.headerHeight);
}

CGRect TableRowModel::footerRect(int64_t section, double width) {
    layout();
    if (section < 0 || section >= numberOfSections()) return CGRectZero;
    const auto& entry = sections[static_cast<std::size_t>(section)];
    return CGRectMake(0, entry.top + entry.headerHeight + entry.rowsHeight, width, entry.footerHeight);
}

CGRect TableRowModel::sectionRect(int64_t section, double width) {
    layout();
    if (section < 0 || section >= numberOfSections()) return CGRectZero;
    const auto& entry = sections[static_cast<std::size_t>(section)];
    return CGRectMake(0, entry.top, width, entry.headerHeight + entry.rowsHeight + entry.footerHeight);
}

CGRect TableRowModel::footerViewRect(double width) {
    layout();
    return CGRectMake(0, contentHeight_ - footerViewHeight, width, footerViewHeight);
}

std::vector<NSIndexPath> TableRowModel::rowsBetween(double top, double bottom) {
    layout();
    std::vector<NSIndexPath> found;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const auto& section = sections[s];
        double rowsTop = section.top + section.headerHeight;
        // Sections lie in ascending order, so none after this one can reach into the range.
        if (rowsTop >= bottom) break;
        if (rowsTop + section.rowsHeight <= top || section.rows.empty()) continue;
        // The first row ending below `top`.
        auto first = std::partition_point(section.rows.begin(), section.rows.end(),
                                          [&](const TableRow& row) { return row.top + row.height <= top; });
        // The search by halves above needs row bottoms that do not decrease on the way down, so
        // heights must not be negative.
        for (auto it = first; it != section.rows.end() && it->top < bottom; ++it) {
            // A row without height lies inside the range but shows nothing, so no cell is asked
            // for it.
            if (it->height > 0) found.push_back({static_cast<int64_t>(s), static_cast<int64_t>(it - section.rows.begin())});
        }
    }
    return found;
}

std::optional<NSIndexPath> TableRowModel::rowAt(double y) {
    // The range needs some extent: a row that starts exactly at y passes the test `top < bottom`
    // only if bottom is beyond y.
    auto rows = rowsBetween(y, y + 1e-9);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

bool TableRowModel::apply(const TableUpdates& updates, const std::vector<int64_t>& newRowCounts,
                          std::vector<std::shared_ptr<UITableViewCell>>& removedCells) {
    std::vector<TableRow> removed;
    if (!applySectionedUpdates(sections, &TableSection::rows, updates, newRowCounts, removed)) return false;
    for (auto& row : removed) {
        if (row.cell) removedCells.push_back(std::move(row.cell));
    }
    dirty_ = true;
    return true;
}
