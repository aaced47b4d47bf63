/*
 * Supplies the video and ad rows of a table on behalf of a player page, and handles what the user
 * does on them. The list is not copied: rows_ is asked for it at each use, so removals made here
 * change the page's own list. Binding a row tags its controls with their index path; a tap reads
 * that tag back and finds the record or the visible cell from it. Page and table are held weakly,
 * and a handler that needs one which is gone does nothing with it. The table is known only once
 * cellForRowAtIndexPath has run.
 */
#include "UI/Home/Rows/ZUVVideoListRows.h"

#include <optional>

#include "App/Ads/ZUVAdInfo.h"
#include "App/Ads/ZUVAdThemeView.h"
#include "App/Ads/ZUVFollowVideoAdinfoCell.h"
#include "App/Router/ZUVJumpTool.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Helpers/NSObject+prama.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Feed/ZUVFollowViedoCell.h"
#include "UI/Feed/ZUVStatusShowType.h"
#include "UI/Feed/ZUVViedoActionView.h"
#include "UI/Player/Foot/ZUVButtonView.h"
#include "UI/Player/Info/ZUVCollectionVideoView.h"
#include "UI/Player/Info/ZUVViedoPersonInfoView.h"
#include "UI/Player/UIPlayerViewController.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Reward/UIViewController+Reward.h"
#include "UI/Share/ZUVShareView.h"
#include "UINavigationController.h"
#include "UITableView+TemplateLayoutCell.h"
#include "UsageAnalytics.h"

namespace {

// The tag travels as a small JSON object, such as section 0 and row 4, and is the only link from a
// tapped control back to its row. listRowsIndexPathOf reads the same two keys.
void listRowsAttachIndexPath(NSObject& control, NSIndexPath indexPath) {
    NSObject_prama::setParameter(control, Value(Json{{"section", indexPath.section}, {"row", indexPath.row}}));
}

// Gives nothing for a null sender, a sender without a JSON tag, or a tag whose parts are missing
// or not integers. The object test has to come first, since value() throws on other JSON types,
// and the integer tests make the reads in the last line certain to succeed.
std::optional<NSIndexPath> listRowsIndexPathOf(const NSObjectPtr& sender) {
    if (!sender) return std::nullopt;
    Value parameter = NSObject_prama::parameter(*sender);
    if (!parameter.isJson()) return std::nullopt;
    const Json& path = parameter.json();
    if (!path.is_object() || !path.value("row", Json()).is_number_integer() ||
        !path.value("section", Json()).is_number_integer())
        return std::nullopt;
    return NSIndexPath::indexPathForRow(path["row"].get<int64_t>(), path["section"].get<int64_t>());
}

// Favour and follow need an account; without one the sign-in pop-up shows.
bool listRowsSignedInOrAsk() {
    if (ZUVLoginToken::getLoginState()) return true;
    ZUVLoginRegisterView::show();
    return false;
}

// Built once and shared by registration, dequeuing and measuring, which must all use the same
// string for a row kind.
const std::string& listRowsVideoIdentifier() {
    static const std::string identifier = ZUVBaseCell::cellBaseIdentifier<ZUVFollowViedoCell>();
    return identifier;
}

const std::string& listRowsAdIdentifier() {
    static const std::string identifier = ZUVBaseCell::cellBaseIdentifier<ZUVFollowVideoAdinfoCell>();
    return identifier;
}

}  // namespace

// Objects have to be made here and owned by a shared_ptr, because the handlers call
// shared_from_this for their callbacks. The accessor is stored, not its result, so the page may
// replace its list at any time.
std::shared_ptr<ZUVVideoListRows> ZUVVideoListRows::create(const std::shared_ptr<UIPlayerViewController>& page,
                                                           RowsAccess rows, ZUVVideoListRowsStyle style) {
    auto made = createObject<ZUVVideoListRows>();
    if (!made) return nullptr;
    made->page_ = page;
    made->rows_ = std::move(rows);
    made->style_ = std::move(style);
    return made;
}

// Must run before the table asks for its first row: dequeuing for an index path raises an error if
// the identifier was not registered.
void ZUVVideoListRows::registerCells(UITableView& tableView) {
    tableView.registerClassForCellReuseIdentifier<ZUVFollowViedoCell>(listRowsVideoIdentifier());
    tableView.registerClassForCellReuseIdentifier<ZUVFollowVideoAdinfoCell>(listRowsAdIdentifier());
}

