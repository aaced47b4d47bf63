// The comment rows as the play screen drives them: filling a row, the like
// button, the row menu by tap and by long press, and what a reply or a
// finished delete changes on the screen.
#include <algorithm>

#include "App/Router/ZUVJumpTool.h"
#include "Common/Helpers/NSObject+prama.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoDiscuss.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UI/Player/Foot/ZUVPlayVideoFootView.h"
#include "UI/Player/ZUVPlayController.h"
#include "UILongPressGestureRecognizer.h"
#include "UIMenuController.h"
#include "UITapGestureRecognizer.h"
#include "UITextView.h"

namespace {

// Links comment cells to their records by index path: configureDiscussCell stores section and row
// as JSON on a cell's tappable views, and the click handlers read them back to find the record or
// the cell. itemGesturePress is the comment whose menu is open or whose row is held down; it
// decides the highlight and whether a second tap closes the menu. Menu choices return through weak
// references and end in replyDiscussContent, which opens the foot bar's input, or in
// deleteDiscussContentSuccess, which takes the record from arrayDiscusses and its row from the
// table.
Json discussRowParameter(NSIndexPath indexPath) { return Json{{"section", indexPath.section}, {"row", indexPath.row}}; }

// Reads back what discussRowParameter stored. A null sender, a missing parameter or JSON without
// both keys gives nullopt, so callers must test the result before using it.
std::optional<NSIndexPath> discussRowFromParameter(const NSObjectPtr& sender) {
    if (!sender) return std::nullopt;
    Value value = NSObject_prama::parameter(*sender);
    if (!value.isJson() || !value.json().is_object()) return std::nullopt;
    const Json& json = value.json();
    if (!json.contains("section") || !json.contains("row")) return std::nullopt;
    return NSIndexPath::indexPathForRow(json["row"].get<int64_t>(), json["section"].get<int64_t>());
}

}  // namespace

void ZUVPlayController::configureDiscussCell(const std::shared_ptr<ZUVPlayDiscussCell>& cell, NSIndexPath indexPath) {
    auto discuss = discussForRow(indexPath.row);
    if (!discuss) return;
    cell->setItem(discuss);
    // Records are compared by pointer, so a row that is filled again while its comment is still
    // itemGesturePress gets the highlight back, and a reused cell loses an old one.
    cell->contentView()->setBackgroundColor(UIColor_Extend::colorWithRGBHex(
        discuss == itemGesturePress ? ZUVPlayDiscussCell::kHighlightBackground : ZUVPlayDiscussCell::kNormalBackground));
    auto button = cell->buttonClickLike();
    NSObject_prama::setParameter(*button, Value(discussRowParameter(indexPath)));
    auto self = std::static_pointer_cast<ZUVPlayController>(shared_from_this());
    // Cells are reused, so the earlier registration is dropped first: one tap then sends the
    // action once, however often this cell has been filled.
    button->removeTarget(self, "clickLikeViedoDiscuss:", UIControlEventTouchUpInside);
    button->addTarget(self, "clickLikeViedoDiscuss:", UIControlEventTouchUpInside);
    // Avatar and nickname open the commenter's centre; a reused row keeps
    // its recogniser and gets the new row.
    for (const UIViewPtr& person : {UIViewPtr(cell->imageViewIcon()), UIViewPtr(cell->labelName())}) {
        person->setUserInteractionEnabled(true);
        NSObject_prama::setParameter(*person, Value(discussRowParameter(indexPath)));
        if (person->gestureRecognizers().empty())
            person->addGestureRecognizer(UITapGestureRecognizer::create(self, "gotoDiscussPersonInfo:"));
    }
}

