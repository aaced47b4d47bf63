/*
 * Shows the videos of one label in a single-section table and keeps list and load state in
 * modelController_. The first load starts when the page appears, not when its view loads, and is
 * tried again at each appearance until a reply succeeds. Header and footer refreshes share one
 * request method, whose reply goes through ad mixing to installPage and then to configShowSuccess,
 * which reloads the table and picks its footer view. A ticket taken at sending is checked on the
 * reply and again after the mixing, so outdated pages are dropped. Row notifications are handed to
 * the model.
 */
#include "UI/Home/ZUVVideoListTagController.h"

#include "App/Ads/ZUVAdInfo.h"
#include "App/Ads/ZUVResult+Ads.h"
#include "Common/Base/ZUVHolderView.h"
#include "Common/Base/ZUVNavigationBar.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Model/ZUVVideoLabel.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "UI/Home/Rows/ZUVVideoListRows.h"
#include "UI/Home/Rows/ZUVVideoRowsAds.h"
#include "UI/Home/Rows/ZUVVideoRowsSync.h"
#include "UI/Home/ZUVVideoListTagControllerModel.h"
#include "UI/Player/ZUVPlayerConfig.h"
#include "UIScreen.h"

namespace {

// The table starts this far down, just below the bar.
constexpr double kTagListTop = 64;
// The holder leaves room for the bar and the tab bar.
constexpr double kTagHolderMargin = 64 + 49;

}  // namespace

// Uses the raw pointer because shared_from_this() no longer works once destruction has begun.
ZUVVideoListTagController::~ZUVVideoListTagController() {
    ZUVVideoRowsSync::removeRowObservers(this);
}

std::shared_ptr<ZUVVideoListTagController> ZUVVideoListTagController::sharedSelf() {
    return std::static_pointer_cast<ZUVVideoListTagController>(shared_from_this());
}

// Unlike the topic page, the pull-down refresh is registered by name here too, so "refreshHeader"
// must stay in step with the string in viewDidLoad, and "refreshFooter" with the one in
// installPage. Names not found go to the base class.
bool ZUVVideoListTagController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVVideoListTagController> actions{
        {"refreshHeader", &ZUVVideoListTagController::refreshHeader},
        {"refreshFooter", &ZUVVideoListTagController::refreshFooter},
        {"changeFavorStatusNumber:", &ZUVVideoListTagController::changeFavorStatusNumber},
        {"changeDiscussNumber:", &ZUVVideoListTagController::changeDiscussNumber},
        {"changeFollowStatusNotification:", &ZUVVideoListTagController::changeFollowStatusNotification},
        {"notification_ShareVideoSuccess:", &ZUVVideoListTagController::notification_ShareVideoSuccess}};
    return actions.find(this, name, handler) || UIPlayerViewController::lookupAction(name, handler);
}

// The model comes first because the rows read their list from it, and configView comes before the
// refresh header, which dereferences tableView_. Nothing is requested here; viewWillAppear does
// that.
void ZUVVideoListTagController::viewDidLoad() {
    UIPlayerViewController::viewDidLoad();
    modelController_ = ZUVVideoListTagControllerModel::create();
    std::weak_ptr<ZUVVideoListTagControllerModel> model = modelController_;
    rows_ = ZUVVideoListRows::create(
        sharedSelf(),
        [model]() -> Value::List* {
            auto held = model.lock();
            return held ? &held->arrayItems : nullptr;
        },
        ZUVVideoListRowsStyle{0, kPlayPageCode, false, true});
    configView();
    configNavBar();
    addNotification();
    UIScrollView_ZUVRefresh::configRefreshHeaderTarget(*tableView_, shared_from_this(), "refreshHeader");
}

void ZUVVideoListTagController::configView() {
    tableView_ = UITableView::create(CGRectZero, UITableViewStylePlain);
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tableView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xFFFFFF));
    // Rows that scroll above the table's top edge are still drawn, so they show through the
    // blurred bar instead of being cut off beneath it.
    tableView_->setClipsToBounds(false);
    auto self = sharedSelf();
    // The page owns the table, so these links back to it are weak to avoid a cycle.
    tableView_->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
    view()->addSubview(tableView_);
    auto root = view();
    tableView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(root).offset(kTagListTop);
        make.left.equalTo(root);
        make.right.equalTo(root);
        make.bottom.equalTo(root);
    });
    ZUVVideoListRows::registerCells(*tableView_);
    configAutoPlayTableView(tableView_);
}

void ZUVVideoListTagController::configNavBar() {
    auto navigationBar = bar();
    navigationBar->setBackgroundColor(UIColor::clearColor());
    navigationBar->addBlurveEffect();
    addZUVNavigationBar();
    addZUVNavigationBar_Back();
    // The label's text is set between two hash signs: "cats" becomes "#cats#", and without a label
    // the title is "##".
    navigationBar->setTitle("#" + (labelItem_ ? labelItem_->label : std::string()) + "#");
}

void ZUVVideoListTagController::addNotification() { ZUVVideoRowsSync::addRowObservers(shared_from_this()); }

