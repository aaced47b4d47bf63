#pragma once
// Every live anchor found by one search, 20 at a time, in anchor rows (the
// on-air ring still) with follow in place; a tap looks the anchor's room up
// and enters it. Follows made elsewhere (in a room) reach its rows.
#include <memory>

#include "UI/Search/ZUVSearchAllListController.h"

class ZUVSearchAllLiveUsersController : public ZUVSearchAllListController {
public:
    static constexpr const char* kApiKey = "GetSearchedYZBUsers";
    static constexpr const char* kCountFormat = "搜索到%ld个直播";

    static std::shared_ptr<ZUVSearchAllLiveUsersController> create() {
        return createObject<ZUVSearchAllLiveUsersController>();
    }

    ~ZUVSearchAllLiveUsersController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;

    void buttonAddFollowLiveClick(const NSObjectPtr& sender);
    void changeLiveFollowStatusNotification(const NSObjectPtr& notification);

protected:
    std::string apiKey() const override { return kApiKey; }
    std::string countLine() const override;
    void registerRows(UITableView& table) override;
    bool lookupAction(const std::string& name, ActionHandler* handler) override;
};
