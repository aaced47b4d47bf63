/*
 * Runs a page whose one table shows either the search history or the results, chosen by typeShow.
 * Focusing the bar clears the results and shows the history; a search or a tapped history entry
 * switches to the results and then sends the request. Replies are turned into lists on a
 * background queue and put into the page's arrays on the main queue, where the table reads them. A
 * filled result section starts with a title row, so a record's row is its index plus one.
 * Notifications change the records in place, and a redraw may wait for the next appearance through
 * needReloadData.
 */
#include "UI/Search/ZUVHomeSearchController.h"

#include "App/Ads/ZUVResult+Ads.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Helpers/NSObject+prama.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/DB/ZUVDbSearchHistory.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DispatchQueue.h"
#include "NSString+Trimming.h"
#include "UI/Live/Model/ZUVLiveFollowRequest.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"
#include "UI/Search/Model/ZUVHomeSearch.h"
#include "UI/Search/Rows/ZUVSearchHeaderCell.h"
#include "UI/Search/Rows/ZUVSearchHistoryCell.h"
#include "UI/Search/Rows/ZUVSearchUserCell.h"
#include "UI/Search/ZUVSearchAllLiveUsersController.h"
#include "UI/Search/ZUVSearchAllUsersController.h"
#include "UI/Search/ZUVSearchRoomVisit.h"
#include "UI/Home/Rows/ZUVVideoListRows.h"
#include "UI/Home/Rows/ZUVVideoRowsSync.h"
#include "UI/Live/Rows/ZUVLiveFollowCell.h"
#include "App/Router/ZUVJumpTool.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "UINavigationController.h"
#include "UI/Feed/ZUVFollowViedoCell.h"
#include "UIScreen.h"

namespace {

constexpr double kSearchPageBarTop = 20;
constexpr double kSearchPageBarHeight = 44;
constexpr uint32_t kSearchPageHeaderColour = 0x272729;
constexpr uint32_t kSearchPageLightColour = 0xF5F5F5;
constexpr uint32_t kSearchPageScopeTitleColour = 0x808080;
constexpr uint32_t kSearchPageNothingFoundColour = 0x4D4D4D;
constexpr double kSearchPageNothingFoundTop = 45;

CGSize searchScreenSize() { return UIScreen::mainScreen()->bounds().size; }

// What the page builds off the main queue from one reply.
struct SearchContents {
    std::shared_ptr<ZUVHomeSearch> record;
    // Lists of their own beside the record, so they can be moved into the page while the record
    // stays whole for its video count and the pages of all results.
    std::vector<std::shared_ptr<ZUVLiveFollowsInfo>> anchors;
    std::vector<std::shared_ptr<ZUVPersonInfo>> users;
    Value::List videos;
};

// None for a failed transfer, a failed result or data of another type; searchEndResult then keeps
// the arrays it has. Touches no page state, so it can run off the main queue.
std::optional<SearchContents> contentsOfReply(const std::shared_ptr<ZUVResult>& result, bool success) {
    if (!success || !result || !result->success) return std::nullopt;
    auto record = std::dynamic_pointer_cast<ZUVHomeSearch>(result->data.object());
    if (!record) return std::nullopt;
    SearchContents contents{record, record->yzbUserInfoList, record->userInfoList, {}};
    Value::List videos;
    videos.reserve(record->videoInfoList.size());
    // The ad mixer works on Value lists, so each video record is wrapped first; afterwards an
    // element need not be a video, which is why the page asks objectAs<ZUVViedoInfo> before using
    // one.
    for (const auto& video : record->videoInfoList) videos.emplace_back(video);
    auto ads = ZUVResult_Ads::getDataForAdinfo_fromData(*result);
    contents.videos = ZUVResult_Ads::getDataForAdinfoFromListSource(videos, ZUVHomeSearchController::kAdArea,
                                                                    ads ? *ads : Value::List{});
    return contents;
}

}  // namespace

// Undoes addNotifications and addKeyboard. It passes plain this, because shared_from_this no
// longer works once the destructor runs.
ZUVHomeSearchController::~ZUVHomeSearchController() {
    ZUVVideoRowsSync::removeRowObservers(this);
    RemoveNotificationObserver(this, ZUVLiveFollowRequest::kFollowChangedNotification);
    removeKeyboard();
}

// Works only while a shared_ptr owns the page, so it can't be called from a constructor or the
// destructor.
std::shared_ptr<ZUVHomeSearchController> ZUVHomeSearchController::sharedSelf() {
    return std::static_pointer_cast<ZUVHomeSearchController>(shared_from_this());
}

