/*
 * Shows the rooms on air as a two-column grid, under a header with a carousel and a strip of
 * followed anchors. A refresh sends separate requests for rooms, follows and carousel pages; each
 * reply goes into the model, and the grid is redrawn once the model has them all. The footer
 * appends further room pages directly. Changes to the follows outside a refresh go through
 * reloadFollows, which replaces only the strip's list. Taps report a position code, and the ones
 * that enter a room or change a follow need a signed-in user.
 */
#include "UI/Live/ZUVOneLiveController.h"

#include <algorithm>

#include "App/Ads/ZUVLiveRoomLookup.h"
#include "App/Router/ZUVJumpTool.h"
#include "App/Web/ZUVWebViewController.h"
#include "Common/Base/ZUVLoadFailedView.h"
#include "Common/Helpers/NSObject+prama.h"
#include "Common/Layout/UICollectionViewEqualLayout.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/DB/ZUVDbVtidRefresh.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "LivePartnerKit.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Account/ZUVLoginService.h"
#include "UI/Home/ZUVThemeCarouselController.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"
#include "UI/Live/Model/ZUVLiveInfo.h"
#include "UI/Live/Model/ZUVLiveRollPageInfo.h"
#include "UI/Live/Model/ZUVLiveRoomFollow.h"
#include "UI/Live/Views/ZUVCollectionLiveCell.h"
#include "UI/Live/Views/ZUVLiveHeaderView.h"
#include "UI/Player/ZUVPlayController.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"
#include "UsageAnalytics.h"

namespace {

constexpr const char* kPageCode = "A26";
constexpr int64_t kRoomCode = 104;
constexpr int64_t kRoomRowBase = 501;
constexpr uint32_t kGridBackground = 0xE7E7E7;
constexpr uint32_t kRetryBorderColor = 0xD9D9D9;
// The load-failed view leaves room for the navigation and category bars.
constexpr double kPlaceholderHeightMargin = 64 + 40;

using Model = ZUVOneLiveControllerModel;

void sendClickEvent(const std::string& position, const Json& dimensions) {
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, position, position, dimensions);
}

}  // namespace

// shared_from_this works only when a shared_ptr already owns the object, so the page cannot be
// built on the stack or through a bare new.
bool ZUVOneLiveController::init() {
    if (!ZUVBaseViewController::init()) return false;
    // The partner's kit asks this page while it lives (held weakly there).
    LivePartnerKit::shared()->setHost(std::static_pointer_cast<ZUVOneLiveController>(shared_from_this()));
    return true;
}

// Takes back the two registrations of viewDidLoad. The raw pointer is used because
// shared_from_this no longer works inside a destructor.
ZUVOneLiveController::~ZUVOneLiveController() {
    RemoveNotificationObserver(this, ZUVLoginService::kLoginSuccessNotification);
    RemoveNotificationObserver(this, ZUVLoginToken::kLoginOutNotification);
}

std::shared_ptr<ZUVOneLiveController> ZUVOneLiveController::sharedSelf() {
    return std::static_pointer_cast<ZUVOneLiveController>(shared_from_this());
}

// Notifications, refresh controls, buttons and gestures name their targets by string, and this
// table turns the string into a method. The names must match those given at registration exactly,
// including the colon of "buttonAddFollowClick:"; a name not listed here goes on to the base
// class.
bool ZUVOneLiveController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVOneLiveController> actions{
        {"refreshHeader", &ZUVOneLiveController::refreshHeader},
        {"refreshFooter", &ZUVOneLiveController::refreshFooter},
        {"loginSuccess", &ZUVOneLiveController::loginSuccess},
        {"loginOut", &ZUVOneLiveController::loginOut},
        {"buttonAddFollowClick:", &ZUVOneLiveController::buttonAddFollowClick},
        {"gestureTapFollow", &ZUVOneLiveController::gestureTapFollow}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVOneLiveController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    modelController_ = ZUVOneLiveControllerModel::create();
    AddNotificationObserver(shared_from_this(), "loginSuccess", ZUVLoginService::kLoginSuccessNotification);
    AddNotificationObserver(shared_from_this(), "loginOut", ZUVLoginToken::kLoginOutNotification);
    // Has to come before the two lines below: the refresh header is attached to *collectView_,
    // which is null until the grid is built.
    buildGrid();
    UIScrollView_ZUVRefresh::configRefreshHeaderTarget(*collectView_, shared_from_this(), "refreshHeader");
    // loadInfoIsFirstTime may have been called before the view was loaded. Its refresh did nothing
    // then, as there was no grid, so the remembered flag starts it here.
    if (needLoadInfo_) beginHeaderRefresh();
}