// The keys must equal, letter for letter, the strings passed to addTarget in configureViedoCell,
// odd spellings included. A name not in this table is left to NSObject.
bool ZUVVideoListRows::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVVideoListRows> actions{
        {"clcikCellViedoPlay:", &ZUVVideoListRows::clcikCellViedoPlay},
        {"clickLikeViedo:", &ZUVVideoListRows::clickLikeViedo},
        {"buttonAddFollowClick:", &ZUVVideoListRows::buttonAddFollowClick},
        {"buttonShareClick:", &ZUVVideoListRows::buttonShareClick},
        {"buttonRewardClick:", &ZUVVideoListRows::buttonRewardClick}};
    return actions.find(this, name, handler) || NSObject::lookupAction(name, handler);
}

// Counts list entries only. A missing accessor or a null list gives 0; rows the page puts before
// firstRow are for the page to add.
int64_t ZUVVideoListRows::numberOfRows() const {
    Value::List* rows = rows_ ? rows_() : nullptr;
    return rows ? static_cast<int64_t>(rows->size()) : 0;
}

NSObjectPtr ZUVVideoListRows::recordAt(NSIndexPath indexPath) const {
    Value::List* rows = rows_ ? rows_() : nullptr;
    // Table rows may start after some of the page's own. With firstRow 2, row 5 is entry 3, while
    // row 1 gives -1 and so no record.
    const int64_t index = indexPath.row - style_.firstRow;
    if (!rows || indexPath.section != style_.section || index < 0 || index >= static_cast<int64_t>(rows->size()))
        return nullptr;
    const Value& row = (*rows)[static_cast<std::size_t>(index)];
    return row.isObject() ? row.object() : nullptr;
}

// --- Binding

UITableViewCellPtr ZUVVideoListRows::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           NSIndexPath indexPath) {
    // Kept for playing, redrawing and removals, which happen outside any table callback and are
    // not passed the table.
    tableView_ = tableView;
    NSObjectPtr record = recordAt(indexPath);
    if (auto adinfo = std::dynamic_pointer_cast<ZUVAdInfo>(record)) {
        auto cell = ZUVBaseCell::cellFromTableView<ZUVFollowVideoAdinfoCell>(tableView);
        cell->setAdinfo(adinfo);
        // The cell stores this closure, so a weak pointer keeps a cell from prolonging the life of
        // this object.
        std::weak_ptr<ZUVVideoListRows> weak = std::static_pointer_cast<ZUVVideoListRows>(shared_from_this());
        cell->closeAdShowStatus([weak](const std::shared_ptr<ZUVAdInfo>& closed) {
            if (auto self = weak.lock()) self->closeShowAdinfo(closed);
        });
        // Shown once per record, however often its row is made again.
        adinfo->trackShownOnce();
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ZUVFollowViedoCell>(
        tableView->dequeueReusableCellWithIdentifierForIndexPath(listRowsVideoIdentifier(), indexPath));
    auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(record);
    if (cell && video) configureViedoCell(cell, indexPath, video);
    return cell;
}

// Runs each time a row is bound, on new and reused cells alike, so whatever depends on the row or
// the video has to be set again here.
void ZUVVideoListRows::configureViedoCell(const std::shared_ptr<ZUVFollowViedoCell>& cell, NSIndexPath indexPath,
                                          const std::shared_ptr<ZUVViedoInfo>& video) {
    cell->setItem(video);
    if (auto page = page_.lock()) page->changeCellShowPlayView(cell, video);

    auto self = shared_from_this();
    auto actions = cell->viewActions();
    auto strip = cell->infoPersonView();
    const std::vector<NSObjectPtr> controls = {cell->buttonPlay(), actions->buttonNumberLove()->buttonClick(),
                                               actions->buttonShare()->buttonClick(), actions->rewardButton(),
                                               strip->buttonFollow(), strip->viewCollection()};
    // A reused cell still carries the path of its former row; without a new tag, its buttons would
    // act on the wrong video.
    for (const auto& control : controls) listRowsAttachIndexPath(*control, indexPath);
    // Reused rows keep their targets; adding the same pair again is a no-op.
    cell->buttonPlay()->addTarget(self, "clcikCellViedoPlay:", UIControlEventTouchUpInside);
    actions->buttonNumberLove()->buttonClick()->addTarget(self, "clickLikeViedo:", UIControlEventTouchUpInside);
    actions->buttonShare()->buttonClick()->addTarget(self, "buttonShareClick:", UIControlEventTouchUpInside);
    actions->rewardButton()->addTarget(self, "buttonRewardClick:", UIControlEventTouchUpInside);
    strip->buttonFollow()->addTarget(self, "buttonAddFollowClick:", UIControlEventTouchUpInside);
    std::weak_ptr<ZUVVideoListRows> weak = std::static_pointer_cast<ZUVVideoListRows>(self);
    // The favour toggle reports through a block, which is why clickLoveViedo is not in the action
    // table. It passes itself as the sender, so its tag is read like that of the other controls.
    strip->viewCollection()->setBlockClick([weak](const std::shared_ptr<ZUVCollectionVideoView>& toggle) {
        if (auto rows = weak.lock()) rows->clickLoveViedo(toggle);
    });
    cell->blockPersonDidClick = [weak](const std::shared_ptr<ZUVViedoInfo>& tapped) {
        if (auto rows = weak.lock()) rows->gotoScanPerson(tapped);
    };

    // The user's own videos get false for both follow flags, and the private mark only if the
    // style asks for it. For others the first flag is the opposite of followFlag, and the second
    // is set only when followFlag and followBecauseOneClick both hold.
    if (video->uid == ZUVDataManager::loginId())
        strip->showButtonFollow(false, false, style_.markOwnPrivateVideos && video->privateFlag);
    else
        strip->showButtonFollow(!video->followFlag(), video->followFlag() && video->followBecauseOneClick);
}

// Measures a template cell filled by the same setter that binding uses, setAdinfo or setItem, so
// the height agrees with what is shown. Content that changes a row's height has to go through
// those setters, or the two will differ.
double ZUVVideoListRows::heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                 NSIndexPath indexPath) {
    NSObjectPtr record = recordAt(indexPath);
    if (auto adinfo = std::dynamic_pointer_cast<ZUVAdInfo>(record)) {
        return UITableView_TemplateLayoutCell::heightForCellWithIdentifierCacheByIndexPath(
            tableView, listRowsAdIdentifier(), indexPath, [adinfo](const UITableViewCellPtr& cell) {
                if (auto row = std::dynamic_pointer_cast<ZUVFollowVideoAdinfoCell>(cell)) row->setAdinfo(adinfo);
            });
    }
    auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(record);
    return UITableView_TemplateLayoutCell::heightForCellWithIdentifierCacheByIndexPath(
        tableView, listRowsVideoIdentifier(), indexPath, [video](const UITableViewCellPtr& cell) {
            if (auto row = std::dynamic_pointer_cast<ZUVFollowViedoCell>(cell)) row->setItem(video);
        });
}

