#pragma once
// Page 1 of the follow tab ("推荐"): the suggested users. The follow tab
// needs three things of it: to know when it shows, to refresh it on a
// repeated tab tap, and its list for the status-bar tap. Until the
// suggested users are listed, the page is an empty list.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"
#include "UITableView.h"

class ZUVNewestController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVNewestController> create() { return createObject<ZUVNewestController>(); }

    void viewDidLoad() override;

    // The page became the visible one.
    virtual void eventViewWillAppear() {}
    // The selected follow tab was tapped again while this page shows.
    virtual void changeToolBarAgainSelect() {}
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }

private:
    std::shared_ptr<UITableView> tableView_;
};
