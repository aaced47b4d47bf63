/*
 * Runs the download list page: a table over the shared manager's tasks, last task first, with an
 * optional tip row and an edit mode for deleting several at once. Nothing is copied from the
 * manager for display, so row counts and row lookups follow its list and first_ directly, and both
 * must change before the table is told to delete a row. isEditing_ is the page's own edit state,
 * passed to the rows as they appear or when it is toggled. A tap pauses, resumes, previews or
 * selects, depending on that state and on the task. Alerts answer later through
 * clickedButtonAtIndex.
 */
#include "UI/Share/ZUVDownloadCenter.h"

#include "Common/Alert/ZUVAlert.h"
#include "Common/Base/ZUVNavigationBar.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "Reachability.h"
#include "UI/Player/ZUVPlayerConfig.h"
#include "UI/Share/WWWDownloadManager.h"
#include "UI/Share/ZUVDownloadCenteCell.h"
#include "UI/Share/ZUVDownloadTitleCell.h"
#include "UIButton.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UILabel.h"
#include "UINavigationController.h"

namespace {

// Also the distance the bottom bar travels between its hidden and shown places.
constexpr double kBottomBarHeight = 44;
constexpr double kEditSlideDuration = 0.3;
constexpr double kEmptySlideDuration = 0.5;
constexpr double kEmptyViewHeight = 150;

std::shared_ptr<WWWDownloadManager> manager() { return WWWDownloadManager::sharedManager(); }

std::shared_ptr<UIButton> barButton(const std::string& title, const UIColorPtr& colour, const std::string& action,
                                    const NSObjectPtr& target) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(colour, UIControlStateNormal);
    button->titleLabel()->setFont(MakeSystemFont(14));
    button->addTarget(target, action, UIControlEventTouchUpInside);
    return button;
}

}  // namespace

std::shared_ptr<ZUVDownloadCenter> ZUVDownloadCenter::self() {
    return std::static_pointer_cast<ZUVDownloadCenter>(shared_from_this());
}

// Buttons and the preview's tap name their actions as strings, and this table resolves them. A
// renamed action must change here and where it is attached, colon included; other names go to the
// base class.
bool ZUVDownloadCenter::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVDownloadCenter> actions{
        {"editToDelete:", &ZUVDownloadCenter::editToDelete}, {"clearAll:", &ZUVDownloadCenter::clearAll},
        {"clearVideos:", &ZUVDownloadCenter::clearVideos},   {"back", &ZUVDownloadCenter::back},
        {"cancelPreview:", &ZUVDownloadCenter::cancelPreview},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVDownloadCenter::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    // Passing false only reads the record, so the tip returns on later visits until it is tapped.
    // This comes before buildTable because the number of rows depends on first_.
    first_ = isFirstAccessOrAccessAfterUpgrade(kPageName, false);
    manager()->setShowDot(false);
    view()->setBackgroundColor(UIColor::whiteColor());
    buildTable();
    buildBottomBar();
}

void ZUVDownloadCenter::viewWillAppear(bool animated) {
    ZUVBaseViewController::viewWillAppear(animated);
    configCustomNavigation();
}

void ZUVDownloadCenter::viewDidDisappear(bool animated) {
    ZUVBaseViewController::viewDidDisappear(animated);
    // Clears the user default as well: the user centre's dot goes.
    manager()->setShowDot(false);
}

void ZUVDownloadCenter::configCustomNavigation() {
    // viewWillAppear runs each time the page comes back, for example after a cancelled pop, and
    // the bar must be added once.
    if (navigationBarMade_) return;
    navigationBarMade_ = true;
    addZUVNavigationBar();
    auto navBar = bar();
    navBar->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0x272729));
    navBar->setTitle(kTitle);
    navBar->addLeftImage(UIImage::imageNamed("back_center"), "back");
    // With no tasks at this point there is no edit button. rightNaviBtn_ then stays empty, which
    // is why its users check the lock.
    if (manager()->allTasks().empty()) return;
    auto edit = navBar->ww_addRightTitle("编辑", "editToDelete:");
    // The selected state carries the second title, so editToDelete only has to switch the button's
    // selection to change the text.
    edit->setTitle(std::string("完成"), UIControlStateSelected);
    rightNaviBtn_ = edit;
}

