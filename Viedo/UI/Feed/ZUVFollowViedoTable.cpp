/*
 * Feeds a table view with video rows and carries out the taps made on them. When a row is filled,
 * its controls are tagged with the row's index path; a tap brings the control back, and the path
 * read from it leads to the video or to the visible row. Playing, sharing and opening the uploader
 * work on the video itself, while like, follow and favour are handed to the row together with a
 * block that redraws it after a failure. The paths are positions in videos_, so replacing the list
 * has to be followed by a reload.
 */
#include "UI/Feed/ZUVFollowViedoTable.h"

#include "Common/Helpers/NSObject+prama.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Feed/ZUVFollowViedoCell.h"
#include "UI/Feed/ZUVViedoActionView.h"
#include "UI/Player/Foot/ZUVButtonView.h"
#include "UI/Player/Info/ZUVCollectionVideoView.h"
#include "UI/Player/Info/ZUVViedoPersonInfoView.h"
#include "UI/PersonalCenter/Controllers/ZUVOtherCenterController.h"
#include "UI/Share/ZUVShareView.h"
#include "UINavigationController.h"
#include "UITableView+TemplateLayoutCell.h"
#include "UIViewController.h"

namespace {

void feedTableAttachIndexPath(NSObject& control, NSIndexPath indexPath) {
    NSObject_prama::setIndexPathParameter(control, indexPath);
}

std::optional<NSIndexPath> feedTableIndexPathOf(const NSObjectPtr& sender) {
    // Empty when the sender carries no path, in which case the click methods do nothing.
    return NSObject_prama::indexPathParameter(sender);
}

// Follow and favour need an account; without one the sign-in pop-up shows.
bool feedTableSignedInOrAsk() {
    if (ZUVLoginToken::getLoginState()) return true;
    ZUVLoginRegisterView::show();
    return false;
}

}  // namespace

bool ZUVFollowViedoTable::init() {
    if (!NSObject::init()) return false;
    tableView_ = UITableView::create();
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    // Registered under the class's base identifier, not the row's own "mycenter". Filling and
    // height measuring ask for this same identifier, so the three must stay in step.
    tableView_->registerClassForCellReuseIdentifier<ZUVFollowViedoCell>(
        ZUVBaseCell::cellBaseIdentifier<ZUVFollowViedoCell>());
    auto self = std::static_pointer_cast<ZUVFollowViedoTable>(shared_from_this());
    // Weak because this object owns the table view; a strong reference back would keep both alive
    // for good.
    tableView_->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
    return true;
}

// The names must match the strings passed to addTarget when a row is filled; the trailing colon
// marks an action that receives its sender.
bool ZUVFollowViedoTable::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVFollowViedoTable> actions{{"clickPlay:", &ZUVFollowViedoTable::clickPlay},
                                                          {"clickLike:", &ZUVFollowViedoTable::clickLike},
                                                          {"clickFollow:", &ZUVFollowViedoTable::clickFollow},
                                                          {"clickShare:", &ZUVFollowViedoTable::clickShare}};
    return actions.find(this, name, handler) || NSObject::lookupAction(name, handler);
}

void ZUVFollowViedoTable::setVideos(std::vector<std::shared_ptr<ZUVViedoInfo>> videos) {
    videos_ = std::move(videos);
    // Comes after the assignment because the reload asks for the row count again. It also refills
    // the visible rows, which renews the paths on their controls.
    tableView_->reloadData();
}

// Adds up the row heights without needing the rows on screen, so each row not yet in the height
// cache is laid out here. An empty list gives 0.
double ZUVFollowViedoTable::contentHeight() {
    double height = 0;
    for (std::size_t row = 0; row < videos_.size(); ++row)
        height += heightForRowAtIndexPath(tableView_, NSIndexPath::indexPathForRow(static_cast<int64_t>(row), 0));
    return height;
}

