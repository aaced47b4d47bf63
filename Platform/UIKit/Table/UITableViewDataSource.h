#pragma once
// Where a table gets its rows. The number of rows and the cell of a row are
// required; the rest is optional. Swipe-to-delete is offered only when the
// data source implements commitEditingStyle.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "NSIndexPath.h"
#include "UITableViewCell.h"

class UITableView;

class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;

    virtual int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) = 0;
    virtual UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                     NSIndexPath indexPath) = 0;

    virtual int64_t numberOfSectionsInTableView(const std::shared_ptr<UITableView>& tableView) {
        (void)tableView;
        return 1;
    }
    // A title makes a plain header or footer with that text.
    virtual std::optional<std::string> titleForHeaderInSection(const std::shared_ptr<UITableView>& tableView,
                                                               int64_t section) {
        (void)tableView;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<std::string> titleForFooterInSection(const std::shared_ptr<UITableView>& tableView,
                                                               int64_t section) {
        (void)tableView;
        (void)section;
        return std::nullopt;
    }

    virtual bool canEditRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) {
        (void)tableView;
        (void)indexPath;
        return true;
    }
    virtual void commitEditingStyle(const std::shared_ptr<UITableView>& tableView, UITableViewCellEditingStyle editingStyle,
                                    NSIndexPath indexPath) {
        (void)tableView;
        (void)editingStyle;
        (void)indexPath;
    }
    virtual bool implementsCommitEditingStyle() const { return false; }
};