void ZUVDownloadCenter::buildTable() {
    const CGRect area = view()->bounds();
    auto table = UITableView::create(CGRectMake(0, ZUVNavigationBar::kHeight, area.size.width,
                                                area.size.height - ZUVNavigationBar::kHeight),
                                     UITableViewStylePlain);
    auto page = self();
    table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(page));
    table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(page));
    table->setRowHeight(ZUVDownloadCenteCell::kHeight);
    table->setSeparatorColor(UIColor_Extend::colorWithRGBHex(0xE8E8E8));
    table->showsVerticalScrollIndicator = false;
    // Both row classes must be registered before the table loads, since cellForRowAtIndexPath
    // dequeues by these identifiers and does not create rows itself.
    table->registerClassForCellReuseIdentifier<ZUVDownloadCenteCell>(ZUVBaseCell::cellBaseIdentifier<ZUVDownloadCenteCell>());
    table->registerClassForCellReuseIdentifier<ZUVDownloadTitleCell>(ZUVBaseCell::cellBaseIdentifier<ZUVDownloadTitleCell>());

    auto empty = UIView::create(CGRectMake(0, 0, area.size.width, kEmptyViewHeight));
    auto label = UILabel::create(CGRectMake(0, (kEmptyViewHeight - 40) / 2, area.size.width, 40));
    label->setText(kEmptyText);
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setFont(MakeSystemFont(16));
    label->setTextColor(UIColor_Extend::colorWithRGBHex(0x999999));
    label->setBackgroundColor(UIColor::clearColor());
    label->setNumberOfLines(0);
    empty->addSubview(label);
    // Kept by the page as well as by the table, so the view survives while another footer replaces
    // it and showEmptyState can put it back.
    emptyView_ = empty;
    table->setTableFooterView(empty);
    view()->addSubview(table);
    tableView_ = table;
}

// With a view 667 high, the bar's top is at 667 when hidden, just below the bottom edge, and at
// 623 in edit mode.
CGRect ZUVDownloadCenter::bottomBarFrame(bool editing) {
    const CGRect area = view()->bounds();
    return CGRectMake(0, area.size.height - (editing ? kBottomBarHeight : 0), area.size.width, kBottomBarHeight);
}

void ZUVDownloadCenter::buildBottomBar() {
    // Starts in the hidden place; editToDelete slides it in.
    auto barView = UIView::create(bottomBarFrame(false));
    barView->setBackgroundColor(UIColor::whiteColor());
    const double width = barView->bounds().size.width;
    const double top = (kBottomBarHeight - 20) / 2;
    // "33333" read as hex digits: 0x033333, as the design has it.
    auto clear = barButton("清空全部", UIColor_Extend::colorWithHexString("33333"), "clearAll:", shared_from_this());
    clear->setFrame(CGRectMake(10, top, 65, 20));
    barView->addSubview(clear);
    auto remove = barButton("删除下载", UIColor_Extend::colorWithRGBHex(0xE6453C), "clearVideos:", shared_from_this());
    remove->setFrame(CGRectMake(width - 10 - 65, top, 65, 20));
    barView->addSubview(remove);
    view()->addSubview(barView);
    bottonContainer_ = barView;
}

void ZUVDownloadCenter::back() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Maps a row to a task in reverse order. With three tasks and no tip, row 0 gives index 2 and row
// 2 gives index 0; with the tip, row 1 gives index 2 and row 3 gives index 0. The tip row and rows
// out of range give null, which callers must expect.
WWWDownloaderPtr ZUVDownloadCenter::taskAtRow(int64_t row) const {
    const auto& tasks = manager()->allTasks();
    const int64_t count = static_cast<int64_t>(tasks.size());
    if (isTipRow(row)) return nullptr;
    const int64_t index = first_ ? count - row : count - 1 - row;
    if (row < 0 || index < 0 || index >= count) return nullptr;
    return tasks[static_cast<std::size_t>(index)];
}

// Must agree with taskAtRow: the tip adds one row, so two tasks give three rows while first_ is
// true and two afterwards.
int64_t ZUVDownloadCenter::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) {
    return static_cast<int64_t>(manager()->allTasks().size()) + (first_ ? 1 : 0);
}

double ZUVDownloadCenter::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath indexPath) {
    return isTipRow(indexPath.row) ? ZUVDownloadTitleCell::kHeight : ZUVDownloadCenteCell::kHeight;
}

// Swaps the empty text for a blank footer only if there are tasks, because the tip row alone also
// brings the table here.
UITableViewCellPtr ZUVDownloadCenter::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                            NSIndexPath indexPath) {
    // Any task at all hides the empty-state text.
    if (!manager()->allTasks().empty() && tableView->tableFooterView() == emptyView_)
        tableView->setTableFooterView(UIView::create());
    if (isTipRow(indexPath.row))
        return tableView->dequeueReusableCellWithIdentifierForIndexPath(
            ZUVBaseCell::cellBaseIdentifier<ZUVDownloadTitleCell>(), indexPath);
    auto cell = std::static_pointer_cast<ZUVDownloadCenteCell>(tableView->dequeueReusableCellWithIdentifierForIndexPath(
        ZUVBaseCell::cellBaseIdentifier<ZUVDownloadCenteCell>(), indexPath));
    // Moves the row's observations to this task and queues its redraw, so the row needs no reload
    // for later progress.
    cell->setVideoEntity(taskAtRow(indexPath.row));
    return cell;
}