std::shared_ptr<ZUVViedoInfo> ZUVFollowViedoTable::videoAt(NSIndexPath indexPath) const {
    // Paths stored on controls can outlive the list they came from: after a change from five
    // videos to three, row 4 gives null here instead of reading past the end.
    if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= static_cast<int64_t>(videos_.size()))
        return nullptr;
    return videos_[static_cast<std::size_t>(indexPath.row)];
}

std::shared_ptr<ZUVFollowViedoCell> ZUVFollowViedoTable::rowAt(NSIndexPath indexPath) const {
    // The table view returns cells for visible rows only, so null is an ordinary result for a row
    // that has scrolled away.
    return std::dynamic_pointer_cast<ZUVFollowViedoCell>(tableView_->cellForRowAtIndexPath(indexPath));
}

int64_t ZUVFollowViedoTable::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) {
    return static_cast<int64_t>(videos_.size());
}

double ZUVFollowViedoTable::heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                    NSIndexPath indexPath) {
    auto video = videoAt(indexPath);
    // The measuring cell is filled by the same setItem as a displayed one, so both get the same
    // height. A path out of range passes a null video, which setItem ignores.
    return UITableView_TemplateLayoutCell::heightForCellWithIdentifierCacheByIndexPath(
        tableView, ZUVBaseCell::cellBaseIdentifier<ZUVFollowViedoCell>(), indexPath,
        [video](const UITableViewCellPtr& cell) {
            if (auto row = std::dynamic_pointer_cast<ZUVFollowViedoCell>(cell)) row->setItem(video);
        });
}

UITableViewCellPtr ZUVFollowViedoTable::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                              NSIndexPath indexPath) {
    auto row = std::dynamic_pointer_cast<ZUVFollowViedoCell>(tableView->dequeueReusableCellWithIdentifierForIndexPath(
        ZUVBaseCell::cellBaseIdentifier<ZUVFollowViedoCell>(), indexPath));
    auto video = videoAt(indexPath);
    if (!row || !video) return row;
    // Comes before the follow buttons are set at the end, since filling sets them as well and
    // would undo that choice.
    row->setItem(video);

    auto self = shared_from_this();
    auto actions = row->viewActions();
    auto strip = row->infoPersonView();
    const std::vector<NSObjectPtr> controls = {row->buttonPlay(), actions->buttonNumberLove()->buttonClick(),
                                               actions->buttonShare()->buttonClick(), actions->rewardButton(),
                                               strip->buttonFollow(), strip->viewCollection()};
    // Repeated on each fill because a reused row still carries its old position: a row moved from
    // 2 to 9 would otherwise act on video 2.
    for (const auto& control : controls) feedTableAttachIndexPath(*control, indexPath);
    // Reused rows keep their targets; adding the same pair again is a no-op.
    row->buttonPlay()->addTarget(self, "clickPlay:", UIControlEventTouchUpInside);
    actions->buttonNumberLove()->buttonClick()->addTarget(self, "clickLike:", UIControlEventTouchUpInside);
    actions->buttonShare()->buttonClick()->addTarget(self, "clickShare:", UIControlEventTouchUpInside);
    strip->buttonFollow()->addTarget(self, "clickFollow:", UIControlEventTouchUpInside);
    // The row is held by the table view, which this object owns, so a strong capture in the row's
    // blocks would form a cycle.
    std::weak_ptr<ZUVFollowViedoTable> weak = std::static_pointer_cast<ZUVFollowViedoTable>(self);
    row->blockPersonDidClick = [weak](const std::shared_ptr<ZUVViedoInfo>& tapped) {
        if (auto table = weak.lock()) table->openPerson(tapped);
    };
    strip->viewCollection()->setBlockClick([weak](const std::shared_ptr<ZUVCollectionVideoView>& toggle) {
        auto table = weak.lock();
        // The path is read at the time of the tap and not captured, so it is the one attached by
        // the latest fill.
        auto path = feedTableIndexPathOf(toggle);
        if (table && path) table->clickFavor(*path);
    });

    // The user's own videos offer neither follow nor cancel. This overrides what setItem has just
    // shown, as the row does not compare the uid.
    if (video->uid == ZUVDataManager::loginId())
        strip->showButtonFollow(false, false);
    else
        strip->showButtonFollow(!video->followFlag(), video->followFlag() && video->followBecauseOneClick);
    return row;
}

