/*
 * Builds the table of a nested list and decides on each scroll whether the list may move or must
 * hold still so that the page around it moves instead. Control passes between the two by notices:
 * acceptMessage unlocks the list when the page says so, and scrollViewDidScroll tells the page
 * when the list is pulled below its top. A locked list is held to preOffset, which is written when
 * a scroll comes to rest. The page's outer offset reaches scrollDidScroll, whose canRefresh
 * decides whether a pull may go on to the refresh header.
 */
#include "UI/SnatchTreasure/QnSubViewController.h"

#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/Common.h"
#include "NSNotificationCenter.h"
#include "UIScreen.h"
#include "UI/SnatchTreasure/QnNestedScrollNotifications.h"

namespace {

// The coupling needs the scroll callbacks of systems after 8.0.
bool coupled() { return Common::isSystemVersionAtLeast(8.1f); }

}  // namespace

// Ends the registration made in observePage, for whichever page it was last made.
QnSubViewController::~QnSubViewController() { NSNotificationCenter::defaultCenter()->removeObserver(this); }

bool QnSubViewController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<QnSubViewController> actions{
        // Virtual: the subclass's own loads run.
        {"refreshHeader", &QnSubViewController::refreshHeader},
        {"refreshFooter", &QnSubViewController::refreshFooter},
        {"acceptMessage:", &QnSubViewController::acceptMessage},
    };
    // Names not in this table go on to the base, so the actions it inherits keep working.
    return actions.find(this, name, handler) || UIPlayerViewController::lookupAction(name, handler);
}

void QnSubViewController::viewDidLoad() {
    UIPlayerViewController::viewDidLoad();
    // A records list plays nothing, so going away must not stop a video
    // another screen plays.
    ignoreDealloc = true;
    // Virtual, so a subclass's version runs here. The flags are set after it, and values it gave
    // them would be overwritten.
    configView();
    canRefresh = true;
    isFirstLoad = true;
    preOffset = CGPointZero;
}

void QnSubViewController::willMoveToParentViewController(const std::shared_ptr<UIViewController>& parent) {
    UIPlayerViewController::willMoveToParentViewController(parent);
    observePage(parent);
}

// Follows one page at a time. The old registration goes first, so a list moved to another page
// does not hear both; a null page only ends the listening and leaves page() null.
void QnSubViewController::observePage(const NSObjectPtr& page) {
    auto center = NSNotificationCenter::defaultCenter();
    center->removeObserver(this, QnNestedScroll::kGoTopNotification);
    page_ = page;
    if (page) center->addObserver(shared_from_this(), "acceptMessage:", QnNestedScroll::kGoTopNotification, page);
}

void QnSubViewController::configView() {
    // shared_from_this needs an owner, so this cannot run from a constructor. The table gets weak
    // pointers because this controller owns the table.
    auto self = std::static_pointer_cast<QnSubViewController>(shared_from_this());
    tableView_ = UITableView::create(view()->bounds(), UITableViewStylePlain);
    tableView_->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
    tableView_->setClipsToBounds(false);
    // A guess used before real heights are known; 44 is the height of rows for which a subclass
    // gives none.
    tableView_->setEstimatedRowHeight(UIScreen::mainScreen()->bounds().size.width);
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tableView_->setRowHeight(44);
    view()->addSubview(tableView_);
    auto root = view();
    tableView_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(root).insets(UIEdgeInsetsZero); });
    tableView_->registerClassForCellReuseIdentifier<UITableViewCell>(kCellIdentifier);
    // The action is given by name, so "refreshHeader" must stay in step with the table in
    // lookupAction.
    UIScrollView_ZUVRefresh::configRefreshHeaderTarget(*tableView_, self, "refreshHeader");
}

// From here on scrollViewDidScroll posts the leave-top notice. A subclass that does not call this
// keeps its page from being told.
void QnSubViewController::refreshHeader() { isFirstLoad = false; }

std::shared_ptr<ZUVLoadNothingView> QnSubViewController::makeLoadNothingView(const std::string& text) {
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // On a 375 by 667 screen this is 603 high, starting at 64.
    auto empty = ZUVLoadNothingView::create(CGRectMake(0, 64, screen.width, screen.height - 64));
    empty->labelDesc->setText(text);
    empty->setHidden(true);
    return empty;
}

void QnSubViewController::acceptMessage(const NSObjectPtr& notification) {
    // A notice without a plain yes is ignored rather than taken as a lock; the lock is set in
    // scrollViewDidScroll.
    if (QnNestedScroll::canScrollOf(notification) != true) return;
    canScroll = true;
    if (tableView_) tableView_->showsVerticalScrollIndicator = true;
}

// An outer offset of 0 or -12 lets a pull refresh; 30 does not.
void QnSubViewController::scrollDidScroll(double outerOffsetY) { canRefresh = outerOffsetY <= 0; }

int64_t QnSubViewController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) { return 0; }

UITableViewCellPtr QnSubViewController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                              NSIndexPath indexPath) {
    (void)indexPath;
    // A blank registered cell, for a subclass that reports rows but does not supply its own cells.
    return tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
}

void QnSubViewController::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    UIPlayerViewController::scrollViewDidScroll(scrollView);
    // Other scroll views are ignored. On systems before 8.1 the list is neither held nor does it
    // post, so it scrolls on its own.
    if (scrollView != tableView_ || !coupled()) return;
    // Read once, before any offset is put back. With a rest at 120 and the list locked, a move to
    // 150 returns to 120, while a move to 90 stands. Being strictly greater, the test does not
    // fire again at 120 itself.
    const double y = scrollView->contentOffset().y;
    // Until the page has collapsed the list may not move up from where it rested.
    if (y > 0 && !canScroll && y > preOffset.y) scrollView->setContentOffset(preOffset);
    if (y >= 0) return;
    // The first refresh may itself open the header and take the offset below 0; that is not a pull
    // by the user, so no notice goes out before it has begun.
    if (!isFirstLoad) {
        NSNotificationCenter::defaultCenter()->postNotificationName(QnNestedScroll::kLeaveTopNotification, page(),
                                                                    {{QnNestedScroll::kCanScrollKey, "1"}});
    }
    if (!canRefresh) {
        // The page is not at its own top: the pull moves the page, not the refresh header.
        scrollView->setContentOffset(CGPointZero);
        // Locked again until the page's next go-top notice; without this the list and the page
        // could both move on the next drag up.
        canScroll = false;
        scrollView->showsVerticalScrollIndicator = false;
    }
}

// A drag that ends without momentum is already at rest, so its offset is kept here; one that goes
// on gliding is recorded in scrollViewDidEndDecelerating.
void QnSubViewController::scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView, bool decelerate) {
    UIPlayerViewController::scrollViewDidEndDragging(scrollView, decelerate);
    if (scrollView == tableView_ && !decelerate) preOffset = scrollView->contentOffset();
}

void QnSubViewController::scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) {
    UIPlayerViewController::scrollViewDidEndDecelerating(scrollView);
    if (scrollView == tableView_) preOffset = scrollView->contentOffset();
}