void ZUVOneLiveController::viewWillAppear(bool animated) {
    ZUVBaseViewController::viewWillAppear(animated);
    UIApplication::sharedApplication()->setStatusBarStyle(UIStatusBarStyleLightContent, false);
}

void ZUVOneLiveController::buildGrid() {
    auto self = sharedSelf();
    auto layout = UICollectionViewEqualLayout::create();
    layout->spacingInteritem = kSpacing;
    layout->spacingLine = kSpacing;
    layout->sectionInset = UIEdgeInsetsMake(kSpacing, kSpacing, kSpacing, kSpacing);
    const CGRect bounds = view()->bounds();
    collectView_ = UICollectionView::create(
        CGRectMake(0, 0, bounds.size.width, std::max(0.0, bounds.size.height - kTabBarHeight)), layout);
    collectView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    collectView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kGridBackground));
    collectView_->setClipsToBounds(false);
    collectView_->registerClassForCellWithReuseIdentifier<ZUVCollectionLiveCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVCollectionLiveCell>());
    // The page owns the grid, so the grid gets weak references back; strong ones would keep both
    // alive for good.
    collectView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    view()->addSubview(collectView_);
}

// --- Entering and refreshing

void ZUVOneLiveController::loadInfoIsFirstTime() {
    // hasLoadInfo turns true only when a rooms reply holds entries. Until then each entry to the
    // page asks for a refresh, so a failed or empty first load is tried again.
    if (!modelController_ || !modelController_->hasLoadInfo) {
        needLoadInfo_ = true;
        beginHeaderRefresh();
        return;
    }
    // A true answer keeps the list as it is; only false leads to a refresh.
    if (ZUVDbVtidRefresh::isNewInfoListForLive()) return;
    beginHeaderRefresh();
}

// Skips the check made in loadInfoIsFirstTime: choosing the tab again refreshes whatever the age
// of the list.
void ZUVOneLiveController::changeToolBarAgainSelect() { beginHeaderRefresh(); }

void ZUVOneLiveController::beginHeaderRefresh() {
    // Without a grid this does nothing, which is why loadInfoIsFirstTime also sets needLoadInfo_.
    if (collectView_) UIScrollView_ZUVRefresh::beginHeaderRefresh(*collectView_);
}

// Starts the requests side by side, in no fixed order of reply. Each callback hands its records to
// the model and then calls reloadDataShow, which returns early until the last one is in. The
// callbacks hold the page weakly and drop their reply when it is gone.
void ZUVOneLiveController::refreshHeader(const NSObjectPtr&) {
    showLoadFailedView(false);
    // Tells the model that a new round begins, before any request of that round can answer.
    modelController_->startRefresh();
    std::weak_ptr<ZUVOneLiveController> weak = sharedSelf();
    auto manager = ZUVDataManager::sharedDataManager();

    Json rooms = {{"page", "1"}};
    if (ZUVLoginToken::getLoginState()) AddLoginToken(rooms);
    manager->getDataFromKey(kRoomsKey, rooms, [weak](bool exchanged, const std::shared_ptr<ZUVResult>& result, const auto&) {
        auto self = weak.lock();
        if (!self) return;
        // Three outcomes are kept apart: no list at all when the records could not be had, an
        // empty list, and a list with entries. In the first case the footer and the page number
        // stay as they were.
        auto list = Model::recordsOf<ZUVLiveInfo>(exchanged, result);
        auto& model = *self->modelController_;
        if (list && !list->empty()) {
            model.hasLoadInfo = true;
            // Paging starts over, so the next refreshFooter asks for page 2.
            model.page = 1;
            UIScrollView_ZUVRefresh::configRefreshFootTarget(*self->collectView_, self, "refreshFooter");
        } else if (list) {
            // Nothing on air at all: nothing further to page.
            UIScrollView_ZUVRefresh::removeFooterRefresh(*self->collectView_);
        }
        // The list is moved away here, so the checks on its content have to stay above this line.
        model.requestDataRoomsSuccess(std::move(list));
        self->reloadDataShow();
    });

    if (ZUVLoginToken::getLoginState()) {
        loadFollows([weak](std::optional<Model::Follows> follows) {
            auto self = weak.lock();
            if (!self) return;
            self->modelController_->requestDataFollowsSuccess(std::move(follows));
            self->reloadDataShow();
        });
    } else {
        // Signed out, no follows request is sent, so the model is told at once that there is no
        // list. No redraw is needed here, because the carousel request below is sent afterwards
        // and its callback calls reloadDataShow.
        modelController_->requestDataFollowsSuccess(std::nullopt);
    }

    manager->getDataFromKey(kRollKey, Json::object(),
                            [weak](bool exchanged, const std::shared_ptr<ZUVResult>& result, const auto&) {
                                auto self = weak.lock();
                                if (!self) return;
                                self->modelController_->requestDataRollPagesSuccess(
                                    Model::recordsOf<ZUVLiveRollPageInfo>(exchanged, result));
                                self->reloadDataShow();
                            });
}

