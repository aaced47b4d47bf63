/*
 * Runs a page whose outer table scrolls a tall header away before the lists inside its single row
 * take over. Scroll events of the table and the pager reach the same delegate methods and are told
 * apart by pointer. outerTableDidScroll pins the table at maxScrollOffsetY, and canScroll, set by
 * notices through acceptMessage, decides whether it may leave that position again. Pager swipes go
 * out as a notice the page also receives itself, which switches the outer table's scrolling off
 * and on.
 */
#include "UI/SnatchTreasure/QnHomeMainBaseController.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "NSNotificationCenter.h"
#include "UIScreen.h"
#include "UITableViewCell.h"
#include "UI/SnatchTreasure/QnNestedScrollNotifications.h"

QnHomeMainBaseController::~QnHomeMainBaseController() { NSNotificationCenter::defaultCenter()->removeObserver(this); }

// The names must match the strings registered in addNotification; other names go to the base
// class.
bool QnHomeMainBaseController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<QnHomeMainBaseController> actions{
        {"acceptMessage:", &QnHomeMainBaseController::acceptMessage},
        {"isHorizonSlipping:", &QnHomeMainBaseController::isHorizonSlipping},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

// The table and its header exist before the hook runs, so a subclass can fill them there.
// maxScrollOffsetY is assigned last and overwrites a value set in the hook, so a subclass sets its
// own after this method returns.
void QnHomeMainBaseController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    addNotification();
    setupMainTableView();
    addChildControllerSubviews();
    maxScrollOffsetY = kDefaultMaxScrollOffsetY;
}

void QnHomeMainBaseController::addNotification() {
    auto center = NSNotificationCenter::defaultCenter();
    auto self = shared_from_this();
    center->addObserver(self, "acceptMessage:", QnNestedScroll::kLeaveTopNotification, self);
    center->addObserver(self, "isHorizonSlipping:", QnNestedScroll::kHorizonSlipNotification, self);
}

void QnHomeMainBaseController::setupMainTableView() {
    auto self = std::static_pointer_cast<QnHomeMainBaseController>(shared_from_this());
    tableView_ = QnTouchSimultaneousTableView::create(view()->bounds(), UITableViewStylePlain);
    tableView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    tableView_->scrollsToTop = false;
    tableView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kBackgroundColour));
    tableView_->showsVerticalScrollIndicator = false;
    tableView_->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
    tableView_->setTableFooterView(UIView::create());
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    view()->addSubview(tableView_);
    tableView_->setTableHeaderView(tableHeaderViewContainer());
}

const UIViewPtr& QnHomeMainBaseController::tableHeaderViewContainer() {
    if (!tableHeaderViewContainer_) {
        tableHeaderViewContainer_ = UIView::create(CGRectMake(0, 0, view()->bounds().size.width, kHeaderHeight));
        tableHeaderViewContainer_->setBackgroundColor(UIColor::whiteColor());
        auto strip = segmentContainer();
        tableHeaderViewContainer_->addSubview(strip);
        auto container = tableHeaderViewContainer_;
        // In the 244-point header the strip covers 200 to 244; scrolled up by 136 it lies at 64 to
        // 108, right below the bar.
        strip->mas_makeConstraints([&](ConstraintMaker& make) {
            (make.left | make.right | make.bottom).equalTo(container);
            make.height.equalTo(kSegmentHeight);
        });
    }
    return tableHeaderViewContainer_;
}

const UIViewPtr& QnHomeMainBaseController::segmentContainer() {
    if (!segmentContainer_) segmentContainer_ = UIView::create();
    return segmentContainer_;
}

// The size is fixed on the first call from the view's height at that moment: 667 points give 667 −
// 64 − 44 = 559. The content is two screens wide, so a subclass with another number of pages has
// to set the content size itself.
const std::shared_ptr<UIScrollView>& QnHomeMainBaseController::scrollContainer() {
    if (!scrollContainer_) {
        const double width = UIScreen::mainScreen()->bounds().size.width;
        const double height = view()->bounds().size.height - kBarHeight - kSegmentHeight;
        scrollContainer_ = UIScrollView::create(CGRectMake(0, 0, width, height));
        scrollContainer_->setPagingEnabled(true);
        scrollContainer_->bounces = false;
        scrollContainer_->showsHorizontalScrollIndicator = false;
        scrollContainer_->setDelegate(std::weak_ptr<UIScrollViewDelegate>(
            std::static_pointer_cast<QnHomeMainBaseController>(shared_from_this())));
        scrollContainer_->setContentSize(CGSizeMake(width * 2, height));
    }
    return scrollContainer_;
}