// Turns the names given to addTarget, the footer refresher and the notification centre into
// methods. A new action needs an entry here, spelled exactly as registered, colon included; a name
// not found goes on to the base class.
bool ZUVHomeSearchController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVHomeSearchController> actions{
        {"buttonCancleClick", &ZUVHomeSearchController::buttonCancleClick},
        {"buttonDeleteClick:", &ZUVHomeSearchController::buttonDeleteClick},
        {"refreshFoot", &ZUVHomeSearchController::refreshFoot},
        {"gotoAllSearchLiveUsers", &ZUVHomeSearchController::gotoAllSearchLiveUsers},
        {"gotoAllSearchUsers", &ZUVHomeSearchController::gotoAllSearchUsers},
        {"buttonAddFollowLiveClick:", &ZUVHomeSearchController::buttonAddFollowLiveClick},
        {"buttonSearchUserAddFollowClick:", &ZUVHomeSearchController::buttonSearchUserAddFollowClick},
        {"changeFavorStatusNumber:", &ZUVHomeSearchController::changeFavorStatusNumber},
        {"changeDiscussNumber:", &ZUVHomeSearchController::changeDiscussNumber},
        {"changeFollowStatusNotification:", &ZUVHomeSearchController::changeFollowStatusNotification},
        {"notification_ShareVideoSuccess:", &ZUVHomeSearchController::notification_ShareVideoSuccess},
        {"changeLiveFollowStatusNotification:", &ZUVHomeSearchController::changeLiveFollowStatusNotification},
    };
    return actions.find(this, name, handler) || UIPlayerViewController::lookupAction(name, handler);
}

// Makes the bar in light colours; buildHeader then repaints its tint and border dark for this
// page. The placeholder with live is used only when the data manager says live is shown.
std::shared_ptr<UISearchBar> ZUVHomeSearchController::searchBaeCustom() {
    auto bar = UISearchBar::create();
    bar->setPlaceholder(ZUVDataManager::sharedDataManager()->showLive() ? kPlaceholderWithLive : kPlaceholder);
    bar->setBarTintColor(UIColor_Extend::colorWithRGBHex(kSearchPageLightColour));
    bar->scopeBarTitleFont = MakeSystemFont(12);
    bar->scopeBarTitleColor = UIColor_Extend::colorWithRGBHex(kSearchPageScopeTitleColour);
    bar->setSearchIconImage(UIImage::imageNamed("home_follow_search"));
    bar->layer()->setBorderWidth(0.5);
    bar->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(kSearchPageLightColour));
    return bar;
}

// --- Opening ---------------------------------------------------------------

void ZUVHomeSearchController::viewDidLoad() {
    UIPlayerViewController::viewDidLoad();
    // Stays true until the keyboard has come up once: it makes viewWillAppear focus the bar and
    // lets keyboardWillShowHeight skip the first animation.
    hasFirstIn = true;
    typeShow = TypeShowHistory;
    std::weak_ptr<ZUVHomeSearchController> weak = sharedSelf();
    // The video rows work on arrayViedos itself through this closure rather than on a copy, so
    // changes by the page need no handing over. The weak pointer keeps closure and page from
    // owning each other.
    videoRows = ZUVVideoListRows::create(
        sharedSelf(),
        [weak]() -> Value::List* {
            auto self = weak.lock();
            return self ? &self->arrayViedos : nullptr;
        },
        ZUVVideoListRowsStyle{SectionVideo, kPageCode, false, false, false, 1});
    addZUVNavigationBar();
    bar()->setAlpha(0);
    // The table and the header come before addKeyboard and loadHistory: a keyboard event lays out
    // the table, and the history query reads the bar's text.
    buildTable();
    buildHeader();
    addKeyboard();
    addNotifications();
    loadHistory(searchbar->text());
    tableView->reloadData();
    ZUVStatisticData::defaltStat()->trackEvent("e3002", std::nullopt, std::string(kPageCode),
                                               JoinStatRoute(route, kPageCode), nullptr);
}

void ZUVHomeSearchController::buildHeader() {
    auto root = view();
    bgSearchView = UIView::create(CGRectMake(0, 0, searchScreenSize().width, kHeaderHeight));
    bgSearchView->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kSearchPageHeaderColour));
    root->addSubview(bgSearchView);

    searchbar = searchBaeCustom();
    searchbar->setBarTintColor(UIColor_Extend::colorWithRGBHex(kSearchPageHeaderColour));
    searchbar->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(kSearchPageHeaderColour));
    searchbar->setDelegate(std::weak_ptr<UISearchBarDelegate>(sharedSelf()));
    bgSearchView->addSubview(searchbar);

    buttonCancle = UIButton::buttonWithType(UIButtonTypeCustom);
    buttonCancle->setTitle(std::string(kCancelTitle), UIControlStateNormal);
    buttonCancle->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    buttonCancle->titleLabel()->setFont(MakeSystemFont(14));
    buttonCancle->addTarget(shared_from_this(), "buttonCancleClick", UIControlEventTouchUpInside);
    bgSearchView->addSubview(buttonCancle);
    layoutHeader(false);
}

