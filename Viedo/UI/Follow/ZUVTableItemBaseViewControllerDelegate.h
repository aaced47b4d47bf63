#pragma once
#include <memory>

class UITableView;

// What a table tab page of another user's centre tells its centre. Every
// message is optional; the defaults do nothing.
class ZUVTableItemBaseViewControllerDelegate {
public:
    virtual ~ZUVTableItemBaseViewControllerDelegate() = default;
    // A refresh of the page has ended, whichever way.
    virtual void tabItemEndRefresh() {}
    // The page's list stopped decelerating (only with the ShowCheck flag).
    virtual void tablViewScrollDidEnd(const std::shared_ptr<UITableView>& tableView) { (void)tableView; }
    // The page's list scrolled while its offset is above 0.
    virtual void tablViewDidScroll(const std::shared_ptr<UITableView>& tableView) { (void)tableView; }
};
