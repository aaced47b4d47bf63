/*
 * Gives each callback a default that changes nothing, so a delegate overrides just what it needs.
 * The implementsX() flags return false on their own and do not notice an override, so a height
 * method and its flag have to be overridden together. The selection callbacks that return an
 * optional row can let the row through, name another one or refuse with nullopt.
 */
#pragma once
// What a table asks and tells its delegate beyond scrolling. Every method is
// optional; where only the presence of a method matters (its own row
// heights instead of rowHeight, estimated heights, header heights) the
// delegate says so through implementsX().
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "NSIndexPath.h"
#include "UIScrollViewDelegate.h"
#include "UITableViewCell.h"

class UITableView;

// The virtual base lets a class that also inherits UIScrollViewDelegate by another path hold a
// single copy of it.
class UITableViewDelegate : public virtual UIScrollViewDelegate {
public:
    // The table's rowHeight unless overridden (say so with implementsHeightForRowAtIndexPath).
    virtual double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath);
    // Overriding heightForRowAtIndexPath leaves this false; the delegate has to return true here
    // as well.
    virtual bool implementsHeightForRowAtIndexPath() const { return false; }
    // With estimates, a row's real height is asked only when it comes into view.
    virtual double estimatedHeightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath);
    // Separate from the row height flag, so a delegate can announce estimates, real heights or
    // both.
    virtual bool implementsEstimatedHeightForRowAtIndexPath() const { return false; }

    virtual double heightForHeaderInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) {
        (void)tableView;
        (void)section;
        return 0;
    }
    // Tells a delegate that really wants a height of 0 apart from one that has no opinion, since
    // the default above also returns 0.
    virtual bool implementsHeightForHeaderInSection() const { return false; }
    virtual double heightForFooterInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) {
        (void)tableView;
        (void)section;
        return 0;
    }
    virtual bool implementsHeightForFooterInSection() const { return false; }
    // Null means that the delegate supplies no view of its own for this section.
    virtual UIViewPtr viewForHeaderInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) {
        (void)tableView;
        (void)section;
        return nullptr;
    }
    virtual UIViewPtr viewForFooterInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) {
        (void)tableView;
        (void)section;
        return nullptr;
    }

    // Gets the cell along with its row, so an override can adjust the cell without looking it up.
    virtual void willDisplayCell(const std::shared_ptr<UITableView>& tableView, const UITableViewCellPtr& cell,
                                 NSIndexPath indexPath) {
        (void)tableView;
        (void)cell;
        (void)indexPath;
    }
    virtual void didEndDisplayingCell(const std::shared_ptr<UITableView>& tableView, const UITableViewCellPtr& cell,
                                      NSIndexPath indexPath) {
        (void)tableView;
        (void)cell;
        (void)indexPath;
    }

    virtual bool shouldHighlightRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) {
        (void)tableView;
        (void)indexPath;
        // Rows may be highlighted unless an override refuses them.
        return true;
    }
    // The row to select instead, or none to select nothing.
    virtual std::optional<NSIndexPath> willSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                NSIndexPath indexPath) {
        (void)tableView;
        // Hands the same row back, so by default the selection goes ahead unchanged.
        return indexPath;
    }
    virtual void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) {
        (void)tableView;
        (void)indexPath;
    }
    // Mirrors willSelectRowAtIndexPath: returning the row given allows the deselection, nullopt
    // declines it.
    virtual std::optional<NSIndexPath> willDeselectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                  NSIndexPath indexPath) {
        (void)tableView;
        return indexPath;
    }
    virtual void didDeselectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) {
        (void)tableView;
        (void)indexPath;
    }

    virtual UITableViewCellEditingStyle editingStyleForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                      NSIndexPath indexPath) {
        (void)tableView;
        (void)indexPath;
        // Delete is the default style for each row; an override can return another one, such as
        // none, for single rows.
        return UITableViewCellEditingStyleDelete;
    }
    virtual std::string titleForDeleteConfirmationButtonForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                          NSIndexPath indexPath) {
        (void)tableView;
        (void)indexPath;
        // The default title is Chinese for "Delete"; a delegate for another language overrides
        // this.
        return "删除";
    }
    virtual void willBeginEditingRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) {
        (void)tableView;
        (void)indexPath;
    }
    // The row is optional here, unlike in willBeginEditingRowAtIndexPath, so an override has to
    // handle nullopt.
    virtual void didEndEditingRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             std::optional<NSIndexPath> indexPath) {
        (void)tableView;
        (void)indexPath;
    }
};