// Fetches the first 100 follows, without paging, for both refreshHeader and reloadFollows. The
// done block gets an empty optional when there are no records to read, which differs from an empty
// list. It is called with no check that the page still exists, so callers capture the page weakly.
void ZUVOneLiveController::loadFollows(std::function<void(std::optional<Model::Follows>)> done) {
    Json parameters = {{"from", 0}, {"cnt", 100}, {"myuid", ZUVDataManager::sharedDataManager()->userId()}};
    AddLoginToken(parameters);
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kFollowsKey, parameters,
        [done = std::move(done)](bool exchanged, const std::shared_ptr<ZUVResult>& result, const auto&) {
            done(Model::recordsOf<ZUVLiveFollowsInfo>(exchanged, result));
        });
}

void ZUVOneLiveController::reloadDataShow() {
    auto& model = *modelController_;
    if (!model.allRepliesIn()) return;
    // The model is prepared first, because allEmpty and the grid's data source read it right
    // after. The refresh header stops only now, so it keeps turning until the slowest reply has
    // come.
    model.reloadDataPrepare();
    showLoadFailedView(model.allEmpty());
    UIScrollView_ZUVRefresh::stopRefreshHeader(*collectView_);
    collectView_->reloadData();
}

// Asks for the page after the last one received. The number moves on only when a reply holds
// rooms: with page at 1 it asks for "2", and if that fails page stays 1 and the next pull asks for
// "2" again.
void ZUVOneLiveController::refreshFooter(const NSObjectPtr&) {
    Json parameters = {{"page", std::to_string(modelController_->page + 1)}};
    if (ZUVLoginToken::getLoginState()) AddLoginToken(parameters);
    std::weak_ptr<ZUVOneLiveController> weak = sharedSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kRoomsKey, parameters, [weak](bool exchanged, const std::shared_ptr<ZUVResult>& result, const auto&) {
            auto self = weak.lock();
            if (!self) return;
            auto& model = *self->modelController_;
            auto list = Model::recordsOf<ZUVLiveInfo>(exchanged, result);
            if (list && !list->empty()) {
                model.hasLoadInfo = true;
                // Appended straight to the shown list, outside the round of replies that
                // refreshHeader uses, so the strip and the carousel keep their data.
                model.arrayInfos.insert(model.arrayInfos.end(), list->begin(), list->end());
                ++model.page;
                self->collectView_->reloadData();
                UIScrollView_ZUVRefresh::stopRefreshFooter(*self->collectView_);
            } else if (list) {
                // An empty page means the end of the list, so the footer changes to its no-data
                // state. A failed request, below, only stops it.
                UIScrollView_ZUVRefresh::stopRefreshFooterNoData(*self->collectView_);
            } else {
                UIScrollView_ZUVRefresh::stopRefreshFooter(*self->collectView_);
            }
            // A failed further page does not cover rooms already on screen; the view appears only
            // when there are none.
            self->showLoadFailedView(model.arrayInfos.empty());
        });
}