void ZUVVideoListTagController::viewWillAppear(bool animated) {
    UIPlayerViewController::viewWillAppear(animated);
    eventViewWillAppear();
}

// Until a reply has succeeded, each appearance starts a refresh, so a page that failed to load
// tries again when the user returns. That branch leaves needReloadData alone, since a reload
// follows with the reply. Afterwards an appearance reloads the table just when the flag is set,
// and clears it.
void ZUVVideoListTagController::eventViewWillAppear() {
    if (!modelController_ || !tableView_) return;
    if (!modelController_->hasLoadInfo) {
        UIScrollView_ZUVRefresh::beginHeaderRefresh(*tableView_);
        return;
    }
    if (modelController_->needReloadData) {
        modelController_->needReloadData = false;
        tableView_->reloadData();
    }
}

// --- Loading

void ZUVVideoListTagController::refreshHeader() {
    // Takes the failure view off at once, so it isn't on show while the new request runs. It is
    // null until the first failure.
    if (holderViewNetFailed_) holderViewNetFailed_->removeFromSuperview();
    getViedoListDatasFromIsFirstPage(true);
}

void ZUVVideoListTagController::refreshFooter() { getViedoListDatasFromIsFirstPage(false); }

void ZUVVideoListTagController::getViedoListDatasFromIsFirstPage(bool firstPage) {
    // Starting over from the top makes further pages possible again, so the footer's "no more
    // data" state is cleared before the request.
    if (firstPage) UIScrollView_ZUVRefresh::stopRefreshFooterResetNoData(*tableView_);
    // The offset leaves out the mixed-in ads: 40 videos with 3 ads among them give 40, where the
    // list size would give 43 and skip videos.
    const int64_t from = firstPage ? 0 : ZUVVideoRowsSync::videoCount(modelController_->arrayItems);
    Json parameters = {{"from", from},
                       {"cnt", kPageCount},
                       {"label_id", labelItem_ ? labelItem_->label_id : static_cast<uint32_t>(0)}};
    AddLoginToken(parameters);
    std::weak_ptr<ZUVVideoListTagController> weak = sharedSelf();
    const ZUVPageRequests::Ticket ticket = pageRequests_.sent(firstPage);
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kApiKey, parameters,
        [weak, firstPage, ticket](bool exchanged, const std::shared_ptr<ZUVResult>& result,
                                  const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self) return;
            // A reply overtaken by a newer state is dropped before it can change rows or
            // indicators.
            if (!self->pageRequests_.isCurrent(ticket)) return;
            if (exchanged && result && result->success) {
                // Inline playback is stopped before the list beneath it can change.
                self->pauseRemove();
                self->getVideoList(result, firstPage, ticket);
                // Success of the reply is what counts, not the number of videos: a label without
                // videos is loaded as well, and appearing again won't request it anew.
                self->modelController_->hasLoadInfo = true;
                return;
            }
            // The list isn't touched on failure. Rows already shown stay, and the failure view
            // appears only if there are none.
            self->configShowSuccess(false, firstPage);
            self->endLoading(firstPage);
        });
}

// Stops just the indicator that belongs to this request, the header for a first page and the
// footer for a later one.
void ZUVVideoListTagController::endLoading(bool firstPage) {
    if (firstPage)
        UIScrollView_ZUVRefresh::stopRefreshHeader(*tableView_);
    else
        UIScrollView_ZUVRefresh::stopRefreshFooter(*tableView_);
}

// Null data passes as a page without videos; data that is neither null nor a list takes the same
// way as a failed request. The ticket goes into the mixing step, so installPage can check it
// afterwards.
void ZUVVideoListTagController::getVideoList(const std::shared_ptr<ZUVResult>& result, bool firstPage,
                                             ZUVPageRequests::Ticket ticket) {
    if (!result->data.isNull() && !result->data.isList()) {
        configShowSuccess(false, firstPage);
        endLoading(firstPage);
        return;
    }
    ZUVVideoRowsAds::mixAdsIntoPage(result, ZUVAdAreaFollowVideos, std::weak_ptr(sharedSelf()),
                                    &ZUVVideoListTagController::installPage, firstPage, ticket);
}