void ZUVHomeSearchController::buildTable() {
    tableView = UITableView::create(CGRectZero, UITableViewStylePlain);
    tableView->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tableView->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kSearchPageLightColour));
    tableView->setEstimatedRowHeight(searchScreenSize().width);
    auto self = sharedSelf();
    tableView->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    tableView->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
    ZUVVideoListRows::registerCells(*tableView);
    tableView->registerClassForCellReuseIdentifier<ZUVSearchUserCell>(ZUVBaseCell::cellBaseIdentifier<ZUVSearchUserCell>());
    tableView->registerClassForCellReuseIdentifier<ZUVLiveFollowCell>(ZUVBaseCell::cellBaseIdentifier<ZUVLiveFollowCell>());
    view()->addSubview(tableView);
    layoutTable();
    configAutoPlayTableView(tableView);
}

// With the button hidden, cancelLeft is the full width: the bar fills the screen and the button
// waits outside it. Shown, both meet at width minus kCancelWidth, so on a 375-point screen a
// 50-point button would begin at 325 and the bar would end there.
void ZUVHomeSearchController::layoutHeader(bool cancelShown) {
    const double width = searchScreenSize().width;
    const double cancelLeft = cancelShown ? width - kCancelWidth : width;
    buttonCancle->setFrame(CGRectMake(cancelLeft, kSearchPageBarTop, kCancelWidth, kHeaderHeight - kSearchPageBarTop));
    searchbar->setFrame(CGRectMake(0, kSearchPageBarTop, cancelLeft, kSearchPageBarHeight));
    // Lays the subviews out at once, so that inside an animation block they move with the frames.
    bgSearchView->layoutIfNeeded();
}

// Fills the space between header and keyboard. The max keeps the height from going negative when
// the two together are taller than the screen.
void ZUVHomeSearchController::layoutTable() {
    const CGSize size = searchScreenSize();
    tableView->setFrame(
        CGRectMake(0, kHeaderHeight, size.width, std::max(0.0, size.height - kHeaderHeight - keyboardHeight_)));
}

void ZUVHomeSearchController::viewWillAppear(bool animated) {
    UIPlayerViewController::viewWillAppear(animated);
    UIApplication::sharedApplication()->setStatusBarStyle(UIStatusBarStyleLightContent, false);
    // Changes noted while the page was covered are drawn here in one reload, however many
    // notifications came.
    if (needReloadData) {
        tableView->reloadData();
        needReloadData = false;
    }
    // Only before the keyboard's first showing; coming back from a pushed page doesn't reopen it.
    if (hasFirstIn) searchbar->becomeFirstResponder();
}

// --- Keyboard --------------------------------------------------------------

void ZUVHomeSearchController::keyboardWillShowHeight(double height, double duration) {
    keyboardHeight_ = height;
    // The first keyboard comes with the opening page, so the table takes its size without an
    // animation.
    if (hasFirstIn) {
        hasFirstIn = false;
        layoutTable();
        return;
    }
    std::weak_ptr<ZUVHomeSearchController> weak = sharedSelf();
    UIView::animateWithDuration(duration, [weak] {
        if (auto self = weak.lock()) self->layoutTable();
    });
}

void ZUVHomeSearchController::keyboardWillHidden() {
    keyboardHeight_ = 0;
    std::weak_ptr<ZUVHomeSearchController> weak = sharedSelf();
    UIView::animateWithDuration(kKeyboardHideDuration, [weak] {
        if (auto self = weak.lock()) self->layoutTable();
    });
}

// --- Focus and cancel ------------------------------------------------------

bool ZUVHomeSearchController::searchBarShouldBeginEditing(const std::shared_ptr<UISearchBar>&) {
    // isShowing keeps the slide to once per showing of the button; a later focus finds it already
    // in place, until cancelling clears the flag.
    if (!isShowing) {
        showCancleButton();
        isShowing = true;
    }
    stop();
    return true;
}

void ZUVHomeSearchController::searchBarTextDidBeginEditing(const std::shared_ptr<UISearchBar>& searchBar) {
    // The more-videos footer belongs to the results, so it goes along with them. If a new search
    // finds more videos than it shows, searchEndResult adds it again.
    UIScrollView_ZUVRefresh::removeFooterRefresh(*tableView);
    tableView->setTableFooterView(nullptr);
    typeShow = TypeShowHistory;
    arrayLiveFollows.clear();
    arrayUsers.clear();
    arrayViedos.clear();
    loadHistory(searchBar->text());
    tableView->reloadData();
}

