#include "UI/Follow/ZUVNewestController.h"

#include "ConstraintMaker.h"

void ZUVNewestController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    tableView_ = UITableView::create(CGRectZero, UITableViewStylePlain);
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    auto root = view();
    root->addSubview(tableView_);
    tableView_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(root); });
}