void ZUVVideoListTagController::installPage(Value::List entries, bool firstPage, bool replyHadVideos,
                                            ZUVPageRequests::Ticket ticket) {
    // The reply was current when it arrived, but a newer request may have come in during the
    // mixing.
    if (!pageRequests_.isCurrent(ticket)) return;
    // A reference into the model, so the assignments below change the very list that rows_ reads.
    Value::List& items = modelController_->arrayItems;
    if (firstPage) {
        pageRequests_.firstPageShown();
        UIScrollView_ZUVRefresh::stopRefreshFooter(*tableView_);
        items = std::move(entries);
        // The footer is attached once there are rows to scroll past; an empty first page gets
        // none.
        if (!items.empty()) {
            pauseRemove();
            UIScrollView_ZUVRefresh::configRefreshFootTarget(*tableView_, shared_from_this(), "refreshFooter");
        }
        // Has to follow the change of the list, because it reloads the table and looks at
        // arrayItems to choose what to show.
        configShowSuccess(true, true);
        UIScrollView_ZUVRefresh::stopRefreshHeader(*tableView_);
        return;
    }
    items.insert(items.end(), std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
    configShowSuccess(true, false);
    // Judged by the videos in the reply, because entries can hold ads as well. A reply without
    // videos ends the paging until the next pull from the top.
    if (replyHadVideos)
        UIScrollView_ZUVRefresh::stopRefreshFooter(*tableView_);
    else
        UIScrollView_ZUVRefresh::stopRefreshFooterNoData(*tableView_);
}

// Reloads the table and sets its footer view from the outcome and the list. A failure with no rows
// shows the failure view; a failure with 15 rows keeps them and shows nothing extra; a success
// clears the footer view, even when the list is empty. Playback is stopped before the reload,
// except for a successful first page that is empty.
void ZUVVideoListTagController::configShowSuccess(bool success, bool firstPage) {
    const bool emptyFirstPage = success && firstPage && modelController_->arrayItems.empty();
    if (!emptyFirstPage) pauseRemove();
    tableView_->reloadData();
    if (success || !modelController_->arrayItems.empty()) {
        tableView_->setTableFooterView(nullptr);
    } else {
        if (!holderViewNetFailed_) {
            const CGRect screen = UIScreen::mainScreen()->bounds();
            // Fills the screen below the bar: a screen 667 high gives 667 - 113 = 554. The view is
            // made once and reused for later failures.
            holderViewNetFailed_ = ZUVHolderView::holderViewNetFailedWithFrame(
                CGRectMake(0, 0, screen.size.width, screen.size.height - kTagHolderMargin));
            std::weak_ptr<ZUVVideoListTagController> weak = sharedSelf();
            // The weak capture breaks the cycle from page to view to block. The button starts the
            // pull-down refresh, and refreshHeader then removes this view.
            holderViewNetFailed_->blockButtonEvent = [weak] {
                auto self = weak.lock();
                if (self && self->tableView_) UIScrollView_ZUVRefresh::beginHeaderRefresh(*self->tableView_);
            };
        }
        tableView_->setTableFooterView(holderViewNetFailed_);
    }
    // Autoplay is started from the top for a first page with rows. Appended pages and failures
    // leave the scroll position and playback choice to the user.
    if (success && firstPage && !modelController_->arrayItems.empty() && ZUVPlayerConfig::isAutoPlay())
        compareContentOffset(CGPointZero);
}

// --- Rows

int64_t ZUVVideoListTagController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) {
    // The table can ask before rows_ exists, and then gets an empty section.
    return rows_ ? rows_->numberOfRows() : 0;
}

UITableViewCellPtr ZUVVideoListTagController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                    NSIndexPath indexPath) {
    return rows_->cellForRowAtIndexPath(tableView, indexPath);
}

double ZUVVideoListTagController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                          NSIndexPath indexPath) {
    return rows_->heightForRowAtIndexPath(tableView, indexPath);
}

void ZUVVideoListTagController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                        NSIndexPath indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    rows_->didSelectRowAtIndexPath(indexPath);
}

void ZUVVideoListTagController::gotoPlayViedoIndexPath(NSIndexPath indexPath, bool autoPlay) {
    if (rows_) rows_->gotoPlayViedoIndexPath(indexPath, autoPlay);
}

// --- Notifications

void ZUVVideoListTagController::changeFavorStatusNumber(const NSObjectPtr& notification) {
    // The model's own method does the change; the table isn't reloaded here. A needReloadData flag
    // set in the model is picked up by eventViewWillAppear.
    ZUVVideoRowsSync::forwardToModel(notification, modelController_,
                                     &ZUVVideoListTagControllerModel::changeFavorStatusNumber);
}

void ZUVVideoListTagController::changeDiscussNumber(const NSObjectPtr& notification) {
    ZUVVideoRowsSync::forwardToModel(notification, modelController_,
                                     &ZUVVideoListTagControllerModel::changeDiscussNumber);
}

void ZUVVideoListTagController::changeFollowStatusNotification(const NSObjectPtr& notification) {
    ZUVVideoRowsSync::forwardToModel(notification, modelController_,
                                     &ZUVVideoListTagControllerModel::changeFollowStatusNotification);
}

// Unlike the three handlers above, this one gives the model a callback, so that a share can show
// at once and not at the next appearance. Both blocks hold the page weakly, so a pending
// notification doesn't keep a closed page alive.
void ZUVVideoListTagController::notification_ShareVideoSuccess(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    if (!note) return;
    std::weak_ptr<ZUVVideoListTagController> weak = sharedSelf();
    ZUVVideoRowsSync::onMainQueue([weak, note] {
        auto self = weak.lock();
        if (!self) return;
        self->modelController_->notification_ShareVideoSuccess(*note, [weak] {
            if (auto page = weak.lock()) page->notificationShareVideoSuccess();
        });
    });
}

void ZUVVideoListTagController::notificationShareVideoSuccess() {
    // Clearing the flag here uses up the pending change, so the next appearance doesn't reload the
    // table a second time for it.
    if (!modelController_->needReloadData) return;
    modelController_->needReloadData = false;
    tableView_->reloadData();
}