void ZUVPlayController::gotoDiscussPersonInfo(const NSObjectPtr& sender) {
    // The sender here is the recogniser, while the row was stored on the view it is attached to,
    // unlike the like button, which is itself the sender.
    auto recognizer = std::dynamic_pointer_cast<UIGestureRecognizer>(sender);
    auto indexPath = discussRowFromParameter(recognizer ? recognizer->view() : nullptr);
    if (!indexPath || indexPath->section != SectionDiscuss) return;
    auto discuss = discussForRow(indexPath->row);
    if (!discuss || discuss->type == ZUVViedoDiscuss::kVisitorType) return;
    // One's own comment opens nothing.
    if (discuss->uid == ZUVLoginToken::getAccountId()) return;
    gotoPlayNormal();
    changeMaskViewSuperView();
    ZUVJumpTool::shareInstance()->jumpToUserCenter(
        ZUVJumpTool::getCurrentNaviVc(), ZUVPersonInfo::otherInfoUid(discuss->uid, discuss->head, discuss->nick),
        Value());
}

void ZUVPlayController::clickLikeViedoDiscuss(const NSObjectPtr& sender) {
    auto indexPath = discussRowFromParameter(sender);
    if (!indexPath) return;
    auto cell = std::dynamic_pointer_cast<ZUVPlayDiscussCell>(tableView_->cellForRowAtIndexPath(*indexPath));
    if (!cell) return;
    auto weak = weakSelf();
    NSIndexPath row = *indexPath;
    // The like may finish after scrolling has given this cell to another comment, so the callback
    // keeps the row and asks the table again; a row no longer on screen yields no cell and nothing
    // is redrawn.
    cell->changeLikeStatus([weak, row] {
        auto self = weak.lock();
        if (!self) return;
        if (auto shown = std::dynamic_pointer_cast<ZUVPlayDiscussCell>(self->tableView_->cellForRowAtIndexPath(row)))
            shown->resetStatusShowForLike();
    });
}

void ZUVPlayController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUVPlayDiscussCell>(tableView->cellForRowAtIndexPath(indexPath));
    if (!cell || isLoadinginfo_ || indexPath.section != SectionDiscuss) return;
    auto discuss = discussForRow(indexPath.row);
    if (!discuss) return;
    auto menu = UIMenuController::sharedMenuController();
    // A second tap on the same comment closes its menu. notificationHideMenu also clears
    // itemGesturePress, so a third tap opens it again.
    if (itemGesturePress && itemGesturePress == discuss) {
        notificationHideMenu();
        menu->setMenuVisibleAnimated(false, false);
        return;
    }
    itemGesturePress = discuss;
    auto weak = weakSelf();
    std::weak_ptr<ZUVPlayDiscussCell> weakCell = cell;
    // The menu items appear only once the highlight has finished. Both the controller and the cell
    // are held weakly, so if either is gone by then no menu is shown.
    cell->configViewMenuShowCompletion(true, [weak, weakCell] {
        auto self = weak.lock();
        auto shown = weakCell.lock();
        if (!self || !shown) return;
        shown->showMenuItems([weak](const std::shared_ptr<ZUVViedoDiscuss>& item, bool reply) {
            auto controller = weak.lock();
            if (!controller) return;
            if (reply)
                controller->replyDiscussContent(item);
            else
                controller->deleteDiscussContentSuccess(item);
        });
    });
}

void ZUVPlayController::gestureLong(const NSObjectPtr& sender) {
    auto recognizer = std::dynamic_pointer_cast<UILongPressGestureRecognizer>(sender);
    if (!recognizer || isLoadinginfo_) return;
    auto indexPath = tableView_->indexPathForRowAtPoint(recognizer->locationInView(tableView_));
    if (!indexPath || indexPath->section != SectionDiscuss) return;
    auto cell = std::dynamic_pointer_cast<ZUVPlayDiscussCell>(tableView_->cellForRowAtIndexPath(*indexPath));
    if (!cell) return;
    auto menu = UIMenuController::sharedMenuController();
    switch (recognizer->state()) {
        case UIGestureRecognizerStateBegan:
            menu->setMenuVisibleAnimated(false, false);
            // Began only marks the comment and highlights its row; the menu waits for the finger
            // to lift. itemGesturePress stays set after Ended, so a later tap on that row closes
            // the menu in didSelectRowAtIndexPath.
            itemGesturePress = discussForRow(indexPath->row);
            cell->configViewMenuShowAnimated(true, true);
            break;
        case UIGestureRecognizerStateEnded: {
            cell->configViewMenuShowAnimated(false, true);
            auto weak = weakSelf();
            cell->showMenuItems([weak](const std::shared_ptr<ZUVViedoDiscuss>& item, bool reply) {
                auto controller = weak.lock();
                if (!controller) return;
                if (reply)
                    controller->replyDiscussContent(item);
                else
                    controller->deleteDiscussContentSuccess(item);
            });
            break;
        }
        case UIGestureRecognizerStateChanged: break;
        // A cancelled or failed press shows no menu, so the highlight and the marked comment are
        // both dropped.
        default:
            cell->configViewMenuShowAnimated(false, true);
            itemGesturePress = nullptr;
            break;
    }
}