// --- Notices

void QnHomeMainBaseController::acceptMessage(const NSObjectPtr& notification) {
    if (auto canScrollNow = QnNestedScroll::canScrollOf(notification)) canScroll = *canScrollNow;
}

// The value is true when the pager rests, despite the method's name, so it goes straight to
// setScrollEnabled. A notice without a readable value changes nothing.
void QnHomeMainBaseController::isHorizonSlipping(const NSObjectPtr& notification) {
    auto resting = QnNestedScroll::slippingStateOf(notification);
    if (resting && tableView_) tableView_->setScrollEnabled(*resting);
}

void QnHomeMainBaseController::postHorizonSlipping(bool resting) {
    NSNotificationCenter::defaultCenter()->postNotificationName(
        QnNestedScroll::kHorizonSlipNotification, shared_from_this(),
        {{QnNestedScroll::kSlippingStateKey, resting ? 1 : 0}});
}

// --- The outer table: one row holding the pager

int64_t QnHomeMainBaseController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) { return 1; }

// Each call makes a new cell and moves the one pager into it, since adding a view takes it from
// its former parent; a reload therefore keeps the same pager.
UITableViewCellPtr QnHomeMainBaseController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath) {
    auto cell = UITableViewCell::create(UITableViewCellStyleDefault, "");
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    cell->addSubview(scrollContainer());
    return cell;
}

// A 667-point view gives a row of 603 points, or 559 with the flag set, which is the pager's own
// height.
double QnHomeMainBaseController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath) {
    const double height = view()->bounds().size.height - kBarHeight;
    return ZUVLoginToken::getShowCheckFlag() ? height - kSegmentHeight : height;
}

// --- Scrolling

void QnHomeMainBaseController::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    if (scrollView == tableView_) {
        outerTableDidScroll(*scrollView);
    } else if (scrollView == scrollContainer_) {
        scrollHorizenWithOffsetX(scrollView->contentOffset().x);
    }
}

// With a maximum of 136, an event at 140 puts the table back at 136, announces the collapse and
// clears canScroll. If the next event reads 130, the table returns to 136 while canScroll is
// false, but stays at 130 once a notice has set it. On the way up canScroll is not consulted, so
// the first collapse works with its initial false.
void QnHomeMainBaseController::outerTableDidScroll(UIScrollView& table) {
    const double y = table.contentOffset().y;
    const double max = static_cast<double>(maxScrollOffsetY);
    // Handed back to the outer table, it does not pull down past its top:
    // the child's refresh header takes that pull.
    if (y < 0 && canScroll) table.setContentOffset(CGPointZero);
    // The hook gets the offset as read on entry, so it can see values below 0 or above the
    // maximum.
    scrollverticalWithOffsetY(y);
    isTopIsCanNotMoveTabViewPre = isTopIsCanNotMoveTabView;
    if (y >= max) {
        table.setContentOffset(CGPointMake(0, max));
        isTopIsCanNotMoveTabView = true;
    } else {
        isTopIsCanNotMoveTabView = false;
    }
    // Only a change of state goes further, so events that stay at the collapsed position do not
    // repeat the notice.
    if (isTopIsCanNotMoveTabView == isTopIsCanNotMoveTabViewPre) return;
    if (isTopIsCanNotMoveTabView) {
        // Just collapsed: the children scroll from here on.
        NSNotificationCenter::defaultCenter()->postNotificationName(QnNestedScroll::kGoTopNotification,
                                                                    shared_from_this(),
                                                                    {{QnNestedScroll::kCanScrollKey, "1"}});
        canScroll = false;
    } else if (!canScroll) {
        // Pulled down while no child has handed the page back: it stays collapsed.
        table.setContentOffset(CGPointMake(0, max));
    }
}

void QnHomeMainBaseController::scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>& scrollView) {
    // This locks the outer table until a resting notice follows, from scrollViewDidEndDragging or,
    // when the swipe coasts, from scrollViewDidEndDecelerating.
    if (scrollView == scrollContainer_) postHorizonSlipping(false);
}

void QnHomeMainBaseController::scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView,
                                                        bool decelerate) {
    // A swipe that rests without coasting gives the outer table back too.
    if (scrollView == scrollContainer_ && !decelerate) postHorizonSlipping(true);
}

void QnHomeMainBaseController::scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) {
    if (scrollView == scrollContainer_) postHorizonSlipping(true);
}
