#pragma once
// The search page over videos, users and live anchors, opened by the lists
// tab's search button. A 64-point header holds the search bar and "取消";
// one table below shows either the history of earlier searches (state 0,
// filtered as the person types, by the transliterated texts of the history
// table) or the results of the last search (state 1: anchors, users and
// videos with ads). A search stores its text in the history, asks
// "HomeSearch" behind the HUD and installs the reply; its record is kept
// for the full user and anchor lists.
//
// The results state has three sections, each under a title row: up to 3
// live anchors and up to 3 users (with "查看全部" opening the full list when
// more were found), and every video with ads among them, which play inline
// and page 20 at a time. Rows follow favours, comments, follows and shares
// made elsewhere at the page's next appearance.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UI/Player/UIPlayerViewController.h"
#include "UIButton.h"
#include "UISearchBar.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"
#include "Value.h"

class ZUVHomeSearch;
class ZUVLiveFollowsInfo;
class ZUVVideoListRows;
class ZUVPersonInfo;
class ZUVResult;

class ZUVHomeSearchController : public UIPlayerViewController,
                                public UISearchBarDelegate,
                                public UITableViewDataSource,
                                public UITableViewDelegate {
public:
    static constexpr const char* kApiKey = "HomeSearch";
    static constexpr const char* kPageCode = "A25";
    static constexpr const char* kInvalidTextToast = "请输入有效搜索内容";
    static constexpr const char* kSearchingStatus = "搜索中...";
    static constexpr const char* kNothingFoundText = "未找到该结果";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kPlaceholderWithLive = "搜索视频/作者/直播";
    static constexpr const char* kPlaceholder = "搜索视频/作者";
    static constexpr double kHeaderHeight = 64;
    static constexpr double kCancelWidth = 50;
    static constexpr double kHeaderMoveDuration = 0.3;
    static constexpr double kKeyboardHideDuration = 0.25;
    static constexpr double kNothingFoundHeight = 100;
    // The ad area of search results.
    static constexpr uint64_t kAdArea = 7;
    static constexpr const char* kVideosApiKey = "GetSearchedVideos";
    static constexpr int64_t kVideoPageSize = 20;
    // At most this many anchors and users show here; the rest in full lists.
    static constexpr std::size_t kMostShownPerSection = 3;
    static constexpr double kPersonRowHeight = 65;
    enum Section : int64_t { SectionLive = 0, SectionUser = 1, SectionVideo = 2 };

    // What the table shows.
    enum TypeShow : uint64_t { TypeShowHistory = 0, TypeShowResults = 1 };

    static std::shared_ptr<ZUVHomeSearchController> create() { return createObject<ZUVHomeSearchController>(); }
    ~ZUVHomeSearchController() override;

    // A search bar as the page wants it: placeholder by the live switch,
    // light tint and border, the magnifier "home_follow_search".
    static std::shared_ptr<UISearchBar> searchBaeCustom();

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // --- Search bar -------------------------------------------------------

    bool searchBarShouldBeginEditing(const std::shared_ptr<UISearchBar>& searchBar) override;
    void searchBarTextDidBeginEditing(const std::shared_ptr<UISearchBar>& searchBar) override;
    void textDidChange(const std::shared_ptr<UISearchBar>& searchBar, const std::string& searchText) override;
    void searchBarSearchButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) override;
    void searchBarCancelButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) override;

    // --- Searching --------------------------------------------------------

    // Sends "HomeSearch" with `text` as it is (an empty text only toasts).
    void searchUserAndVideoMatch(const std::string& text);
    // Installs a search reply: with a record, its lists (ads mixed among the
    // videos) and the load-more footer when more videos exist; always then
    // the reload and the nothing-found footer.
    void searchEndResult(const std::shared_ptr<ZUVResult>& result, bool success);
    void reloadData_SearchResult();
    // The nothing-found footer when all three lists are empty, else none.
    void configTableViewFoot();

    void showCancleButton();
    void hiddenCancleButton();
    void buttonCancleClick();
    // A history row's delete button (it carries the row's index path).
    void buttonDeleteClick(const NSObjectPtr& sender);
    // The next page of videos, from the number of videos shown (ads not
    // counted).
    void refreshFoot();
    void getDataEndResult(const std::shared_ptr<ZUVResult>& result, bool success);

    // --- Results ----------------------------------------------------------

    void gotoAllSearchLiveUsers();
    void gotoAllSearchUsers();
    void buttonAddFollowLiveClick(const NSObjectPtr& sender);
    void buttonSearchUserAddFollowClick(const NSObjectPtr& sender);
    void gotoPlayViedoIndexPath(NSIndexPath indexPath, bool autoPlay) override;
    // The play screen deleted the video.
    void deleteVideoByVid(int64_t vid);
    // Rows of the results state that a section shows (title row included).
    int64_t resultRowsInSection(int64_t section) const;

    // Notifications from other screens.
    void changeFavorStatusNumber(const NSObjectPtr& notification);
    void changeDiscussNumber(const NSObjectPtr& notification);
    void changeFollowStatusNotification(const NSObjectPtr& notification);
    void notification_ShareVideoSuccess(const NSObjectPtr& notification);
    // An anchor followed or unfollowed elsewhere (its room, most often).
    void changeLiveFollowStatusNotification(const NSObjectPtr& notification);

    // --- Keyboard ---------------------------------------------------------

    void keyboardWillShowHeight(double height, double duration) override;
    void keyboardWillHidden() override;

    // --- Table ------------------------------------------------------------

    int64_t numberOfSectionsInTableView(const std::shared_ptr<UITableView>& tableView) override;
    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;

    // --- State ------------------------------------------------------------

    uint64_t typeShow = TypeShowHistory;
    bool hasFirstIn = false;
    bool isShowing = false;
    bool needReloadData = false;

    std::shared_ptr<UIView> bgSearchView;
    std::shared_ptr<UIButton> buttonCancle;
    std::shared_ptr<UISearchBar> searchbar;
    std::shared_ptr<UITableView> tableView;

    std::shared_ptr<ZUVHomeSearch> itemSearch;
    std::vector<std::string> arrayHistorys;
    std::vector<std::shared_ptr<ZUVLiveFollowsInfo>> arrayLiveFollows;
    std::vector<std::shared_ptr<ZUVPersonInfo>> arrayUsers;
    Value::List arrayViedos;  // videos with ads among them
    std::shared_ptr<ZUVVideoListRows> videoRows;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVHomeSearchController> sharedSelf();
    void buildHeader();
    void buildTable();
    // The header's parts for the cancel button shown or not.
    void layoutHeader(bool cancelShown);
    // The table from below the header down to the keyboard's top.
    void layoutTable();
    void loadHistory(const std::string& text);
    void openHistoryRow(std::size_t row);
    void addNotifications();
    UITableViewCellPtr resultCellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                   NSIndexPath indexPath);
    UITableViewCellPtr headerCell(const std::shared_ptr<UITableView>& tableView, int64_t section);

    double keyboardHeight_ = 0;
};
