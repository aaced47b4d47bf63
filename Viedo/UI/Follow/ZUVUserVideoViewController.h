#pragma once
// The "发布的视频" tab of another user's centre: the person's videos as feed
// rows that play inline, with like, favour, share and tip, paged by the
// centre (it calls getVideosForUser). Comments and shares made elsewhere
// raise the rows' counts on the main queue. A video deleted on its play
// screen is announced with "deleteVideoNotification" {"vid"}; the row
// stays until the next refresh.
#include <cstdint>
#include <memory>

#include "UI/Follow/ZUVTableItemBaseViewController.h"
#include "UI/Follow/ZUVUserListPage.h"

class ZUVVideoListRows;
class ZUVViedoInfo;

class ZUVUserVideoViewController : public ZUVTableItemBaseViewController {
public:
    static constexpr const char* kApiKey = "GetVideosForUser";
    static constexpr const char* kDeleteVideoNotification = "deleteVideoNotification";
    static constexpr double kHeaderHeight = 48;

    static std::shared_ptr<ZUVUserVideoViewController> create() { return createObject<ZUVUserVideoViewController>(); }
    bool init() override;
    ~ZUVUserVideoViewController() override;

    void renderUIWithInfo(const Json& info) override;

    Value::List& videosArr() { return dataArray(); }
    // The blank 48-point strip the reward row may sit in.
    const UIViewPtr& headerContianer();
    const std::shared_ptr<ZUVVideoListRows>& rows() const { return rows_; }

    void getVideosForUser(int64_t uid, bool isRefresh, int64_t videopage);
    void reloadDataByResults(const Value::List& results);
    void endRefresh();

    // The row tap step: the play screen, pushed on the page's host.
    void openVideo(const std::shared_ptr<ZUVViedoInfo>& video);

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
    std::shared_ptr<ZUVUserVideoViewController> sharedSelf();
    void applyPage(ZUVUserListPage::Outcome outcome, Value::List records, bool refresh);

    UIViewPtr headerContianer_;
    std::shared_ptr<ZUVVideoListRows> rows_;
};