void ZUVDownloadCenter::willDisplayCell(const std::shared_ptr<UITableView>&, const UITableViewCellPtr& cell,
                                        NSIndexPath) {
    // Covers rows that were off screen when edit mode changed and so missed editAnimation. Outside
    // edit mode it also clears the selection of the row and its task.
    if (auto row = std::dynamic_pointer_cast<ZUVDownloadCenteCell>(cell)) row->resetPosition(isEditing_);
}

bool ZUVDownloadCenter::canEditRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath indexPath) {
    return !isTipRow(indexPath.row);
}

UITableViewCellEditingStyle ZUVDownloadCenter::editingStyleForRowAtIndexPath(const std::shared_ptr<UITableView>&,
                                                                             NSIndexPath indexPath) {
    // In the page's own edit mode the select mark takes the place of the table's delete control,
    // so swiping to delete is switched off.
    if (isTipRow(indexPath.row) || isEditing_) return UITableViewCellEditingStyleNone;
    return UITableViewCellEditingStyleDelete;
}

void ZUVDownloadCenter::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) {
    if (isTipRow(indexPath.row)) {
        // first_ changes before the row is deleted, because the table asks for the count again and
        // expects one less: with two tasks it goes from 3 to 2. Passing true then records the
        // current version, so the tip stays away until the version differs.
        first_ = false;
        isFirstAccessOrAccessAfterUpgrade(kPageName, true);
        tableView->deleteRowsAtIndexPaths({indexPath}, UITableViewRowAnimationTop);
        return;
    }
    auto row = std::dynamic_pointer_cast<ZUVDownloadCenteCell>(tableView->cellForRowAtIndexPath(indexPath));
    if (isEditing_) {
        // Does the same as tapping the mark itself, so the whole row works as the target.
        if (row) row->handleSelectClearButton(row->selectButton());
        return;
    }
    auto task = taskAtRow(indexPath.row);
    if (!task) return;
    switch (task->downloadState()) {
        case WWWDownloadStateQueued:
        case WWWDownloadStateDownloading: manager()->pause(task); break;
        case WWWDownloadStatePaused: resumeDownload(task); break;
        case WWWDownloadStateFinished:
            // Needs a row on screen, since the preview grows out of its cover, and no preview
            // still open or closing.
            if (!isAnimation_ && row) {
                previewCell_ = row;
                // Converts the cover's bounds to the page's coordinates, because the player is
                // added to the page's view and not to the row. It is stored before
                // buildPlayerView, which starts there, and closing returns to the same place.
                if (auto cover = row->videoCover()) originalFrame_ = cover->convertRectToView(cover->bounds(), view());
                buildMaskView();
                buildPlayerView(row);
            }
            break;
        default: break;
    }
}

void ZUVDownloadCenter::resumeDownload(const WWWDownloaderPtr& task) {
    if (!task) return;
    auto reachability = Reachability::sharedReachability();
    // Resumes directly only if neither reading reports mobile data; one of them is enough to ask
    // first.
    if (reachability->currentStatus() != ReachabilityStatusViaWWAN &&
        reachability->localConnectionStatus() != ReachabilityStatusViaWWAN) {
        manager()->resume(task);
        return;
    }
    // Held until the alert is answered, because the answer brings only the alert and a button
    // index, not the task.
    tempDownloader_ = task;
    ZUVAlert::create(std::string(ZUVPlayerConfig::mobileDataAlertTitle()), std::string(kMobileDataMessage),
                     std::static_pointer_cast<ZUVAlertDelegate>(self()), {"取消", "继续"})
        ->show();
}

void ZUVDownloadCenter::clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>& alertView, int64_t index) {
    // Both alerts report here and are told apart by their message, so the clear-all alert must be
    // created with this same constant.
    if (alertView && alertView->message() == std::optional<std::string>(kClearAllMessage)) {
        if (index != 1) return;
        // A copy of the list, because deleting tasks changes the manager's own list during the
        // loop.
        auto tasks = manager()->allTasks();
        manager()->ios8_albumDeleteVideo(tasks);
        for (const auto& task : tasks) manager()->deleteTask(task);
        if (auto table = tableView_.lock()) table->reloadData();
        leaveEditModeForEmptyList();
        return;
    }
    // Taken out whatever the answer is, so a cancelled download is not held on to. Index 0 is the
    // cancel button.
    auto task = std::move(tempDownloader_);
    tempDownloader_.reset();
    if (index != 0 && task) manager()->resume(task);
}