void ZUVHomeSearchController::textDidChange(const std::shared_ptr<UISearchBar>&, const std::string& searchText) {
    // Already in the history, each edit queries it again with the new text. Out of the results
    // only the mode changes; the result arrays stay filled, but the table doesn't read them in
    // history mode.
    if (typeShow == TypeShowHistory) {
        loadHistory(searchText);
        tableView->reloadData();
        return;
    }
    // Leaving the results shows the history as last loaded.
    typeShow = TypeShowHistory;
    tableView->reloadData();
    tableView->setTableFooterView(nullptr);
}

void ZUVHomeSearchController::showCancleButton() {
    std::weak_ptr<ZUVHomeSearchController> weak = sharedSelf();
    UIView::animateWithDuration(kHeaderMoveDuration, [weak] {
        if (auto self = weak.lock()) self->layoutHeader(true);
    });
}

void ZUVHomeSearchController::hiddenCancleButton() {
    std::weak_ptr<ZUVHomeSearchController> weak = sharedSelf();
    UIView::animateWithDuration(kHeaderMoveDuration, [weak] {
        if (auto self = weak.lock()) self->layoutHeader(false);
    });
}

void ZUVHomeSearchController::buttonCancleClick() {
    // Reuses the bar's cancel handler, so the keyboard, the text and the progress display are
    // settled before the page is popped.
    searchBarCancelButtonClicked(searchbar);
    if (auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
}

void ZUVHomeSearchController::searchBarCancelButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) {
    view()->endEditing(true);
    hiddenCancleButton();
    isShowing = false;
    if (searchBar) searchBar->setText("");
    stop();
    ZUVProgressHUD::dismissProgress();
}

// --- History ---------------------------------------------------------------

void ZUVHomeSearchController::loadHistory(const std::string& text) { arrayHistorys = ZUVDbSearchHistory::searchHistory(text); }

void ZUVHomeSearchController::buttonDeleteClick(const NSObjectPtr& sender) {
    auto indexPath = NSObject_prama::indexPathParameter(sender);
    // The path was attached when the row was drawn, so it's checked against the current list.
    if (!indexPath || indexPath->row < 0 || static_cast<std::size_t>(indexPath->row) >= arrayHistorys.size()) return;
    const auto row = static_cast<std::size_t>(indexPath->row);
    // The database goes first: if it refuses, the entry stays in the list as well.
    if (!ZUVDbSearchHistory::deleteSearchHistory(arrayHistorys[row])) return;
    arrayHistorys.erase(arrayHistorys.begin() + static_cast<std::ptrdiff_t>(row));
    // Reloading also renews the paths on the buttons: after row 0 is deleted, the entry that was
    // row 1 is row 0, and its button must say so or its next tap would delete the wrong entry.
    tableView->reloadData();
}

// row must be inside arrayHistorys; didSelectRowAtIndexPath checks it. The text is copied, so it
// stays valid if the list is loaded anew. Nothing is inserted into the history, as the entry comes
// from it.
void ZUVHomeSearchController::openHistoryRow(std::size_t row) {
    const std::string text = arrayHistorys[row];
    searchbar->setText(text);
    searchbar->resignFirstResponder();
    reloadData_SearchResult();
    searchUserAndVideoMatch(text);
}

// --- Searching -------------------------------------------------------------

void ZUVHomeSearchController::searchBarSearchButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) {
    searchBar->resignFirstResponder();
    // Switches to the results before the text is checked and before any reply, so they're drawn
    // from the arrays as they stand.
    reloadData_SearchResult();
    const std::string text = searchBar->text();
    // Trimming serves only this test: a text of three spaces is refused, while " cat " is stored
    // and searched with its spaces.
    if (NSString_Trimming::stringByTrimmingWhitespace(text).empty()) {
        ZUVProgressHUD::showErrorMessageWithStatus(kInvalidTextToast);
        return;
    }
    // The history keeps the text as typed, spaces included.
    DispatchQueue::global()->async([text] { ZUVDbSearchHistory::insertSearchHistory(text); });
    searchUserAndVideoMatch(text);
}

