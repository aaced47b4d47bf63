#pragma once
// Page 1 of the follow tab ("推荐"): the people the server suggests, 20 at a
// time ("GetRecommendUserList"), one row each with their tags and a strip
// of their videos. A row follows its person with one tap; a tap on the
// avatar or name opens the person's centre; a tap on a video opens the
// full-screen pager of the person's videos over the whole tab bar.
//
// The list only ends when a later page's data is not a list: a later page
// that is an empty list stops the spinner and the next scroll to the end
// asks again. Follows, shares and sign-outs made elsewhere change the
// records on the main queue; follows show at the next appearance.
#include <cstdint>
#include <memory>
#include <vector>

#include "Common/Base/ZUVBaseViewController.h"
#include "UI/Follow/ZUVNewestPersonVideoCellDelegate.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"

class ZUVHolderView;
class ZUVNewestControllerModel;
class ZUVNewestPlayController;
class ZUVResult;

class ZUVNewestController : public ZUVBaseViewController,
                            public UITableViewDataSource,
                            public UITableViewDelegate,
                            public ZUVNewestPersonVideoCellDelegate {
public:
    static constexpr const char* kApiKey = "GetRecommendUserList";
    static constexpr int64_t kPageCount = 20;
    static constexpr const char* kPageCode = "A19";
    static constexpr const char* kPagerPageCode = "A24";
    static constexpr int64_t kStatPositionBase = 501;
    static constexpr double kTabBarHeight = 49;
    static constexpr double kNavigationBarHeight = 64;
    static constexpr double kPagerFadeDuration = 0.3;

    static std::shared_ptr<ZUVNewestController> create() { return createObject<ZUVNewestController>(); }
    ~ZUVNewestController() override;

    void viewDidLoad() override;

    // --- Sent by the follow tab
    // The page became the visible one: the first load, or a redraw of
    // records changed meanwhile.
    void eventViewWillAppear();
    // The selected follow tab was tapped again while this page shows.
    void changeToolBarAgainSelect();
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }

    // --- State
    const std::shared_ptr<ZUVNewestControllerModel>& modelController() const { return modelController_; }
    const std::shared_ptr<ZUVNewestPlayController>& controllerPlay() const { return controllerPlay_; }
    // Made on first use.
    std::shared_ptr<ZUVHolderView> holderViewNetFailed();
    // The follow tab shows this page now (tab 1, its page 1).
    bool currentControllerShow() const;

    // --- Loading
    void refreshHeader();
    void refreshFooter();
    void getDataFirstPage(bool firstPage);
    void getDataSuccessResult(const std::shared_ptr<ZUVResult>& result, bool firstPage);
    void getDataRequestEndFirstPage(bool firstPage);
    void changeFootView();

    // --- Rows
    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    void buttonAddFollowClick(const NSObjectPtr& sender);

    // --- Row delegate
    void newestPersonVideoCellClickPerson(const std::shared_ptr<ZUVNewestPersonInfo>& info) override;
    bool implementsNewestPersonVideoCellClickPerson() const override { return true; }
    void newestPersonVideoCollectionCellInfo(const std::shared_ptr<ZUVNewestPersonInfo>& info,
                                             const std::vector<std::shared_ptr<ZUVViedoInfo>>& items,
                                             const std::shared_ptr<ZUVViedoInfo>& itemSelect) override;
    bool implementsNewestPersonVideoCollectionCellInfo() const override { return true; }

    // --- The pager
    void closePlayController();

    // --- Notifications
    void changeFollowStatusNotification(const NSObjectPtr& notification);
    void notification_ShareVideoSuccess(const NSObjectPtr& notification);
    void notification_loginsuccess(const NSObjectPtr& notification);
    void notification_loginout(const NSObjectPtr& notification);

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVNewestController> sharedSelf();
    void configTableView();
    void addNotification();
    void beginHeaderRefresh();

    std::shared_ptr<ZUVNewestControllerModel> modelController_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<ZUVNewestPlayController> controllerPlay_;
    std::shared_ptr<ZUVHolderView> holderViewNetFailed_;
};