// Built on first use and kept for later. Hiding only takes it out of the grid, so showing it again
// reuses the same view and its retry block.
void ZUVOneLiveController::showLoadFailedView(bool shown) {
    if (!shown) {
        if (loadFailedView_) loadFailedView_->removeFromSuperview();
        return;
    }
    if (!loadFailedView_) {
        const CGRect screen = UIScreen::mainScreen()->bounds();
        // On a screen 568 points high the view is 568 - 104 = 464 high.
        loadFailedView_ =
            ZUVLoadFailedView::create(CGRectMake(0, 0, screen.size.width, screen.size.height - kPlaceholderHeightMargin));
        loadFailedView_->buttonAgain->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(kRetryBorderColor));
        std::weak_ptr<ZUVOneLiveController> weak = sharedSelf();
        // The page owns this view and the view owns the block, so a strong capture would be a
        // cycle.
        loadFailedView_->blockAgainEvent = [weak] {
            if (auto self = weak.lock()) self->beginHeaderRefresh();
        };
    }
    // Added to the grid rather than to the page's view. The check avoids adding it again when it
    // is already there.
    if (loadFailedView_->superview() != collectView_) collectView_->addSubview(loadFailedView_);
}

// --- Sign-in and sign-out

void ZUVOneLiveController::loginSuccess(const NSObjectPtr&) { reloadFollows(); }

// Replaces the strip's list alone, without a full refresh. It bypasses reloadDataPrepare, so it
// sorts the list itself. When no list comes back, the strip keeps what it shows.
void ZUVOneLiveController::reloadFollows() {
    std::weak_ptr<ZUVOneLiveController> weak = sharedSelf();
    loadFollows([weak](std::optional<Model::Follows> follows) {
        auto self = weak.lock();
        if (!self || !follows) return;
        Model::sortFollowsByStatus(*follows);
        self->modelController_->arrayFollows = std::move(*follows);
        self->collectView_->reloadData();
    });
}

void ZUVOneLiveController::loginOut(const NSObjectPtr&) {
    // Only the follows belong to the account that left; the rooms stay listed. With an empty list
    // the header is also sized without the strip.
    modelController_->arrayFollows.clear();
    collectView_->reloadData();
}

// --- Grid and header

int64_t ZUVOneLiveController::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    return modelController_ ? static_cast<int64_t>(modelController_->arrayInfos.size()) : 0;
}

UICollectionViewCellPtr ZUVOneLiveController::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUVCollectionLiveCell>(collectionView->dequeueReusableCellWithReuseIdentifier(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVCollectionLiveCell>(), indexPath));
    const auto index = static_cast<std::size_t>(indexPath.item());
    // An index beyond the list returns the cell unfilled instead of reading past the end.
    if (!cell || index >= modelController_->arrayInfos.size()) return cell;
    cell->setItem(modelController_->arrayInfos[index]);
    // The button carries its index path so that buttonAddFollowClick can find the row. It is
    // written on each call because a reused cell still holds the path of its former item.
    NSObject_prama::setIndexPathParameter(*cell->buttonFollow(), indexPath);
    cell->buttonFollow()->addTarget(shared_from_this(), "buttonAddFollowClick:", UIControlEventTouchUpInside);
    return cell;
}

std::optional<CGSize> ZUVOneLiveController::sizeForItemAtIndexPath(const Collection&, const Layout&,
                                                                   NSIndexPath indexPath) {
    const auto index = static_cast<std::size_t>(indexPath.item());
    if (index >= modelController_->arrayInfos.size()) return std::nullopt;
    // Two columns share the width left by three gaps: left edge, middle and right edge. With a
    // spacing of 10, a 320-point screen gives (320 - 30) / 2 = 145 per cell.
    const double width = (UIScreen::mainScreen()->bounds().size.width - 3 * kSpacing) / 2;
    return CGSizeMake(width, ZUVCollectionLiveCell::heightCellForItem(modelController_->arrayInfos[index]));
}

std::optional<CGSize> ZUVOneLiveController::sizeForHeaderCollectionView(const Collection&, const Layout&) {
    const auto& model = *modelController_;
    // Without rooms the header is hidden even if there are carousel pages or follows, and a
    // duration of 0 stops the carousel. viewForHeaderCollectionView tests the same condition, so
    // size and view agree.
    if (model.arrayInfos.empty()) {
        if (headerView_) headerView_->viewLoop()->setDuration(0);
        return CGSizeMake(0, 0);
    }
    return CGSizeMake(UIScreen::mainScreen()->bounds().size.width,
                      ZUVLiveHeaderView::heightForHeaderPages(!model.arrayPages.empty(), !model.arrayFollows.empty()));
}

