/*
 * Default row heights: the table's own setting, or 44 when the table is null or its estimate is
 * not positive.
 */
#include "UITableViewDelegate.h"

#include "UITableView.h"

double UITableViewDelegate::heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath) {
    return tableView ? tableView->rowHeight() : 44;
}

double UITableViewDelegate::estimatedHeightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath) {
    return tableView && tableView->estimatedRowHeight() > 0 ? tableView->estimatedRowHeight() : 44;
}