// --- Opening and playing

void ZUVVideoListRows::didSelectRowAtIndexPath(NSIndexPath indexPath) {
    // An ad goes to its own target. Other records go to openVideo, as null if they are not videos,
    // and nothing opens then.
    NSObjectPtr record = recordAt(indexPath);
    if (auto adinfo = std::dynamic_pointer_cast<ZUVAdInfo>(record)) {
        ZUVAdThemeView::gotoAdInfoShared(adinfo, page_.lock(), true);
        return;
    }
    openVideo(indexPath, std::dynamic_pointer_cast<ZUVViedoInfo>(record));
}

void ZUVVideoListRows::openVideo(NSIndexPath indexPath, const std::shared_ptr<ZUVViedoInfo>& video) {
    // A hook set by the page replaces the default screen entirely. The deletion callback below is
    // then not connected, so the hook's owner has to call deleteVideoByVid itself if it wants the
    // row removed.
    if (video && openVideo_) {
        openVideo_(indexPath, video);
        return;
    }
    auto page = page_.lock();
    auto navigation = page ? page->navigationController() : nullptr;
    if (!video || !navigation) return;
    auto screen = ZUVPlayController::create();
    screen->setInfoViedo(video);
    std::weak_ptr<ZUVVideoListRows> weak = std::static_pointer_cast<ZUVVideoListRows>(shared_from_this());
    // Deletion is reported by id, not by index, because the list may have changed while the play
    // screen was open.
    screen->DeleteVideoCompletion = [weak](int64_t vid) {
        if (auto rows = weak.lock()) rows->deleteVideoByVid(vid);
    };
    navigation->pushViewController(screen, true);
}

void ZUVVideoListRows::clcikCellViedoPlay(const NSObjectPtr& sender) {
    auto path = listRowsIndexPathOf(sender);
    if (!path) return;
    auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(recordAt(*path));
    // A video that cannot play in the row opens its own screen instead. The false passed to the
    // page further down marks the start as the user's, not an automatic one.
    if (video && !video->canPlay()) {
        openVideo(*path, video);
        return;
    }
    // Through the page's hook: a page may refuse to play.
    if (auto page = page_.lock()) page->gotoPlayViedoIndexPath(*path, false);
}