UIViewPtr ZUVOneLiveController::viewForHeaderCollectionView(const Collection&, const Layout&) {
    const auto& model = *modelController_;
    if (model.arrayInfos.empty()) {
        if (headerView_) headerView_->viewLoop()->setDuration(0);
        return nullptr;
    }
    const bool pages = !model.arrayPages.empty();
    const bool follows = !model.arrayFollows.empty();
    const double width = UIScreen::mainScreen()->bounds().size.width;
    const double height = ZUVLiveHeaderView::heightForHeaderPages(pages, follows);
    // One header is made and then updated on later calls. A new one for each reload would lose the
    // carousel's position and its timer.
    if (!headerView_) {
        headerView_ = ZUVLiveHeaderView::create(CGRectMake(0, 0, width, height));
        headerView_->viewFollow()->addGestureRecognizer(UITapGestureRecognizer::create(shared_from_this(), "gestureTapFollow"));
        std::weak_ptr<ZUVOneLiveController> weak = sharedSelf();
        headerView_->viewLoop()->blockEventSelect = [weak](const UICarouselLoopView::Item& item) {
            if (auto self = weak.lock()) self->clickLiveRollPageInfo(item);
        };
    }
    headerView_->setFrame(CGRectMake(0, 0, width, height));
    headerView_->configForHeaderPages(pages, follows);
    headerView_->viewFollow()->setArrayFollowerInfos(model.arrayFollows);
    auto carousel = headerView_->viewLoop();
    // Only a changed list rebuilds the pages, so a reload of the grid does
    // not move the carousel back to its first item.
    if (carousel->arrayInfos() != model.arrayPages) carousel->setArrayInfos(model.arrayPages);
    const double duration = pages ? kCarouselDuration : 0;
    // An unchanged duration is not set again, so a grid reload leaves a running carousel alone. If
    // timerImage() is null, the duration is set even when it is equal.
    if (carousel->duration() != duration || !carousel->timerImage()) carousel->setDuration(duration);
    return headerView_;
}

// --- Taps

void ZUVOneLiveController::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>&, NSIndexPath indexPath) {
    const auto index = static_cast<std::size_t>(indexPath.item());
    if (index >= modelController_->arrayInfos.size()) return;
    const auto room = modelController_->arrayInfos[index];
    // The item at index 2 reports "A26:104:503", as 2 + 501 = 503.
    const std::string position =
        std::string(kPageCode) + ":" + std::to_string(kRoomCode) + ":" + std::to_string(indexPath.item() + kRoomRowBase);
    // Sent before the sign-in check, so taps by signed-out users are counted too.
    sendClickEvent(position, {{"s0016", room->memberid}, {"s0017", room->scid}});
    if (!ZUVLoginToken::getLoginState()) {
        ZUVLoginRegisterView::show();
        return;
    }
    // The reply's entry, with the follow as it stands now (the badge may
    // have changed it since), so the room shows the same.
    Json info = room->infoRoom;
    // Written to the local copy, so the stored infoRoom keeps the reply's value. Anything but an
    // object is passed on unchanged, since a key cannot be set on it.
    if (info.is_object()) info["isfocus"] = room->isfocus ? 1 : 0;
    ZUVJumpTool::shareInstance()->jumpToYiLiveRoomWithInfo(info, navigationController(), Value(position));
}

void ZUVOneLiveController::buttonAddFollowClick(const NSObjectPtr& sender) {
    if (!ZUVLoginToken::getLoginState()) {
        ZUVLoginRegisterView::show();
        return;
    }
    // The path was stored by cellForItemAtIndexPath; a sender without one is ignored.
    auto indexPath = NSObject_prama::indexPathParameter(sender);
    if (!indexPath) return;
    auto cell = std::dynamic_pointer_cast<ZUVCollectionLiveCell>(collectView_->cellForItemAtIndexPath(*indexPath));
    if (!cell) return;
    std::weak_ptr<UICollectionView> weakGrid = collectView_;
    const NSIndexPath path = *indexPath;
    // The block looks the cell up again by its path instead of keeping this one, which may have
    // scrolled away or been reused for another room by then. If no cell is shown there, nothing is
    // redrawn.
    cell->changeFollowStatus([weakGrid, path] {
        auto grid = weakGrid.lock();
        if (!grid) return;
        if (auto shown = std::dynamic_pointer_cast<ZUVCollectionLiveCell>(grid->cellForItemAtIndexPath(path)))
            shown->resetStatusShowForFollow();
    });
}

