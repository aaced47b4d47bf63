#pragma once
// The "关于我们" page: the logo and version, the service's Weibo account
// (a tap opens it, in the Weibo app when that can open, else its web page),
// its WeChat official account and its QQ group (a long press copies), and
// links to the official site and the service terms.
//
// The service's own values (account names and ids, numbers, the site and
// the maker's notice) come from the settings; a missing one shows empty and
// its action does nothing.
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"

class ZUVAboutOurController : public ZUVBaseViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kTitle = "关于我们";
    static constexpr const char* kDirectionCellIdentifier = "_cellID_ZUVAboutDirectionCell";
    static constexpr const char* kWeChatName = "QuavelAPP";
    static constexpr const char* kWeChatCopied = "Quavel";
    static constexpr const char* kCopiedToast = "复制成功";
    static constexpr const char* kTermsPath = "/static/zi_rerirez.html";
    static constexpr double kRowHeight = 47;
    static constexpr double kFooterHeight = 80;

    static std::shared_ptr<ZUVAboutOurController> create() { return createObject<ZUVAboutOurController>(); }

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const UIViewPtr& footView() const { return footView_; }

    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;

    void gestureLongPress(const NSObjectPtr& gesture);
    void gotoWebOfficial();
    void gotoWebUserPrococal();

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<UITableView> tableView_;
    UIViewPtr footView_;

    void configViews();
    void configFootView(const UIViewPtr& footView);
    UIViewPtr makeHeader() const;
    void pushWebPage(const std::string& title, const std::string& address);
};
