#pragma once
// The base of a nested-scroll page: a tall header that collapses as the
// user scrolls up, a tab strip that then stays under the page's own
// 64-point bar, and below it a horizontal pager of child lists
// (QnSubViewController). One vertical pan moves the outer table until the
// header has collapsed (`maxScrollOffsetY`), then the current child's list;
// back down, the child until it reaches its top, then the outer table.
//
// The outer table is one section with one row holding the pager; its
// header view is `tableHeaderViewContainer` with `segmentContainer` (44
// points) along its bottom. Subclasses fill the header and the strip, add
// their children in addChildControllerSubviews, and choose the header's
// height and `maxScrollOffsetY` so that height − maxScrollOffsetY = 64 + 44.
//
// The page posts GoTopNotification when its header collapses and
// Horizing_slip_notification while its pager is swiped, and hears
// LeaveTopNotification from its children; all with itself as sender.
#include <cstdint>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"
#include "Common/Views/QnTouchSimultaneousTableView.h"
#include "UIScrollView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"

class QnHomeMainBaseController : public ZUVBaseViewController,
                                 public UITableViewDataSource,
                                 public UITableViewDelegate {
public:
    static constexpr int64_t kDefaultMaxScrollOffsetY = 136;
    static constexpr double kHeaderHeight = 244;
    static constexpr double kSegmentHeight = 44;
    static constexpr double kBarHeight = 64;
    static constexpr uint32_t kBackgroundColour = 0xF5F5F5;

    static std::shared_ptr<QnHomeMainBaseController> create() { return createObject<QnHomeMainBaseController>(); }
    ~QnHomeMainBaseController() override;

    void viewDidLoad() override;

    // Hooks, in the order the base calls them.
    virtual void addChildControllerSubviews() {}
    // The outer table's vertical offset, on every outer scroll event.
    virtual void scrollverticalWithOffsetY(double offsetY) { (void)offsetY; }
    // The pager's horizontal offset, on every pager scroll event.
    virtual void scrollHorizenWithOffsetX(double offsetX) { (void)offsetX; }

    // LeaveTopNotification and Horizing_slip_notification.
    void acceptMessage(const NSObjectPtr& notification);
    void isHorizonSlipping(const NSObjectPtr& notification);

    const std::shared_ptr<QnTouchSimultaneousTableView>& tableView() const { return tableView_; }
    // Made on first use.
    const UIViewPtr& tableHeaderViewContainer();
    const UIViewPtr& segmentContainer();
    const std::shared_ptr<UIScrollView>& scrollContainer();

    int64_t maxScrollOffsetY = kDefaultMaxScrollOffsetY;
    // The outer table may leave the collapsed position.
    bool canScroll = false;
    // The outer table is at the collapsed position, now and at the start of
    // the last outer scroll event.
    bool isTopIsCanNotMoveTabView = false;
    bool isTopIsCanNotMoveTabViewPre = false;

    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }

    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;
    void setupMainTableView();
    void postHorizonSlipping(bool resting);

private:
    std::shared_ptr<QnTouchSimultaneousTableView> tableView_;
    UIViewPtr tableHeaderViewContainer_;
    UIViewPtr segmentContainer_;
    std::shared_ptr<UIScrollView> scrollContainer_;

    void addNotification();
    void outerTableDidScroll(UIScrollView& table);
};