// Shared by the search key and a tapped history entry. The empty check matters for the second way,
// which doesn't pass the blank test of searchBarSearchButtonClicked.
void ZUVHomeSearchController::searchUserAndVideoMatch(const std::string& text) {
    if (text.empty()) {
        ZUVProgressHUD::showErrorMessageWithStatus(kInvalidTextToast);
        return;
    }
    stop();
    ZUVProgressHUD::showProgressWithStatus(kSearchingStatus);
    Json parameters = {{"key", NSNull_m::replaceNull(text, "")}};
    AddLoginToken(parameters);
    std::weak_ptr<ZUVHomeSearchController> weak = sharedSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kApiKey, parameters, [weak](bool success, const std::shared_ptr<ZUVResult>& result, const auto&) {
            // Outside the weak check, so the progress display goes away even if the page has
            // closed.
            ZUVProgressHUD::dismissProgress();
            if (auto self = weak.lock()) self->searchEndResult(result, success);
        });
}

// Two hops: the reply is unpacked and mixed with ads on the global queue, then the page's arrays
// are filled on the main queue, where the table reads them. The page is held weakly through both.
void ZUVHomeSearchController::searchEndResult(const std::shared_ptr<ZUVResult>& result, bool success) {
    std::weak_ptr<ZUVHomeSearchController> weak = sharedSelf();
    DispatchQueue::global()->async([weak, result, success] {
        auto contents = contentsOfReply(result, success);
        DispatchQueue::main()->async([weak, contents = std::move(contents)]() mutable {
            auto self = weak.lock();
            if (!self) return;
            // After a failure the arrays keep what they had; the reload and the footer below still
            // run, so a failed search with empty arrays also shows the nothing-found text.
            if (contents) {
                self->itemSearch = contents->record;
                self->arrayLiveFollows = std::move(contents->anchors);
                self->arrayUsers = std::move(contents->users);
                self->arrayViedos = std::move(contents->videos);
                // Counted from the record, because arrayViedos may contain ads. With 10 videos
                // here and a SearchedVideoCnt of 25 the footer is added; with 10 of 10 it isn't.
                const auto shown = static_cast<int64_t>(contents->record->videoInfoList.size());
                if (shown < contents->record->SearchedVideoCnt)
                    UIScrollView_ZUVRefresh::configRefreshFootTarget(*self->tableView, self, "refreshFoot");
            }
            self->tableView->reloadData();
            self->configTableViewFoot();
        });
    });
}

void ZUVHomeSearchController::reloadData_SearchResult() {
    typeShow = TypeShowResults;
    tableView->reloadData();
}

void ZUVHomeSearchController::configTableViewFoot() {
    if (!arrayLiveFollows.empty() || !arrayUsers.empty() || !arrayViedos.empty()) {
        tableView->setTableFooterView(nullptr);
        return;
    }
    const double width = searchScreenSize().width;
    auto footer = UIView::create(CGRectMake(0, 0, width, kNothingFoundHeight));
    auto label = UILabel::create(CGRectMake(0, kSearchPageNothingFoundTop, width, 20));
    label->setText(kNothingFoundText);
    label->setFont(MakeSystemFont(17));
    label->setTextColor(UIColor_Extend::colorWithRGBHex(kSearchPageNothingFoundColour));
    label->setTextAlignment(NSTextAlignmentCenter);
    footer->addSubview(label);
    tableView->setTableFooterView(footer);
}

void ZUVHomeSearchController::refreshFoot() {
    // The offset counts videos only. With a video, an ad and a video in the list, from is 2; using
    // the list's size would ask from 3 and skip one.
    int64_t from = 0;
    for (const Value& element : arrayViedos)
        if (element.objectAs<ZUVViedoInfo>()) ++from;
    Json parameters = {{"key", NSNull_m::replaceNull(searchbar->text(), "")}, {"from", from}, {"cnt", kVideoPageSize}};
    AddLoginToken(parameters);
    std::weak_ptr<ZUVHomeSearchController> weak = sharedSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kVideosApiKey, parameters, [weak](bool success, const std::shared_ptr<ZUVResult>& result, const auto&) {
            if (auto self = weak.lock()) self->getDataEndResult(result, success);
        });
}

