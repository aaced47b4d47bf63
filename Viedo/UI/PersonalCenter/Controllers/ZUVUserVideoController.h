#pragma once
// "发布的视频": the signed-in user's own videos, pushed from my centre. Feed
// rows that play inline, with like, favour, share and tip, but no follow
// button and with the private mark on a private video; pull-to-refresh and
// load-more by 20 (ZUVOwnListPaging). A video deleted on its play screen
// leaves the list at once and the delegate hears {"video_count": "cut"}.
// Comments and shares made elsewhere raise the rows' counts on the main
// queue. Opened with create(), setDelegate(), setUserInfo(), then a push.
#include <cstdint>
#include <memory>

#include "DataCenter/Model/ZUVPersonInfo.h"
#include "UI/PersonalCenter/Controllers/ZUVUserVideoControllerDelegate.h"
#include "UI/PersonalCenter/Lists/ZUVOwnListPaging.h"
#include "UI/Player/UIPlayerViewController.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"
#include "Value.h"

class ZUVVideoListRows;
class ZUVViedoInfo;

class ZUVUserVideoController : public UIPlayerViewController,
                               public UITableViewDataSource,
                               public UITableViewDelegate {
public:
    static constexpr const char* kApiKey = "GetVideosForUser";
    static constexpr const char* kTitle = "发布的视频";
    static constexpr const char* kEmptyText = "您还没发布过视频!";

    static std::shared_ptr<ZUVUserVideoController> create() { return createObject<ZUVUserVideoController>(); }
    ~ZUVUserVideoController() override;

    const std::shared_ptr<ZUVPersonInfo>& userInfo() const { return userInfo_; }
    void setUserInfo(std::shared_ptr<ZUVPersonInfo> person) { userInfo_ = std::move(person); }
    // Weak: a popped my centre is never messaged.
    std::shared_ptr<ZUVUserVideoControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZUVUserVideoControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    Value::List& videosArr() { return videosArr_; }
    const std::shared_ptr<ZUVVideoListRows>& rows() const { return rows_; }

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;

    void refreshHeader();
    void refreshFooter();
    // The play screen's delete callback: the first video with the id leaves
    // the list and the delegate hears of it.
    void deleteVideoByVid(int64_t vid);

    void gotoPlayViedoIndexPath(NSIndexPath indexPath, bool autoPlay) override;
    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;

    void changeDiscussNumber(const NSObjectPtr& notification);
    void notification_ShareVideoSuccess(const NSObjectPtr& notification);

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVUserVideoController> sharedSelf();
    void configTableView();
    void load(bool firstPage);
    void applyPage(ZUVUserListPage::Outcome outcome, Value::List records, bool firstPage);
    void openVideo(const std::shared_ptr<ZUVViedoInfo>& video);

    std::shared_ptr<ZUVPersonInfo> userInfo_;
    std::weak_ptr<ZUVUserVideoControllerDelegate> delegate_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<ZUVVideoListRows> rows_;
    Value::List videosArr_;
    ZUVOwnListPaging paging_{kApiKey, "refreshFooter"};
};
