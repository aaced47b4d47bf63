#pragma once
// Row heights measured on a template cell: a cell of the identifier's class,
// kept aside and never shown, is set up by the same configuration as the
// shown cell, given the table's width, and asked for the height its
// constraints need (its content view's fitting size at that
// width; a cell without constraints answers sizeThatFits). The separator
// adds its hairline. The cached forms measure once: per row (the value
// moves with the row through inserts and deletes; reloadData forgets it) or
// per key (kept until invalidated). Every table that registers one class
// under one identifier shares that class's template; a cell a factory makes
// has a template per table, as each table's factory may make another kind.
#include <functional>
#include <memory>
#include <string>

#include "NSIndexPath.h"
#include "UITableView.h"

namespace UITableView_TemplateLayoutCell {

using Configuration = std::function<void(const UITableViewCellPtr& cell)>;

double heightForCellWithIdentifier(const UITableViewPtr& tableView, const std::string& identifier,
                                   const Configuration& configuration);
double heightForCellWithIdentifierCacheByIndexPath(const UITableViewPtr& tableView, const std::string& identifier,
                                                   NSIndexPath indexPath, const Configuration& configuration);
double heightForCellWithIdentifierCacheByKey(const UITableViewPtr& tableView, const std::string& identifier,
                                             const std::string& key, const Configuration& configuration);
void invalidateHeightForKey(const UITableViewPtr& tableView, const std::string& key);

// How many times a template was actually laid out (for tests and figures).
std::size_t measurementCount(const UITableViewPtr& tableView);

}  // namespace UITableView_TemplateLayoutCell
