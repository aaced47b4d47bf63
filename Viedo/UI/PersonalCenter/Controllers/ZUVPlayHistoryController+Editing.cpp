// Edit mode of the play history: selecting entries, deleting the selected
// ones or the whole history from the device.
#include <algorithm>

#include "Common/Alert/ZUVAlert.h"
#include "Common/Base/ZUVNavigationBar.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/DB/ZUVDbPlayHistory.h"
#include "DataCenter/DB/ZUVLiveHistory.h"
#include "UI/PersonalCenter/Controllers/ZUVPlayHistoryController.h"
#include "UIScreen.h"

// Toggles edit mode from the button's own selected state and copies the result to isAllowEdit_,
// which the tap handlers and the cells read. The reload at the end makes the cells redraw for the
// new mode.
void ZUVPlayHistoryController::editPlayHistory(const NSObjectPtr&) {
    if (!editButton_ || !collectionView_) return;
    const bool entering = !editButton_->isSelected();
    editButton_->setSelected(entering);
    isAllowEdit_ = entering;
    deleteBtn_->setEnabled(entering);
    bar()->buttonLeftAction()->setHidden(entering);
    const double screenHeight = UIScreen::mainScreen()->bounds().size.height;
    if (entering) {
        // Pulling down would replace dataArray_ while selectedIndexSet_ still holds positions in
        // it, so the refresh header is taken away while entries are being picked.
        UIScrollView_ZUVRefresh::removeHeaderRefresh(*collectionView_);
        collectionView_->allowsMultipleSelection = true;
        editButton_->setTitle(std::string(kDoneTitle), UIControlStateSelected);
    } else {
        UIScrollView_ZUVRefresh::configRefreshHeaderTarget(*collectionView_, shared_from_this(), "refreshHeader");
        clearSelection();
        collectionView_->allowsMultipleSelection = false;
    }
    // The edit bar is parked with its top on the lower screen edge; entering edit mode lifts it by
    // exactly its own height.
    const double barTop = entering ? screenHeight - kEditBarHeight : screenHeight;
    auto editView = editView_;
    UIView::animateWithDuration(0.2, [editView, barTop]() {
        CGRect frame = editView->frame();
        frame.origin.y = barTop;
        editView->setFrame(frame);
    });
    collectionView_->reloadData();
}

// The set holds positions, not entries. A position outside dataArray_ is skipped, so the result
// can be shorter than the set.
std::vector<std::shared_ptr<ZUVLiveHistory>> ZUVPlayHistoryController::selectedContacts() const {
    std::vector<std::shared_ptr<ZUVLiveHistory>> selection;
    for (int64_t index : selectedIndexSet_)
        if (index >= 0 && static_cast<std::size_t>(index) < dataArray_.size())
            selection.push_back(dataArray_[static_cast<std::size_t>(index)]);
    return selection;
}

// An empty history counts as fully selected, which makes cleanAllHistory return before it marks
// anything.
bool ZUVPlayHistoryController::allEnabledContactsSelected() const {
    for (std::size_t index = 0; index < dataArray_.size(); ++index)
        if (!selectedIndexSet_.count(static_cast<int64_t>(index))) return false;
    return true;
}

void ZUVPlayHistoryController::deleteHistory(const NSObjectPtr&) {
    if (selectedContacts().empty()) {
        ZUVProgressHUD::showErrorMessageWithStatus(kNothingSelected);
        return;
    }
    // The alert holds the page weakly: if the page has gone by the time a button is tapped,
    // nothing is deleted.
    std::weak_ptr<ZUVPlayHistoryController> weak = sharedSelf();
    ZUVAlert::create(std::string(kAlertTitle), std::string(kDeleteQuestion), {}, {"取消", "确认"})
        ->show([weak](int64_t index) {
            auto page = weak.lock();
            if (page && index == 1) page->deleteHistoryIds();
        });
}