// Keeps the position and not the row, because by the time a reply fails the row object may show
// another video. The row now at that path is redrawn from its own record; if none is visible,
// nothing needs drawing.
std::function<void()> ZUVFollowViedoTable::redrawRow(NSIndexPath indexPath, int64_t type) {
    std::weak_ptr<ZUVFollowViedoTable> weak = std::static_pointer_cast<ZUVFollowViedoTable>(shared_from_this());
    return [weak, indexPath, type] {
        auto table = weak.lock();
        if (!table) return;
        if (auto row = table->rowAt(indexPath)) row->resetStatusShowForType(type);
    };
}

void ZUVFollowViedoTable::clickPlay(const NSObjectPtr& sender) {
    auto path = feedTableIndexPathOf(sender);
    auto video = path ? videoAt(*path) : nullptr;
    if (video && blockSelectVideo_) blockSelectVideo_(video);
}

void ZUVFollowViedoTable::clickShare(const NSObjectPtr& sender) {
    auto path = feedTableIndexPathOf(sender);
    auto video = path ? videoAt(*path) : nullptr;
    if (!video) return;
    // The video is captured, so the choice made in the share view still applies to it if the list
    // changes meanwhile.
    ZUVShareView::create([video](ZUVShareType type) { ZUVShareView::shareInfo(video, type); })->show();
}

// The uploader's centre, pushed on the navigation stack of the table's screen.
void ZUVFollowViedoTable::openPerson(const std::shared_ptr<ZUVViedoInfo>& video) {
    if (!video) return;
    std::shared_ptr<UIViewController> screen;
    // Climbs from the table view through its superviews until the first view controller. A table
    // that is not on a screen finds none, and the tap is dropped.
    for (auto responder = tableView_->nextResponder(); responder && !screen; responder = responder->nextResponder())
        screen = std::dynamic_pointer_cast<UIViewController>(responder);
    auto navigation = screen ? screen->navigationController() : nullptr;
    if (!navigation) return;
    auto centre = ZUVOtherCenterController::create();
    // The picture and name from the video go along with the uid, so the new screen has them from
    // the start.
    centre->setUserInfo(ZUVPersonInfo::otherInfoUid(video->uid, video->userHead, video->userNick));
    navigation->pushViewController(centre, true);
}

void ZUVFollowViedoTable::clickLike(const NSObjectPtr& sender) {
    auto path = feedTableIndexPathOf(sender);
    if (!path) return;
    // Unlike follow and favour, a like does not ask for an account here. It goes through the row,
    // so it needs the row to be visible.
    if (auto row = rowAt(*path)) row->changeLikeStatus(redrawRow(*path, ZUVStatusShowTypeLike));
}

void ZUVFollowViedoTable::clickFollow(const NSObjectPtr& sender) {
    auto path = feedTableIndexPathOf(sender);
    // The path is checked first, so a sender without one does not bring up the sign-in pop-up.
    if (!path || !feedTableSignedInOrAsk()) return;
    if (auto row = rowAt(*path)) row->changeFollowStatus(redrawRow(*path, ZUVStatusShowTypeCare));
}

void ZUVFollowViedoTable::clickFavor(NSIndexPath indexPath) {
    if (!feedTableSignedInOrAsk()) return;
    // The Love code is the one that redraws the favour toggle; the Like code would redraw the like
    // button instead.
    if (auto row = rowAt(indexPath)) row->changeFavorStatus(redrawRow(indexPath, ZUVStatusShowTypeLove));
}
