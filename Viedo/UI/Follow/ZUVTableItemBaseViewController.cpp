/*
 * Runs a page's table and joins its scrolling to the scroll hand-off of the enclosing view.
 * renderUIWithInfo does the set-up: it places the page, creates the table and starts observing
 * "goTop" within the page's notification scope. From then on scroll events pass through lock_,
 * which decides whether a scroll is reported to the delegate.
 */
#include "UI/Follow/ZUVTableItemBaseViewController.h"

#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "UIScreen.h"

ZUVTableItemBaseViewController::~ZUVTableItemBaseViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this, ZUVNestedScroll::kGoTopNotification);
}

bool ZUVTableItemBaseViewController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVTableItemBaseViewController> actions{
        {"pullLoadMore", &ZUVTableItemBaseViewController::pullLoadMore},
        {"goTop:", &ZUVTableItemBaseViewController::goTop}};
    return actions.find(this, name, handler) || UIPlayerViewController::lookupAction(name, handler);
}

void ZUVTableItemBaseViewController::renderUIWithInfo(const Json& info) {
    info_ = info;
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const Json position = info.is_object() ? info.value("position", Json()) : Json();
    const double index = position.is_number() ? position.get<double>() : 0;
    // Position 1 on a 375 by 667 screen gives x = 375 and a height of 667 - 108 = 559. The table
    // copies these bounds, so the frame is set first.
    view()->setFrame(CGRectMake(index * screen.size.width, 0, screen.size.width,
                                screen.size.height - kPageHeightMargin));

    tableView_ = UITableView::create(view()->bounds(), UITableViewStylePlain);
    auto self = std::static_pointer_cast<ZUVTableItemBaseViewController>(shared_from_this());
    // Weak, since the page owns the table and strong pointers back would form a cycle.
    tableView_->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
    UIScrollView_ZUVRefresh::configRefreshNormalFootTarget(*tableView_, self, "pullLoadMore");
    view()->addSubview(tableView_);

    NSNotificationCenter::defaultCenter()->addObserver(self, "goTop:", ZUVNestedScroll::kGoTopNotification,
                                                       notificationScope.lock());
}

void ZUVTableItemBaseViewController::goTop(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    // Ignored until the table exists or when the argument is no notification.
    if (note && tableView_) lock_.goTop(*note, *tableView_);
}

int64_t ZUVTableItemBaseViewController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) {
    return 0;
}

UITableViewCellPtr ZUVTableItemBaseViewController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>&,
                                                                         NSIndexPath) {
    // Not reached while the row count is 0; a subclass that supplies rows must override both.
    return nullptr;
}

void ZUVTableItemBaseViewController::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    UIPlayerViewController::scrollViewDidScroll(scrollView);
    if (scrollView != tableView_) return;
    // A false answer from the lock ends the handling here, so the delegate does not hear of that
    // scroll.
    if (!lock_.didScroll(*tableView_, notificationScope.lock())) return;
    if (auto listener = delegate.lock()) listener->tablViewDidScroll(tableView_);
}

void ZUVTableItemBaseViewController::scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) {
    if (scrollView != tableView_) {
        UIPlayerViewController::scrollViewDidEndDecelerating(scrollView);
        return;
    }
    if (ZUVLoginToken::getShowCheckFlag())
        if (auto listener = delegate.lock()) listener->tablViewScrollDidEnd(tableView_);
    // Runs whatever the flag says, so the lock is updated even when the delegate is not told.
    lock_.didEndDecelerating(*tableView_);
}