void ZUVHomeSearchController::getDataEndResult(const std::shared_ptr<ZUVResult>& result, bool success) {
    // A reply without a list ends here. If it still reports success there's nothing more to load;
    // otherwise the footer just stops and stays ready for another try.
    if (!result || !result->data.isList()) {
        if (success && result && result->success)
            UIScrollView_ZUVRefresh::stopRefreshFooterNoData(*tableView);
        else
            UIScrollView_ZUVRefresh::stopRefreshFooter(*tableView);
        return;
    }
    std::weak_ptr<ZUVHomeSearchController> weak = sharedSelf();
    DispatchQueue::global()->async([weak, result] {
        // A reference into result, which the block holds, so the list lives as long as the work on
        // it.
        const Value::List& videos = result->data.list();
        auto ads = ZUVResult_Ads::getDataForAdinfo(*result);
        Value::List mixed = ZUVResult_Ads::getDataForAdinfoFromListSource(videos, kAdArea, ads ? *ads : Value::List{});
        // hadVideos is taken from the server's list and not from mixed, which could contain ads
        // alone; an empty page then still ends the loading.
        DispatchQueue::main()->async([weak, mixed = std::move(mixed), hadVideos = !videos.empty()]() mutable {
            auto self = weak.lock();
            if (!self) return;
            self->arrayViedos.insert(self->arrayViedos.end(), std::make_move_iterator(mixed.begin()),
                                     std::make_move_iterator(mixed.end()));
            if (hadVideos)
                UIScrollView_ZUVRefresh::stopRefreshFooter(*self->tableView);
            else
                UIScrollView_ZUVRefresh::stopRefreshFooterNoData(*self->tableView);
            self->tableView->reloadData();
        });
    });
}

// --- Results -----------------------------------------------------------------

void ZUVHomeSearchController::addNotifications() {
    auto self = shared_from_this();
    ZUVVideoRowsSync::addRowObservers(self);
    AddNotificationObserver(self, "changeLiveFollowStatusNotification:", ZUVLiveFollowRequest::kFollowChangedNotification);
}

// The extra row is the section's title. With a limit of 3, seven users would give 4 rows and two
// would give 3; an empty list gives 0, so its title vanishes too. Videos have no limit. The tap,
// height and cell methods use this count as their range check.
int64_t ZUVHomeSearchController::resultRowsInSection(int64_t section) const {
    std::size_t records = 0;
    if (section == SectionLive) records = std::min(arrayLiveFollows.size(), kMostShownPerSection);
    else if (section == SectionUser) records = std::min(arrayUsers.size(), kMostShownPerSection);
    else if (section == SectionVideo) records = arrayViedos.size();
    return records == 0 ? 0 : static_cast<int64_t>(records) + 1;
}

void ZUVHomeSearchController::gotoAllSearchLiveUsers() {
    auto navigation = navigationController();
    if (!navigation) return;
    auto page = ZUVSearchAllLiveUsersController::create();
    page->itemSearch = itemSearch;
    page->keySearch = searchbar->text();
    navigation->pushViewController(page, true);
}

void ZUVHomeSearchController::gotoAllSearchUsers() {
    auto navigation = navigationController();
    if (!navigation) return;
    auto page = ZUVSearchAllUsersController::create();
    page->itemSearch = itemSearch;
    page->keySearch = searchbar->text();
    navigation->pushViewController(page, true);
}

void ZUVHomeSearchController::buttonAddFollowLiveClick(const NSObjectPtr& sender) {
    ZUVLiveFollowCell::followTappedInTable(tableView, sender);
}

void ZUVHomeSearchController::buttonSearchUserAddFollowClick(const NSObjectPtr& sender) {
    ZUVSearchUserCell::followTappedInTable(tableView, sender);
}

void ZUVHomeSearchController::gotoPlayViedoIndexPath(NSIndexPath indexPath, bool autoPlay) {
    // In history mode a path counts history entries, so it must not reach the video rows.
    if (typeShow == TypeShowResults && indexPath.section == SectionVideo) videoRows->gotoPlayViedoIndexPath(indexPath, autoPlay);
}

void ZUVHomeSearchController::deleteVideoByVid(int64_t vid) { videoRows->deleteVideoByVid(vid); }

void ZUVHomeSearchController::changeFavorStatusNumber(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    if (!note) return;
    std::weak_ptr<ZUVHomeSearchController> weak = sharedSelf();
    // The work moves to the main queue, where the table reads arrayViedos; the notification
    // travels along by shared pointer. needReloadData then waits for viewWillAppear.
    ZUVVideoRowsSync::onMainQueue([weak, note] {
        auto self = weak.lock();
        if (self && ZUVVideoRowsSync::changeFavorStatusNumber(self->arrayViedos, *note)) self->needReloadData = true;
    });
}

void ZUVHomeSearchController::changeDiscussNumber(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    if (!note) return;
    std::weak_ptr<ZUVHomeSearchController> weak = sharedSelf();
    ZUVVideoRowsSync::onMainQueue([weak, note] {
        auto self = weak.lock();
        if (self && ZUVVideoRowsSync::changeDiscussNumber(self->arrayViedos, *note)) self->needReloadData = true;
    });
}

