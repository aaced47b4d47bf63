#pragma once
// "打赏排行榜", the reward ranking of one video: everyone who tipped it, in
// the server's order, 20 at a time by "from" (0 on a pull, the entries held
// on a load-more) and "cnt". From four entries on, the first three stand on
// the podium header and the rows start at rank 4; below four every entry
// is a row. A tap on a rewarder opens their snatch page; the signed-in
// user's own entry opens nothing and a banned one ("state" not 0) only
// says so.
//
// The play screen creates the page, gives it the video with setVideoInfo
// and pushes it. A failed or refused request changes nothing on the page
// and says nothing; it only ends the pull or the load-more, so either can
// be tried again. An empty first page removes the pull for good.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Common/Base/ZUVBaseViewController.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"
#include "UI/Reward/Model/ZUVRewardInfo.h"
#include "UI/Reward/ZUVTopListHeaderView.h"

class ZUVViedoInfo;

class ZUVRewardTopListController : public ZUVBaseViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate {
public:
    using RewardInfos = std::vector<std::shared_ptr<ZUVRewardInfo>>;

    static constexpr const char* kApiKey = "GetVideoRewards";
    static constexpr const char* kTitle = "打赏排行榜";
    static constexpr const char* kBannedMessage = "该用户已经被封禁！";
    static constexpr int64_t kPageSize = 20;
    // From this many entries on, the first three stand on the podium.
    static constexpr std::size_t kPodiumFrom = 4;
    static constexpr std::size_t kPodiumPlaces = 3;
    static constexpr double kHeaderHeight = 185;
    static constexpr double kBarHeight = 64;

    static std::shared_ptr<ZUVRewardTopListController> create() { return createObject<ZUVRewardTopListController>(); }

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;

    // Set before the view loads; only its vid is read.
    void setVideoInfo(std::shared_ptr<ZUVViedoInfo> video) { videoInfo_ = std::move(video); }
    const std::shared_ptr<ZUVViedoInfo>& videoInfo() const { return videoInfo_; }

    void back() { backAction(); }
    void refreshHeader();
    void refreshFooter();
    void getVideoRewardInfoListsFirstPage(bool first);
    void handleRewardTopListsResult(const RewardInfos& page, bool first);
    void reloadPageData();
    void gotoUserCenterWithInfo(const std::shared_ptr<ZUVRewardInfo>& info);

    // Every entry received, pages appended; a rank is the position + 1.
    const RewardInfos& rewardTopLists() const { return rewardTopLists_; }
    // The offset the last request sent.
    int64_t from() const { return from_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    // Made on first use, kept for the page's life.
    const std::shared_ptr<ZUVTopListHeaderView>& topListHeaderView();
    // The entry a row shows; null outside the rows.
    std::shared_ptr<ZUVRewardInfo> entryForRow(int64_t row) const;

    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVViedoInfo> videoInfo_;
    int64_t from_ = 0;
    RewardInfos rewardTopLists_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<ZUVTopListHeaderView> topListHeaderView_;

    bool showsPodium() const { return rewardTopLists_.size() >= kPodiumFrom; }
    // The tap blocks of the rows and the podium: the page held weakly.
    std::function<void(const std::shared_ptr<ZUVRewardInfo>&)> personTap();
    void endLoading(bool first);
};