void ZUVDownloadCenter::commitEditingStyle(const std::shared_ptr<UITableView>& tableView,
                                           UITableViewCellEditingStyle editingStyle, NSIndexPath indexPath) {
    if (editingStyle != UITableViewCellEditingStyleDelete || isEditing_) return;
    auto task = taskAtRow(indexPath.row);
    if (!task) return;
    // The task leaves the manager before the table deletes the row, so that the new row count
    // matches. The local pointer keeps the task alive for the album call that follows.
    manager()->deleteTask(task);
    tableView->deleteRowsAtIndexPaths({indexPath}, UITableViewRowAnimationTop);
    manager()->ios8_albumDeleteVideo({task});
    if (manager()->allTasks().empty()) showEmptyState();
}

// Puts the empty text back as the footer and hides the edit button, as there is nothing left to
// select.
void ZUVDownloadCenter::showEmptyState() {
    if (auto table = tableView_.lock()) table->setTableFooterView(emptyView_);
    if (auto edit = rightNaviBtn_.lock()) edit->setHidden(true);
}

// Does nothing while tasks remain, so deleting some of them leaves the page in edit mode. With an
// empty list it resets the button, the state and the bottom bar together.
void ZUVDownloadCenter::leaveEditModeForEmptyList() {
    if (!manager()->allTasks().empty()) return;
    if (auto edit = rightNaviBtn_.lock()) edit->setSelected(false);
    isEditing_ = false;
    if (auto barView = bottonContainer_.lock()) {
        const CGRect out = bottomBarFrame(false);
        UIView::animateWithDuration(kEmptySlideDuration, [barView, out] { barView->setFrame(out); });
    }
    showEmptyState();
}

void ZUVDownloadCenter::editToDelete() {
    auto table = tableView_.lock();
    if (!table) return;
    // Closes a swipe-delete button left open.
    table->setEditingAnimated(false, true);
    // Toggled after the table's own editing is closed and before the rows and the bar are moved,
    // as they all take their target from it.
    isEditing_ = !isEditing_;
    if (auto edit = rightNaviBtn_.lock()) edit->setSelected(isEditing_);
    // Only rows on screen are animated; the others get their place in willDisplayCell.
    for (const auto& cell : table->visibleCells()) {
        if (auto row = std::dynamic_pointer_cast<ZUVDownloadCenteCell>(cell)) row->editAnimation(isEditing_);
    }
    if (auto barView = bottonContainer_.lock()) {
        const CGRect to = bottomBarFrame(isEditing_);
        UIView::animateWithDuration(kEditSlideDuration, [barView, to] { barView->setFrame(to); });
    }
    // Rows off screen keep no selection either.
    if (!isEditing_)
        for (const auto& task : manager()->allTasks()) task->clearSelected = false;
}

void ZUVDownloadCenter::clearVideos() {
    WWWDownloadManager::Tasks removed;
    // Copied for the same reason as in clearing all: deleteTask changes the manager's list. The
    // choice rests on clearSelected, so selected tasks whose rows are off screen are deleted too.
    const auto tasks = manager()->allTasks();
    for (const auto& task : tasks) {
        if (!task->clearSelected) continue;
        manager()->deleteTask(task);
        // Keeps the deleted tasks alive until they are passed to the album call after the loop.
        removed.push_back(task);
    }
    auto table = tableView_.lock();
    if (table) table->reloadData();
    if (!removed.empty()) manager()->ios8_albumDeleteVideo(removed);
    leaveEditModeForEmptyList();
    if (!table) return;
    // Takes the marks off the rows still visible. The tasks left were not selected, so only the
    // buttons need changing.
    for (const auto& cell : table->visibleCells()) {
        auto row = std::dynamic_pointer_cast<ZUVDownloadCenteCell>(cell);
        if (row && row->selectButton()) row->selectButton()->setSelected(false);
    }
}

// Only asks. Deleting starts in clickedButtonAtIndex when the index is 1, so the order of these
// two titles matters: 0 cancels and 1 deletes.
void ZUVDownloadCenter::clearAll() {
    ZUVAlert::create(std::nullopt, std::string(kClearAllMessage), std::static_pointer_cast<ZUVAlertDelegate>(self()),
                     {"取消", "删除"})
        ->show();
}