void ZUVHomeSearchController::changeFollowStatusNotification(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    auto change = ZUVSearchUserCell::followChangeOf(notification);
    if (!note || !change) return;
    std::weak_ptr<ZUVHomeSearchController> weak = sharedSelf();
    // One notification updates both lists: first the videos, then the people in arrayUsers with
    // this uid.
    ZUVVideoRowsSync::onMainQueue([weak, note, uid = change->first, follow = change->second] {
        auto self = weak.lock();
        if (!self) return;
        if (ZUVVideoRowsSync::changeFollowStatusNotification(self->arrayViedos, *note)) self->needReloadData = true;
        for (const auto& person : self->arrayUsers) {
            if (!person || person->uid != uid) continue;
            const int32_t relation = ZUVSearchUserCell::relationAfterChange(person->userRelation, follow);
            // A relation that already fits needs no reload: if the follow was tapped on this page,
            // 0 has become 1 before the notification, and 1 stays 1.
            if (relation == person->userRelation) continue;
            person->userRelation = relation;
            self->needReloadData = true;
        }
    });
}

void ZUVHomeSearchController::changeLiveFollowStatusNotification(const NSObjectPtr& notification) {
    auto change = ZUVLiveFollowRequest::followChangeOf(notification);
    if (!change) return;
    bool changed = false;
    for (const auto& anchor : arrayLiveFollows)
        if (anchor && ZUVLiveFollowRequest::applyFollowChange(*change, anchor->memberid, anchor->isfocus)) changed = true;
    if (!changed) return;
    // An answer that came after the room was left shows at once.
    if (view()->window())
        tableView->reloadData();
    else
        needReloadData = true;
}

void ZUVHomeSearchController::notification_ShareVideoSuccess(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    if (!note) return;
    std::weak_ptr<ZUVHomeSearchController> weak = sharedSelf();
    ZUVVideoRowsSync::onMainQueue([weak, note] {
        auto self = weak.lock();
        if (!self) return;
        auto index = ZUVVideoRowsSync::shareVideoSuccess(self->arrayViedos, *note, false);
        // In history mode the record is updated but no cell is; the path would point at nothing of
        // the results.
        if (!index || self->typeShow != TypeShowResults) return;
        // One more than the index for the title row: index 4 of arrayViedos is row 5. Only this
        // cell is refilled, so the table needn't reload.
        const NSIndexPath path = NSIndexPath::indexPathForRow(*index + 1, SectionVideo);
        // Null when the row is scrolled out of sight; it's then drawn from the changed record when
        // it comes back.
        auto row = std::dynamic_pointer_cast<ZUVFollowViedoCell>(self->tableView->cellForRowAtIndexPath(path));
        auto video = self->arrayViedos[static_cast<std::size_t>(*index)].objectAs<ZUVViedoInfo>();
        if (row && video) row->setItem(video);
    });
}

// --- Table -----------------------------------------------------------------

int64_t ZUVHomeSearchController::numberOfSectionsInTableView(const std::shared_ptr<UITableView>&) {
    // The results keep three sections even when some are empty; those have 0 rows and show
    // nothing.
    return typeShow == TypeShowHistory ? 1 : 3;
}

int64_t ZUVHomeSearchController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t section) {
    if (typeShow == TypeShowHistory) return static_cast<int64_t>(arrayHistorys.size());
    return resultRowsInSection(section);
}

UITableViewCellPtr ZUVHomeSearchController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                  NSIndexPath indexPath) {
    if (typeShow != TypeShowHistory) return resultCellForRowAtIndexPath(table, indexPath);
    auto cell = ZUVSearchHistoryCell::cellWithTableView(table);
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= arrayHistorys.size()) return cell;
    cell->setHistoryText(arrayHistorys[static_cast<std::size_t>(indexPath.row)]);
    // Set again for each use of the cell, because a reused button still holds the path of its
    // earlier row and buttonDeleteClick finds the entry by it.
    NSObject_prama::setIndexPathParameter(*cell->buttonDelete, indexPath);
    cell->buttonDelete->addTarget(shared_from_this(), "buttonDeleteClick:", UIControlEventTouchUpInside);
    return cell;
}

