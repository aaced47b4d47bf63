// How the rank list page keeps its records in step with other screens.
// The records are shared with those screens and the list changes on the
// main queue, so every scan runs there too.
#include <cstdlib>

#include "DispatchQueue.h"
#include "NSNotificationCenter.h"
#include "UI/Feed/ZUVFollowViedoCell.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UI/Home/Rows/ZUVOpenedVideo.h"
#include "UI/Home/Rows/ZUVVideoRowsSync.h"
#include "UI/Home/ZUVAllNetListController.h"

void ZUVAllNetListController::changeRows(std::function<bool(Value::List& rows)> change) {
    std::weak_ptr<ZUVAllNetListController> weak = sharedSelf();
    ZUVVideoRowsSync::onMainQueue([weak, change = std::move(change)] {
        auto self = weak.lock();
        if (self && change(self->arrayViedos_)) self->needReloadData_ = true;
    });
}

void ZUVAllNetListController::changeFavorStatusNumber(const NSObjectPtr& notification) {
    if (auto note = std::dynamic_pointer_cast<NSNotification>(notification))
        changeRows([note](Value::List& rows) { return ZUVVideoRowsSync::changeFavorStatusNumber(rows, *note); });
}

void ZUVAllNetListController::changeDiscussNumber(const NSObjectPtr& notification) {
    if (auto note = std::dynamic_pointer_cast<NSNotification>(notification))
        changeRows([note](Value::List& rows) { return ZUVVideoRowsSync::changeDiscussNumber(rows, *note); });
}

void ZUVAllNetListController::changeFollowStatusNotification(const NSObjectPtr& notification) {
    if (auto note = std::dynamic_pointer_cast<NSNotification>(notification))
        changeRows([note](Value::List& rows) { return ZUVVideoRowsSync::changeFollowStatusNotification(rows, *note); });
}

// After sign-out a bought video counts as unpaid again.
void ZUVAllNetListController::notificationLoginOut(const NSObjectPtr&) {
    changeRows([](Value::List& rows) {
        for (const Value& row : rows)
            if (auto video = row.objectAs<ZUVViedoInfo>()) video->price = std::abs(video->price);
        return true;
    });
}

// Only the first video with the id counts the share; its row, when it
// shows, is redrawn at once.
void ZUVAllNetListController::notification_ShareVideoSuccess(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    if (!note) return;
    std::weak_ptr<ZUVAllNetListController> weak = sharedSelf();
    ZUVVideoRowsSync::onMainQueue([weak, note] {
        auto self = weak.lock();
        if (!self) return;
        auto index = ZUVVideoRowsSync::shareVideoSuccess(self->arrayViedos_, *note, false);
        if (!index || !self->tableView_) return;
        auto row = std::dynamic_pointer_cast<ZUVFollowViedoCell>(
            self->tableView_->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(*index, 0)));
        if (row) row->setItem(self->arrayViedos_[static_cast<std::size_t>(*index)].object());
    });
}

void ZUVAllNetListController::notificationGoTopViewList(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    if (!note) return;
    const Value value = note->userInfoValue("canScroll");
    if (!value.isJson() || value.json() != "1") return;
    canScroll_ = true;
    if (tableView_) tableView_->showsVerticalScrollIndicator = true;
}

// The user blocked the video this page opened: its row goes, shortly after
// the play screen has left.
void ZUVAllNetListController::handleAddingBlackList(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    if (!note || note->object().get() != this) return;
    std::weak_ptr<ZUVAllNetListController> weak = sharedSelf();
    DispatchQueue::main()->after(kBlackListRemoveDelay, [weak] {
        if (auto self = weak.lock()) self->removeBlockedVideo();
    });
}

void ZUVAllNetListController::removeBlockedVideo() {
    std::optional<int64_t> remembered;
    if (selectedIndexPath_) remembered = selectedIndexPath_->row;
    // The list may have been refreshed meanwhile: the remembered row only
    // when it still holds that video, else that video wherever it is.
    const auto index = ZUVOpenedVideo::indexIn(arrayViedos_, remembered, selectedVideo_.lock(), selectedVid_);
    if (!index) return;
    arrayViedos_.erase(arrayViedos_.begin() + static_cast<std::ptrdiff_t>(*index));
    selectedIndexPath_.reset();
    selectedVideo_.reset();
    selectedVid_ = 0;
    if (!tableView_) return;
    tableView_->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(static_cast<int64_t>(*index), 0)},
                                       UITableViewRowAnimationBottom);
    configTableFootView();
}
