#include "TableRowModel.h"

#include <algorithm>

void TableRowModel::clear() {
    sections.clear();
    dirty_ = true;
}

int64_t TableRowModel::numberOfRows(int64_t section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return static_cast<int64_t>(sections[static_cast<std::size_t>(section)].rows.size());
}

bool TableRowModel::contains(NSIndexPath indexPath) const {
    return indexPath.row >= 0 && indexPath.row < numberOfRows(indexPath.section);
}

TableRow* TableRowModel::row(NSIndexPath indexPath) {
    if (!contains(indexPath)) return nullptr;
    return &sections[static_cast<std::size_t>(indexPath.section)].rows[static_cast<std::size_t>(indexPath.row)];
}

void TableRowModel::layout() {
    if (!dirty_) return;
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
        if (rowsTop >= bottom) break;
        if (rowsTop + section.rowsHeight <= top || section.rows.empty()) continue;
        // The first row ending below `top`.
        auto first = std::partition_point(section.rows.begin(), section.rows.end(),
                                          [&](const TableRow& row) { return row.top + row.height <= top; });
        for (auto it = first; it != section.rows.end() && it->top < bottom; ++it) {
            if (it->height > 0) found.push_back({static_cast<int64_t>(s), static_cast<int64_t>(it - section.rows.begin())});
        }
    }
    return found;
}

std::optional<NSIndexPath> TableRowModel::rowAt(double y) {
    auto rows = rowsBetween(y, y + 1e-9);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

bool TableRowModel::apply(const TableUpdates& updates, const std::vector<int64_t>& newRowCounts,
                          std::vector<std::shared_ptr<UITableViewCell>>& removedCells) {
    std::vector<std::shared_ptr<UITableViewCell>> removed;
    std::vector<TableSection> old = sections;
    for (const auto& path : updates.reloadedRows) {
        if (!contains(path)) continue;
        auto& row = old[static_cast<std::size_t>(path.section)].rows[static_cast<std::size_t>(path.row)];
        if (row.cell) removed.push_back(row.cell);
        row = TableRow{};
    }

    // What is left of the old sections, in order.
    std::vector<TableSection> survivors;
    for (std::size_t s = 0; s < old.size(); ++s) {
        auto& section = old[s];
        bool sectionGoes = updates.deletedSections.count(static_cast<int64_t>(s)) != 0;
        std::vector<TableRow> kept;
        for (std::size_t r = 0; r < section.rows.size(); ++r) {
            auto& row = section.rows[r];
            bool rowGoes = sectionGoes || updates.deletedRows.count({static_cast<int64_t>(s), static_cast<int64_t>(r)});
            if (!rowGoes) kept.push_back(std::move(row));
            else if (row.cell) removed.push_back(row.cell);
        }
        if (sectionGoes) continue;
        section.rows = std::move(kept);
        survivors.push_back(std::move(section));
    }

    // Sections as they are now: new ones where inserted, the survivors in between.
    std::vector<TableSection> result;
    auto next = survivors.begin();
    for (std::size_t s = 0; s < newRowCounts.size(); ++s) {
        if (updates.insertedSections.count(static_cast<int64_t>(s))) {
            TableSection fresh;
            fresh.rows.resize(static_cast<std::size_t>(std::max<int64_t>(0, newRowCounts[s])));
            result.push_back(std::move(fresh));
        } else {
            if (next == survivors.end()) return false;
            result.push_back(std::move(*next++));
        }
    }
    if (next != survivors.end()) return false;

    for (const auto& path : updates.insertedRows) {
        if (path.section < 0 || path.section >= static_cast<int64_t>(result.size())) return false;
        if (updates.insertedSections.count(path.section)) continue;  // a new section comes whole
        auto& rows = result[static_cast<std::size_t>(path.section)].rows;
        if (path.row < 0 || path.row > static_cast<int64_t>(rows.size())) return false;
        rows.insert(rows.begin() + path.row, TableRow{});
    }
    for (std::size_t s = 0; s < result.size(); ++s) {
        if (static_cast<int64_t>(result[s].rows.size()) != newRowCounts[s]) return false;
    }

    sections = std::move(result);
    removedCells.insert(removedCells.end(), removed.begin(), removed.end());
    dirty_ = true;
    return true;
}