void ZUVOneLiveController::gestureTapFollow(const NSObjectPtr&) {
    // The same code serves as the click's position and as the route of the pushed page.
    const std::string position = std::string(kPageCode) + ":103";
    sendClickEvent(position, nullptr);
    pushFollowedAnchors(position);
}

void ZUVOneLiveController::clickLiveRollPageInfo(const std::shared_ptr<ZUVLiveRollPageInfo>& item) {
    if (!item || !headerView_) return;
    const auto& items = headerView_->viewLoop()->arrayInfos();
    const auto found = std::find(items.begin(), items.end(), item);
    // The items are compared by pointer, so only the very object in the carousel is found;
    // otherwise the position falls back to index 0.
    const int64_t index = found == items.end() ? 0 : found - items.begin();
    const std::string position = std::string(kPageCode) + ":102:" + FormatStatCode(105, index);
    auto navigation = navigationController();
    // Each branch reports its own click, since the dimensions differ by target. An unknown type
    // neither opens nor reports anything.
    switch (item->type) {
        case ZUVRollTypeTopic: {
            ZUVThemeCarouselController::pushTopic(navigation, item->tid, item->name, position);
            sendClickEvent(position, {{"s0002", FormatStatPosition("A09", item->tid)}});
            break;
        }
        case ZUVRollTypeVideo: {
            auto video = ZUVViedoInfo::create();
            video->vid = item->vid;
            auto play = ZUVPlayController::create();
            play->setInfoViedo(video);
            play->route = position;
            if (navigation) navigation->pushViewController(play, true);
            sendClickEvent(position, {{"s0002", "A10"}});
            break;
        }
        case ZUVRollTypeAdWebPage: {
            // Only web addresses open: the address comes from a reply.
            auto url = NSURL_Encode::URLWithEncodeString(item->adurl);
            // A refused address leaves before the click is reported, so only pages that open are
            // counted.
            if (!ZUVWebViewController::opensURL(url)) break;
            auto web = ZUVWebViewController::create();
            web->loadUrl(url);
            if (navigation) navigation->pushViewController(web, true);
            sendClickEvent(position, nullptr);
            UsageAnalytics::shared()->event("UMe3022");
            break;
        }
        case ZUVRollTypeLiveRoom:
            // Reported before openLiveRollRoom checks the sign-in, as for a tap on a room in the
            // grid.
            sendClickEvent(position, {{"s0002", "A40"}});
            openLiveRollRoom(item, position);
            break;
        default:
            break;
    }
}

void ZUVOneLiveController::openLiveRollRoom(const std::shared_ptr<ZUVLiveRollPageInfo>& item,
                                            const std::string& position) {
    if (!ZUVLoginToken::getLoginState()) {
        ZUVLoginRegisterView::show();
        return;
    }
    std::weak_ptr<ZUVOneLiveController> weak = sharedSelf();
    // The navigation controller is given as a function, so it is read when the lookup asks for it
    // and not at the tap. It yields null once the page is gone.
    ZUVLiveRoomLookup::lookUp(
        item->memberid,
        [weak]() -> std::shared_ptr<UINavigationController> {
            auto self = weak.lock();
            return self ? self->navigationController() : nullptr;
        },
        position);
}

// Ends a follow or unfollow that was accepted. Clearing followIng marks the record as no longer in
// flight, and the reload lets the grid draw its new state.
void ZUVOneLiveController::changeFollowStatusSuccess(const std::shared_ptr<ZUVLiveInfo>& room, bool toFollow) {
    room->followIng = false;
    if (collectView_) collectView_->reloadData();
    // The strip shows the followed anchors: it takes the change too.
    if (collectView_ && ZUVLoginToken::getLoginState()) reloadFollows();
    ZUVLiveRoomFollow::showAnswer(true, toFollow);
}

void ZUVOneLiveController::changeFollowStatusFailed(const std::shared_ptr<ZUVLiveInfo>& room, bool toFollow) {
    room->followIng = false;
    // toFollow is the state that was asked for, so its opposite is the state before the tap: a
    // failed follow (true) sets isfocus back to false, a failed unfollow back to true.
    room->isfocus = !toFollow;
    ZUVLiveRoomFollow::showAnswer(false, toFollow);
}