// Starts the row's video in place, passing a series of gates that each return without starting
// anything: page and playable record, deleted check, top of the navigation stack if the style
// demands it, and a cell on screen. The deleted check is told whether the user asked, as the
// opposite of autoPlay.
void ZUVVideoListRows::gotoPlayViedoIndexPath(NSIndexPath indexPath, bool autoPlay) {
    auto page = page_.lock();
    auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(recordAt(indexPath));
    if (!page || !video || !video->canPlay()) return;
    if (ZUVDataManager::sharedDataManager()->checkDeleteVid(video->vid, !autoPlay)) return;
    if (style_.playOnlyOnTop && !page->isTopOfNavigationStack()) return;
    auto tableView = tableView_.lock();
    auto cell = tableView ? std::dynamic_pointer_cast<ZUVFollowViedoCell>(tableView->cellForRowAtIndexPath(indexPath))
                          : nullptr;
    // The table returns cells only for visible rows, so a row that has scrolled away does not play
    // and sends no event.
    if (!cell) return;
    // A row made by the reload that came just before has not laid out its
    // subviews at the table's width yet; the player takes the cover's frame.
    cell->layoutIfNeeded();
    // The frame is in the coordinates of the cover's superview, so the two are handed over as a
    // pair.
    auto cover = cell->imageViewViedo();
    page->playUrl(NSURL_Encode::URLWithEncodeString(video->mp4Url), cover->superview(), cover->frame(), 0, video->imgUrl, video,
                  autoPlay ? ZUVPlaySourceListAutoplay : ZUVPlaySourceUser);
    // This is the table row, not the list index: with firstRow 1, the first video is reported as
    // row 1.
    sendPlayEvent(video, indexPath.row);
}

// The position joins page code, row code and a fixed suffix with colons. The route is that
// position alone, or the page's route joined with it if the style says so; a page that is gone
// counts as an empty route.
void ZUVVideoListRows::sendPlayEvent(const std::shared_ptr<ZUVViedoInfo>& video, int64_t row) {
    const std::string position = style_.playPageCode + ":" + FormatStatCode(kPlayRowCodeBase, row) + ":" +
                                 std::to_string(kPlayPositionSuffix);
    std::string route = position;
    if (style_.playRouteJoinsPageRoute) {
        auto page = page_.lock();
        route = JoinStatRoute(page ? page->route : std::string(), position);
    }
    ZUVStatisticData::defaltStat()->trackEvent("e3007", NSString_Extension::stringByInt(video->vid), position,
                                               route, nullptr);
    UsageAnalytics::shared()->event("UMe3007");
}

// --- Row controls

std::shared_ptr<ZUVFollowViedoCell> ZUVVideoListRows::visibleVideoRow(NSIndexPath indexPath) const {
    // Null when the row is off screen, is an ad, or no table has been bound yet; callers then skip
    // their work.
    auto tableView = tableView_.lock();
    return tableView ? std::dynamic_pointer_cast<ZUVFollowViedoCell>(tableView->cellForRowAtIndexPath(indexPath))
                     : nullptr;
}

// Returns a callback for a status change that may finish later. It keeps the index path and not
// the cell, since by then the cell may show another row; the cell is looked up again when the
// callback runs, and a row off screen is simply not redrawn.
std::function<void()> ZUVVideoListRows::redrawRow(NSIndexPath indexPath, int64_t type) {
    std::weak_ptr<ZUVVideoListRows> weak = std::static_pointer_cast<ZUVVideoListRows>(shared_from_this());
    return [weak, indexPath, type] {
        auto rows = weak.lock();
        if (!rows) return;
        if (auto row = rows->visibleVideoRow(indexPath)) row->resetStatusShowForType(type);
    };
}

// The cell changes the status itself and receives the redraw callback. Unlike favour and follow, a
// like goes ahead without an account.
void ZUVVideoListRows::clickLikeViedo(const NSObjectPtr& sender) {
    auto path = listRowsIndexPathOf(sender);
    if (!path) return;
    if (auto row = visibleVideoRow(*path)) row->changeLikeStatus(redrawRow(*path, ZUVStatusShowTypeLike));
}

void ZUVVideoListRows::clickLoveViedo(const NSObjectPtr& sender) {
    auto path = listRowsIndexPathOf(sender);
    // The path is tested first, so an untagged sender does not bring up the sign-in pop-up. A tap
    // that does bring it up ends here and is not repeated after signing in.
    if (!path || !listRowsSignedInOrAsk()) return;
    if (auto row = visibleVideoRow(*path)) row->changeFavorStatus(redrawRow(*path, ZUVStatusShowTypeLove));
}

