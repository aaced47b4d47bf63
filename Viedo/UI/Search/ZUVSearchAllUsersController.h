#pragma once
// Every user found by one search, 20 at a time, in search user rows with
// follow in place; a tap opens the person's centre. Follows made on other
// screens update the rows, shown at the page's next appearance.
#include <memory>

#include "UI/Search/ZUVSearchAllListController.h"

class NSNotification;

class ZUVSearchAllUsersController : public ZUVSearchAllListController {
public:
    static constexpr const char* kApiKey = "GetSearchedUsers";
    static constexpr const char* kCountFormat = "搜索到%ld个用户";

    static std::shared_ptr<ZUVSearchAllUsersController> create() {
        return createObject<ZUVSearchAllUsersController>();
    }
    ~ZUVSearchAllUsersController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;

    void buttonSearchUserAddFollowClick(const NSObjectPtr& sender);
    void changeFollowStatusNotification(const NSObjectPtr& notification);

    bool needReloadData = false;

protected:
    std::string apiKey() const override { return kApiKey; }
    std::string countLine() const override;
    void registerRows(UITableView& table) override;
    bool lookupAction(const std::string& name, ActionHandler* handler) override;
};
