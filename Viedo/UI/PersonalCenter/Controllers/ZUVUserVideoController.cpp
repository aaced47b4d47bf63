/*
 * Shows a paged table of videos that can play inline, all drawn from videosArr_. Refreshes go
 * through load() and the paging helper to applyPage(), while a ZUVVideoListRows object turns the
 * same list into cells, heights and taps. Notifications about comments and shares, and deletions
 * on the play screen, edit that list too, so each path also updates the table or the affected row.
 * The row object has to exist before the table is set up, because the table's callbacks are
 * forwarded to it.
 */
#include "UI/PersonalCenter/Controllers/ZUVUserVideoController.h"

#include "Common/Base/TableFootView.h"
#include "Common/Base/ZUVNavigationBar.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DispatchQueue.h"
#include "UI/Feed/ZUVFollowViedoCell.h"
#include "UI/Home/Rows/ZUVVideoListRows.h"
#include "UI/Home/Rows/ZUVVideoRowsSync.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Player/ZUVPlayerConfig.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UIScreen.h"

namespace {

constexpr double kUserVideoListTop = 64;
constexpr uint32_t kUserVideoListBackground = 0xF4F4F4;

}  // namespace

// Removes both observers added in viewDidLoad(). It passes the raw pointer because
// shared_from_this() cannot be used once destruction has begun.
ZUVUserVideoController::~ZUVUserVideoController() {
    RemoveNotificationObserver(this, ZUVVideoRowsSync::kCountCommentNotification);
    RemoveNotificationObserver(this, ZUVVideoRowsSync::kShareVideoSuccessNotification);
}

std::shared_ptr<ZUVUserVideoController> ZUVUserVideoController::sharedSelf() {
    return std::static_pointer_cast<ZUVUserVideoController>(shared_from_this());
}

bool ZUVUserVideoController::lookupAction(const std::string& name, ActionHandler* handler) {
    // The two names ending in a colon are for handlers that take the notification as an argument;
    // they must match the strings registered in viewDidLoad(). Names not found here are left to
    // the player base class.
    static const ActionTable<ZUVUserVideoController> actions{
        {"refreshHeader", &ZUVUserVideoController::refreshHeader},
        {"refreshFooter", &ZUVUserVideoController::refreshFooter},
        {"changeDiscussNumber:", &ZUVUserVideoController::changeDiscussNumber},
        {"notification_ShareVideoSuccess:", &ZUVUserVideoController::notification_ShareVideoSuccess}};
    return actions.find(this, name, handler) || UIPlayerViewController::lookupAction(name, handler);
}

void ZUVUserVideoController::viewDidLoad() {
    UIPlayerViewController::viewDidLoad();
    auto self = shared_from_this();
    AddNotificationObserver(self, "changeDiscussNumber:", ZUVVideoRowsSync::kCountCommentNotification);
    AddNotificationObserver(self, "notification_ShareVideoSuccess:", ZUVVideoRowsSync::kShareVideoSuccessNotification);

    std::weak_ptr<ZUVUserVideoController> weak = sharedSelf();
    ZUVVideoListRowsStyle style;
    style.markOwnPrivateVideos = true;
    rows_ = ZUVVideoListRows::create(
        sharedSelf(),
        [weak]() -> Value::List* {
            auto screen = weak.lock();
            return screen ? &screen->videosArr_ : nullptr;
        },
        style);
    rows_->setOpenVideo([weak](NSIndexPath, const std::shared_ptr<ZUVViedoInfo>& video) {
        if (auto screen = weak.lock()) screen->openVideo(video);
    });
    // Runs after rows_ is assigned, since the cell and height callbacks use it without a check,
    // and before the refresh setup, which dereferences tableView_.
    configTableView();
    UIScrollView_ZUVRefresh::configRefreshHeaderTarget(*tableView_, self, "refreshHeader");
    UIScrollView_ZUVRefresh::beginHeaderRefresh(*tableView_);

    auto navigationBar = bar();
    addZUVNavigationBar();
    addZUVNavigationBar_Back();
    navigationBar->setTitle(kTitle);
}

void ZUVUserVideoController::configTableView() {
    const CGRect screen = UIScreen::mainScreen()->bounds();
    tableView_ = UITableView::create(CGRectMake(0, kUserVideoListTop, screen.size.width, screen.size.height - kUserVideoListTop),
                                     UITableViewStylePlain);
    tableView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kUserVideoListBackground));
    // An empty footer view keeps a plain table from drawing separator lines for rows that do not
    // exist.
    tableView_->setTableFooterView(UIView::create());
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    auto self = sharedSelf();
    tableView_->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
    auto empty = TableFootView::create(view()->frame());
    empty->setTitle(kEmptyText);
    // Hidden until a reply or a deletion decides whether the list is empty.
    empty->setHidden(true);
    tableView_->setBackgroundView(empty);
    view()->addSubview(tableView_);
    configAutoPlayTableView(tableView_);
    ZUVVideoListRows::registerCells(*tableView_);
}

// --- Paging

void ZUVUserVideoController::refreshHeader() { load(true); }

void ZUVUserVideoController::refreshFooter() { load(false); }