void ZUVVideoListRows::buttonAddFollowClick(const NSObjectPtr& sender) {
    auto path = listRowsIndexPathOf(sender);
    // The same order as for favour: tag, then account, then the visible row.
    if (!path || !listRowsSignedInOrAsk()) return;
    if (auto row = visibleVideoRow(*path)) row->changeFollowStatus(redrawRow(*path, ZUVStatusShowTypeCare));
}

void ZUVVideoListRows::buttonShareClick(const NSObjectPtr& sender) {
    auto path = listRowsIndexPathOf(sender);
    if (!path) return;
    auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(recordAt(*path));
    if (!video) return;
    // Paid videos are refused before the player is touched, so playback goes on behind the
    // message; it is paused only when the share view is about to open.
    if (video->price != 0) {
        ZUVProgressHUD::showErrorMessageWithStatus(kPaidShareRefusedText);
        return;
    }
    if (auto page = page_.lock()) page->pause();
    std::weak_ptr<ZUVVideoListRows> weak = std::static_pointer_cast<ZUVVideoListRows>(shared_from_this());
    // Copied into the closure, which runs after this method has returned.
    const NSIndexPath indexPath = *path;
    ZUVShareView::create([weak, indexPath](ZUVShareType type) {
        auto rows = weak.lock();
        // The record then at the row, which may have changed meanwhile.
        auto chosen = rows ? std::dynamic_pointer_cast<ZUVViedoInfo>(rows->recordAt(indexPath)) : nullptr;
        if (chosen) ZUVShareView::shareInfo(chosen, type);
    })->show();
}

void ZUVVideoListRows::buttonRewardClick(const NSObjectPtr& sender) {
    auto path = listRowsIndexPathOf(sender);
    auto page = page_.lock();
    if (!path || !page) return;
    // The record is passed on without a cast to a video. The result callback is empty, so the row
    // is not redrawn afterwards.
    if (NSObjectPtr record = recordAt(*path)) UIViewController_Reward::rewrdObject(*page, record, [](bool) {});
}

void ZUVVideoListRows::gotoScanPerson(const std::shared_ptr<ZUVViedoInfo>& video) {
    if (!video) return;
    // Opens from the navigation controller current at the time, so this works even if the page is
    // gone.
    ZUVJumpTool::shareInstance()->jumpToUserCenter(
        ZUVJumpTool::getCurrentNaviVc(), ZUVPersonInfo::otherInfoUid(video->uid, video->userHead, video->userNick),
        Value());
}

// --- Changes of the list

void ZUVVideoListRows::closeShowAdinfo(const std::shared_ptr<ZUVAdInfo>& adinfo) {
    // Finds the ad by identity and not by the row it was bound to, because earlier rows may have
    // come or gone since.
    Value::List* rows = rows_ ? rows_() : nullptr;
    if (!rows || !adinfo) return;
    for (std::size_t index = 0; index < rows->size(); ++index) {
        if ((*rows)[index].objectAs<ZUVAdInfo>() != adinfo) continue;
        // The entry must go before the table is told: the table compares its row count with the
        // data source and raises an error if they disagree. Entry 3 with firstRow 2 is deleted as
        // row 5.
        rows->erase(rows->begin() + static_cast<std::ptrdiff_t>(index));
        if (auto tableView = tableView_.lock())
            tableView->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(static_cast<int64_t>(index) + style_.firstRow,
                                                                                style_.section)},
                                              UITableViewRowAnimationNone);
        return;
    }
}

// Removes the first video with this id, passing over ads. True means the list changed, even when
// there is no table to update; false means no such video or no list.
bool ZUVVideoListRows::deleteVideoByVid(int64_t vid) {
    Value::List* rows = rows_ ? rows_() : nullptr;
    if (!rows) return false;
    for (auto it = rows->begin(); it != rows->end(); ++it) {
        auto video = it->objectAs<ZUVViedoInfo>();
        if (!video || video->vid != vid) continue;
        // Erasing invalidates the iterator, so each path from here returns instead of continuing
        // the loop.
        rows->erase(it);
        auto tableView = tableView_.lock();
        if (!tableView) return true;
        // Once the last entry is gone, the footer's loading and no-more-data state belong to a
        // list that no longer exists, so both are reset before the reload.
        if (rows->empty()) UIScrollView_ZUVRefresh::stopRefreshFooterResetNoData(*tableView);
        // A full reload binds the visible rows again, which also renews the index paths tagged on
        // their controls after the entries have moved up.
        tableView->reloadData();
        return true;
    }
    return false;
}