// section indexes kTitles, so it must lie between SectionLive and SectionVideo;
// resultCellForRowAtIndexPath checks that first.
UITableViewCellPtr ZUVHomeSearchController::headerCell(const std::shared_ptr<UITableView>& table, int64_t section) {
    static const char* const kTitles[] = {"直播", "用户", "视频"};
    auto cell = ZUVSearchHeaderCell::cellWithTableView(table);
    cell->labelTitle->setText(kTitles[section]);
    // The full counts, not those cut by resultRowsInSection: the all button depends on how many
    // records exist.
    const std::size_t records = section == SectionLive ? arrayLiveFollows.size()
                                : section == SectionUser ? arrayUsers.size()
                                                         : arrayViedos.size();
    cell->buttonShowAll->setHidden(!ZUVSearchHeaderCell::showsAllButton(records, section == SectionVideo));
    // A reused title row carries only its own section's action.
    auto self = shared_from_this();
    cell->buttonShowAll->removeTarget(self, "gotoAllSearchLiveUsers", UIControlEventTouchUpInside);
    cell->buttonShowAll->removeTarget(self, "gotoAllSearchUsers", UIControlEventTouchUpInside);
    if (section == SectionLive)
        cell->buttonShowAll->addTarget(self, "gotoAllSearchLiveUsers", UIControlEventTouchUpInside);
    else if (section == SectionUser)
        cell->buttonShowAll->addTarget(self, "gotoAllSearchUsers", UIControlEventTouchUpInside);
    return cell;
}

UITableViewCellPtr ZUVHomeSearchController::resultCellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                        NSIndexPath indexPath) {
    const int64_t section = indexPath.section;
    // Paths beyond the counts get an empty cell, which keeps the array accesses below in range.
    if (section < SectionLive || section > SectionVideo || indexPath.row < 0 ||
        indexPath.row >= resultRowsInSection(section))
        return UITableViewCell::create(UITableViewCellStyleDefault, "");
    if (indexPath.row == 0) return headerCell(table, section);
    if (section == SectionVideo) return videoRows->cellForRowAtIndexPath(table, indexPath);
    // Row 0 is the title, so row 3 shows record 2.
    const auto index = static_cast<std::size_t>(indexPath.row - 1);
    std::shared_ptr<UIButton> buttons[2];
    std::string action;
    UITableViewCellPtr made;
    if (section == SectionLive) {
        auto cell = ZUVBaseCell::cellFromTableView<ZUVLiveFollowCell>(table);
        cell->setInfo(arrayLiveFollows[index]);
        buttons[0] = cell->buttonCareAdd;
        buttons[1] = cell->buttonCareCancle;
        action = "buttonAddFollowLiveClick:";
        made = cell;
    } else {
        auto cell = ZUVBaseCell::cellFromTableView<ZUVSearchUserCell>(table);
        cell->setItem(arrayUsers[index]);
        buttons[0] = cell->buttonCareAdd;
        buttons[1] = cell->buttonCareCancle;
        action = "buttonSearchUserAddFollowClick:";
        made = cell;
    }
    // Both buttons get the same path and action, as the person's current state decides which one
    // is visible; the path lets followTappedInTable find the row again.
    for (const auto& button : buttons) {
        NSObject_prama::setIndexPathParameter(*button, indexPath);
        button->addTarget(shared_from_this(), action, UIControlEventTouchUpInside);
    }
    return made;
}

double ZUVHomeSearchController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                        NSIndexPath indexPath) {
    if (typeShow == TypeShowHistory) return ZUVSearchHistoryCell::kRowHeight;
    // The same range check as in resultCellForRowAtIndexPath; 44 goes with the empty cell it
    // returns.
    if (indexPath.section < SectionLive || indexPath.section > SectionVideo || indexPath.row < 0 ||
        indexPath.row >= resultRowsInSection(indexPath.section))
        return 44;
    if (indexPath.row == 0) return ZUVSearchHeaderCell::kRowHeight;
    if (indexPath.section == SectionVideo) return videoRows->heightForRowAtIndexPath(table, indexPath);
    return kPersonRowHeight;
}

void ZUVHomeSearchController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                      NSIndexPath indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    if (typeShow == TypeShowHistory) {
        if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < arrayHistorys.size())
            openHistoryRow(static_cast<std::size_t>(indexPath.row));
        return;
    }
    // Drops the title row and paths past the end; an unknown section counts 0 rows and drops out
    // too, so index below is in range.
    if (indexPath.row <= 0 || indexPath.row >= resultRowsInSection(indexPath.section)) return;
    const auto index = static_cast<std::size_t>(indexPath.row - 1);
    if (indexPath.section == SectionLive) {
        stop();
        ZUVSearchRoomVisit::visit(arrayLiveFollows[index], table, indexPath, sharedSelf());
    } else if (indexPath.section == SectionUser) {
        stop();
        ZUVJumpTool::shareInstance()->jumpToUserCenter(ZUVJumpTool::getCurrentNaviVc(), arrayUsers[index], Value());
    } else if (indexPath.section == SectionVideo) {
        // A tap on an element that isn't a video record, such as an ad, doesn't call stop(); both
        // kinds are handed on to videoRows.
        if (arrayViedos[index].objectAs<ZUVViedoInfo>()) stop();
        videoRows->didSelectRowAtIndexPath(indexPath);
    }
}