// Reads the selection again, because it may have changed since the question was asked. The
// database goes first: if it refuses, the grid and the selection stay as they were.
void ZUVPlayHistoryController::deleteHistoryIds() {
    auto selection = selectedContacts();
    if (selection.empty()) return;
    ZUVProgressHUD::showProgressWithStatus(kDeleting);
    if (!ZUVDbPlayHistory::deleteHistoryInfos(selection)) {
        ZUVProgressHUD::dismissProgress();
        ZUVProgressHUD::showErrorMessageWithStatus(kDeleteFailed);
        return;
    }
    executeDeleteLocal();
}

void ZUVPlayHistoryController::executeDeleteLocal() {
    // Counted before the loop, since selectedContacts checks positions against the current size of
    // dataArray_. With pageIdCount_ at 20 and three entries deleted, the next page reads from row
    // 17.
    const auto deleted = static_cast<int64_t>(selectedContacts().size());
    // Erases from the highest position down, because each erase shifts the later entries. With 1
    // and 3 selected, 3 goes first and 1 still names the same entry; in the other order the entry
    // at 3 would already have moved to 2.
    for (auto it = selectedIndexSet_.rbegin(); it != selectedIndexSet_.rend(); ++it)
        if (*it >= 0 && static_cast<std::size_t>(*it) < dataArray_.size())
            dataArray_.erase(dataArray_.begin() + *it);
    // The rows are gone from the table too: the next page starts that much
    // earlier, so no row is skipped.
    pageIdCount_ = std::max<int64_t>(0, pageIdCount_ - deleted);
    // Once the grid is empty the first page is read again, as the table may hold older rows that
    // were not loaded yet.
    reloadAfterDeletion(dataArray_.empty());
}

void ZUVPlayHistoryController::cleanAllHistory(const NSObjectPtr&) {
    std::weak_ptr<ZUVPlayHistoryController> weak = sharedSelf();
    ZUVAlert::create(std::string(kAlertTitle), std::string(kClearQuestion), {}, {"取消", "清空"})
        ->show([weak](int64_t index) {
            auto page = weak.lock();
            if (page && index == 1) page->deleteAllPlayHistory();
        });
    if (allEnabledContactsSelected() || !collectionView_) return;
    // Every entry shows as selected, whatever the answer.
    auto grid = collectionView_;
    grid->performBatchUpdates(
        [this, grid]() {
            for (std::size_t index = 0; index < dataArray_.size(); ++index) {
                const NSIndexPath path = NSIndexPath::indexPathForItem(static_cast<int64_t>(index), 0);
                if (!shouldSelectItemAtIndexPath(grid, path)) continue;
                grid->selectItemAtIndexPath(path, false, UICollectionViewScrollPositionNone);
                // Selecting from code does not call didSelectItemAtIndexPath in UIKit, so the
                // position is recorded here by hand.
                selectedIndexSet_.insert(static_cast<int64_t>(index));
            }
        },
        nullptr);
}

void ZUVPlayHistoryController::deleteAllPlayHistory() {
    ZUVProgressHUD::showProgressWithStatus(kClearing);
    if (!ZUVDbPlayHistory::deleteVideoPlayHistory()) {
        ZUVProgressHUD::dismissProgress();
        ZUVProgressHUD::showErrorMessageWithStatus(kDeleteFailed);
        return;
    }
    dataArray_.clear();
    pageIdCount_ = 0;
    reloadAfterDeletion(true);
}

// The selection goes first, because its positions belong to the list before the deletion. A
// first-page load may still be waiting for its details when the success message shows; its reply
// reloads the grid again.
void ZUVPlayHistoryController::reloadAfterDeletion(bool reloadFirstPage) {
    clearSelection();
    if (reloadFirstPage && collectionView_) {
        getPlayHistoryListDatasFromIsFirstPage(true);
        UIScrollView_ZUVRefresh::stopRefreshFooterResetNoData(*collectionView_);
    }
    ZUVProgressHUD::dismissProgress();
    ZUVProgressHUD::showSuccessMessageWithStatus(kDeleteDone);
    if (collectionView_) collectionView_->reloadData();
    showEmptyViewIfNeeded();
}
