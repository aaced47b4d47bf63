#pragma once
// What the fans list and the follow list share: a user's people, 20 a page
// (pull-to-refresh from the start, load-more from the end; ZUVOwnListPaging
// says what each reply does to the rows), one row per person with the
// follow button, follow and unfollow from the row (an unfollow asks first),
// and a tap on a row that opens the person's centre, which reports follows
// made there back into the row. Every follow or unfollow that succeeds
// posts "FollowOrCancelFollow" ({"follow_count": "add" | "cut"}).
//
// A subclass names its request, texts and row class. Opened with
// create(), setUserInfo() (the listed user), the subclass's delegate, then
// a push. Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Common/Alert/ZUVAlertDelegate.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "UI/PersonalCenter/Controllers/ZUVOtherCenterControllerDelegate.h"
#include "UI/PersonalCenter/Lists/ZUVOwnListPaging.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"
#include "Value.h"

class ZUVPersonRelationCell;

class ZUVPersonListController : public ZUVBaseViewController,
                                public UITableViewDataSource,
                                public UITableViewDelegate,
                                public ZUVAlertDelegate,
                                public ZUVOtherCenterControllerDelegate {
public:
    static constexpr const char* kFollowKey = "FollowUser";
    static constexpr const char* kUnfollowKey = "UnFollowUser";
    static constexpr const char* kFollowCountNotification = "FollowOrCancelFollow";
    static constexpr double kListTop = 64;

    const std::shared_ptr<ZUVPersonInfo>& userInfo() const { return userInfo_; }
    void setUserInfo(std::shared_ptr<ZUVPersonInfo> person) { userInfo_ = std::move(person); }

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    // The rows' records (ZUVPersonInfo), in the server's order.
    const Value::List& people() const { return people_; }
    // The row whose person's centre was opened last.
    const std::optional<NSIndexPath>& selectedIndexPath() const { return selectedIndexPath_; }

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;

    void refreshHeader();
    void refreshFooter();
    // What a page's reply does to the rows (ZUVOwnListPaging::apply), then
    // the table reloads.
    void applyPage(ZUVUserListPage::Outcome outcome, Value::List records, bool firstPage);

    // A tap on a row's button: unfollow after asking when the person is
    // followed, else follow.
    void rowButtonTapped(const std::shared_ptr<ZUVPersonRelationCell>& cell, const std::shared_ptr<ZUVPersonInfo>& item);
    void followPerson(const std::shared_ptr<ZUVPersonInfo>& person);
    void unfollowPerson(const std::shared_ptr<ZUVPersonInfo>& person);
    void clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>& alertView, int64_t index) override;

    // From the centre opened from a row: the relation of that row's person
    // changed there.
    void userRelationChangeIsFollow(bool isFollow) override;

    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;

    // The relation after a follow (0 -> 1, 2 -> 3) or an unfollow (1 -> 0,
    // 3 -> 2); the others stay.
    static int32_t relationAfter(int32_t relation, bool follow);

protected:
    struct Texts {
        const char* apiKey;
        const char* title;
        const char* emptyText;
        const char* unfollowQuestion;
    };
    explicit ZUVPersonListController(Texts texts) : texts_(texts), paging_(texts.apiKey, "refreshFooter") {}

    // A row of the subclass's class from the table, reporting its button
    // taps to this list.
    virtual std::shared_ptr<ZUVPersonRelationCell> personCell(const std::shared_ptr<UITableView>& tableView) = 0;

    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVPersonListController> sharedSelf();
    void configTableView();
    void load(bool firstPage);
    std::shared_ptr<ZUVPersonInfo> personAt(NSIndexPath indexPath) const;
    void changeRelation(const std::shared_ptr<ZUVPersonInfo>& person, bool follow, bool succeeded);
    void reloadRowOf(const std::shared_ptr<ZUVPersonInfo>& person);

    Texts texts_;
    std::shared_ptr<ZUVPersonInfo> userInfo_;
    std::shared_ptr<UITableView> tableView_;
    Value::List people_;
    std::optional<NSIndexPath> selectedIndexPath_;
    int64_t selectedUid_ = 0;
    ZUVOwnListPaging paging_;
};
