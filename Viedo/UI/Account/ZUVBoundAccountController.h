#pragma once
// The page "绑定账号": the signed-in user's four kinds of account (phone,
// WeChat, QQ, Sina Weibo) with whether each is bound, and the way to bind
// one. A phone goes through the phone-binding screens; a social account
// through the binding manager, after which the rows follow the server's
// new list. The rows are read again from the current user each time the
// page is shown. Coming back to the foreground while a social binding waits
// for its platform's app shows a processing HUD until the server step ends.
// A refusal names the account as bound elsewhere; a binding that got no
// reply says only that the request failed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/Base/ZUVBaseViewController.h"
#include "Json.h"
#include "UI/Account/ZUVAccountBoundManager.h"
#include "UI/Account/ZUVBoundAccountCell.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"

class ZUVBoundAccountController : public ZUVBaseViewController,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public ZUVBoundAccountCellDelegate {
public:
    static constexpr const char* kTitle = "绑定账号";
    static constexpr const char* kProcessingStatus = "正在处理，请稍后";
    static constexpr const char* kBoundElsewhereFormat = "绑定失败，该%s已经被其他账号绑定";
    static constexpr const char* kRequestFailedToast = "请求失败";

    static std::shared_ptr<ZUVBoundAccountController> create() { return createObject<ZUVBoundAccountController>(); }
    ~ZUVBoundAccountController() override;

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    // The account types in row order: phone, WeChat, QQ, Sina Weibo.
    const std::vector<int64_t>& bindAccountLists() const { return bindAccountLists_; }

    void back();
    void applicationEnterForeground();
    void handleBindRequestErrorCode(int64_t errorCode, int64_t accountType);

    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;

    bool implementsBoundAccountCell() const override { return true; }
    void boundAccountCell(const std::shared_ptr<ZUVBoundAccountCell>& cell) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<UITableView> tableView_;
    const std::vector<int64_t> bindAccountLists_{ZUVBindAccountTypePhone, ZUVBindAccountTypeWeChat,
                                                 ZUVBindAccountTypeQQ, ZUVBindAccountTypeWeibo};
    Json bindAccountListDic_ = Json::object();

    std::shared_ptr<ZUVBoundAccountController> self();
    void refreshBoundList();
};