void ZUVUserVideoController::load(bool firstPage) {
    std::weak_ptr<ZUVUserVideoController> weak = sharedSelf();
    // A missing user is sent as uid 0. The list is passed so the helper can work out the offset of
    // the next page.
    paging_.load(shared_from_this(), userInfo_ ? userInfo_->uid : 0, firstPage, videosArr_,
                 [weak](ZUVUserListPage::Outcome outcome, Value::List records, bool first) {
                     if (auto screen = weak.lock()) screen->applyPage(outcome, std::move(records), first);
                 });
}

void ZUVUserVideoController::applyPage(ZUVUserListPage::Outcome outcome, Value::List records, bool firstPage) {
    if (!tableView_) return;
    if (paging_.apply(outcome, std::move(records), firstPage, videosArr_, *tableView_, shared_from_this())) {
        // Inline playback is stopped before a first-page reload, because the row it belongs to may
        // hold another video afterwards. This also happens when the first page failed, as apply()
        // still asks for a reload then. Later pages only append, so earlier rows keep their index
        // and playback goes on.
        if (firstPage) pauseRemove();
        tableView_->reloadData();
    }
    // Comes after the reload so that auto-play is worked out from the new rows, starting at the
    // top of the list. A failed refresh does not start it.
    if (firstPage && outcome == ZUVUserListPage::Outcome::Videos && ZUVPlayerConfig::isAutoPlay())
        compareContentOffset(CGPointZero);
}

// --- Rows

int64_t ZUVUserVideoController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) {
    // Reports no rows while rows_ is unset, which keeps the table from asking for cells or heights
    // that would dereference it.
    return rows_ ? rows_->numberOfRows() : 0;
}

UITableViewCellPtr ZUVUserVideoController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                 NSIndexPath indexPath) {
    auto cell = rows_->cellForRowAtIndexPath(tableView, indexPath);
    if (cell) cell->selectionStyle = UITableViewCellSelectionStyleNone;
    return cell;
}

double ZUVUserVideoController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                       NSIndexPath indexPath) {
    return rows_->heightForRowAtIndexPath(tableView, indexPath);
}

void ZUVUserVideoController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath indexPath) {
    rows_->didSelectRowAtIndexPath(indexPath);
}

void ZUVUserVideoController::gotoPlayViedoIndexPath(NSIndexPath indexPath, bool autoPlay) {
    if (rows_) rows_->gotoPlayViedoIndexPath(indexPath, autoPlay);
}

void ZUVUserVideoController::openVideo(const std::shared_ptr<ZUVViedoInfo>& video) {
    auto navigation = navigationController();
    if (!navigation || !video) return;
    auto play = ZUVPlayController::create();
    play->setInfoViedo(video);
    std::weak_ptr<ZUVUserVideoController> weak = sharedSelf();
    // Captured weakly so that the play screen does not extend this screen's life.
    play->DeleteVideoCompletion = [weak](int64_t vid) {
        if (auto screen = weak.lock()) screen->deleteVideoByVid(vid);
    };
    pushPlayScreen(navigation, play);
}

void ZUVUserVideoController::deleteVideoByVid(int64_t vid) {
    // When no row was removed, the empty view and the delegate are left alone, so the opener's
    // count is not cut for nothing.
    if (!rows_ || !rows_->deleteVideoByVid(vid)) return;
    if (tableView_) ZUVUserListPage::showEmptyView(*tableView_, videosArr_.empty());
    if (auto listener = delegate()) listener->userVideoVc(sharedSelf(), Json{{"video_count", "cut"}});
}

// --- Counts changed elsewhere

void ZUVUserVideoController::changeDiscussNumber(const NSObjectPtr& notification) {
    // Anything other than a notification is dropped. The note is then captured by value so it
    // stays alive until the main queue runs the block.
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    if (!note) return;
    std::weak_ptr<ZUVUserVideoController> weak = sharedSelf();
    ZUVVideoRowsSync::onMainQueue([weak, note] {
        auto screen = weak.lock();
        // The list is changed inside the main-queue block, where the table also reads it. The
        // table reloads only if the call reports a change.
        if (screen && ZUVVideoRowsSync::changeDiscussNumber(screen->videosArr_, *note) && screen->tableView_)
            screen->tableView_->reloadData();
    });
}

void ZUVUserVideoController::notification_ShareVideoSuccess(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    if (!note) return;
    std::weak_ptr<ZUVUserVideoController> weak = sharedSelf();
    ZUVVideoRowsSync::onMainQueue([weak, note] {
        auto screen = weak.lock();
        if (!screen || !screen->tableView_) return;
        auto index = ZUVVideoRowsSync::shareVideoSuccess(screen->videosArr_, *note, false);
        // No index means there is no row to update.
        if (!index) return;
        const NSIndexPath path = NSIndexPath::indexPathForRow(*index, 0);
        // Only this row is refreshed, without a table reload. A row that is off screen has no
        // cell, so the cast gives null and the updated record is picked up when the row is next
        // built.
        auto row = std::dynamic_pointer_cast<ZUVFollowViedoCell>(screen->tableView_->cellForRowAtIndexPath(path));
        auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(screen->rows_->recordAt(path));
        if (row && video) row->setItem(video);
    });
}