void ZUVPlayController::notificationHideMenu() {
    auto row = rowForDiscuss(itemGesturePress);
    if (!row || !tableView_) return;
    auto indexPath = NSIndexPath::indexPathForRow(*row, SectionDiscuss);
    // A row scrolled off screen has no cell to reset; clearing itemGesturePress below is enough,
    // since configureDiscussCell picks the normal background when the row returns.
    if (auto cell = std::dynamic_pointer_cast<ZUVPlayDiscussCell>(tableView_->cellForRowAtIndexPath(indexPath)))
        cell->configViewMenuShowAnimated(false, false);
    itemGesturePress = nullptr;
}

void ZUVPlayController::scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>& scrollView) {
    UIPlayerViewController::scrollViewWillBeginDragging(scrollView);
    if (scrollView != tableView_) return;
    UIMenuController::sharedMenuController()->setMenuVisibleAnimated(false, true);
    // Switching a recogniser off cancels a press in progress, which reaches gestureLong as a
    // cancelled state and removes the highlight; switching it on again readies it for the next
    // press.
    gestureLong_->setEnabled(false);
    gestureLong_->setEnabled(true);
}

void ZUVPlayController::replyDiscussContent(const std::shared_ptr<ZUVViedoDiscuss>& discuss) {
    if (!discuss) return;
    // The target and the placeholder are set before the keyboard is asked for, so the input opens
    // with them in place. A nick of "Ann" shows "@Ann"; an empty nick passes nullopt.
    itemDiscussReply = discuss;
    footInputView_->setPlaceHolder(discuss->nick.empty() ? std::nullopt
                                                         : std::optional<std::string>("@" + discuss->nick));
    footInputView_->textViewInput()->becomeFirstResponder();
}

void ZUVPlayController::deleteDiscussContentSuccess(const std::shared_ptr<ZUVViedoDiscuss>& discuss) {
    if (!discuss || !infoViedo_) return;
    // The count stops at 0: a stale count of 0 would give -1 and is kept at 0.
    infoViedo_->commentCount = std::max<int64_t>(infoViedo_->commentCount - 1, 0);
    tableView_->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(0, SectionDiscussTitle)},
                                       UITableViewRowAnimationNone);
    auto found = std::find(arrayDiscusses.begin(), arrayDiscusses.end(), discuss);
    // A comment missing from arrayDiscusses has lowered the count above, but there is no latest
    // row to remove.
    if (found == arrayDiscusses.end()) return;
    // The row of the latest comment (a hot comment may show the same record).
    const int64_t offset = usesHotLayout() ? int64_t(kHotCommentCount) + 2 : 0;
    // Without the hot layout the third comment, index 2, is row 2; with it the row is
    // kHotCommentCount + 2 + 2. This is worked out before the erase, which invalidates the
    // iterator.
    const int64_t latestRow = offset + static_cast<int64_t>(found - arrayDiscusses.begin());
    // The record goes first because UITableView checks, when rows are deleted, that the data
    // source's count has dropped to match.
    arrayDiscusses.erase(found);
    tableView_->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(latestRow, SectionDiscuss)},
                                       UITableViewRowAnimationLeft);
    if (arrayDiscusses.empty()) {
        loadVideoInfoHeaderOrFoot();
        UIScrollView_ZUVRefresh::stopRefreshFooterResetNoData(*tableView_);
    }
}
