/*
 * Loads a topic together with its first videos, then fetches further videos page by page and shows
 * them in a two-section table. Each reply goes through an ad-mixing step and comes back to an
 * install method, which replaces or extends arrayViedos_ and reloads the table. hasLoadInfo_
 * steers the page: until a topic is installed the table has no sections and a pull asks for the
 * topic, afterwards a pull asks for videos. Page requests carry a ticket that is checked both on
 * the reply and after the mixing, so an outdated page is dropped. Callbacks hold the controller
 * weakly.
 */
#include "UI/Home/ZUVThemeCarouselController.h"

#include <algorithm>

#include "App/Ads/ZUVAdInfo.h"
#include "App/Ads/ZUVResult+Ads.h"
#include "Common/Base/ZUVLoadFailedView.h"
#include "Common/Base/ZUVNavigationBar.h"
#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "Common/Layout/UITableViewScaleView.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "Common/Refresh/ZUVRefreshDownHeader.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DispatchQueue.h"
#include "UI/Feed/ZUVFollowViedoCell.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/Rows/ZUVVideoListRows.h"
#include "UI/Home/Rows/ZUVVideoRowsAds.h"
#include "UI/Home/Rows/ZUVVideoRowsSync.h"
#include "UI/Home/ZUVThemeCarouselCell.h"
#include "UI/Player/ZUVPlayerConfig.h"
#include "UIImage.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UITableView+TemplateLayoutCell.h"

namespace {

// Seconds between a finished load and the stop of the pull-down spinner.
constexpr double kThemeEndRefreshDelay = 0.2;
// Height before changeImageHeight adapts it, so the header's real height has to be read from its
// frame, as applyBarFade and configTableFootView do.
constexpr double kThemeHeaderBaseHeight = 214;

}  // namespace

// Fills in the topic and the route before the push, because viewDidLoad reads both for the row
// style and the page-open event. Without a navigation controller the page is still built and
// returned, just not shown.
std::shared_ptr<ZUVThemeCarouselController> ZUVThemeCarouselController::pushTopic(
    const std::shared_ptr<UINavigationController>& navigation, int64_t tid, const std::string& name,
    const std::string& route) {
    auto topic = ZUVHomeTopicModel::create();
    topic->tid = tid;
    topic->name = name;
    auto page = create();
    page->setInfoTopic(topic);
    page->route = route;
    if (navigation) navigation->pushViewController(page, true);
    return page;
}

// Passes the raw pointer: during destruction no shared_ptr owns the object any more, so
// shared_from_this() can't be used here.
ZUVThemeCarouselController::~ZUVThemeCarouselController() {
    ZUVVideoRowsSync::removeRowObservers(this);
}

// Needs an object already owned by a shared_ptr, as create() gives, so it can't be called from a
// constructor or the destructor.
std::shared_ptr<ZUVThemeCarouselController> ZUVThemeCarouselController::sharedSelf() {
    return std::static_pointer_cast<ZUVThemeCarouselController>(shared_from_this());
}

// Resolves actions that are registered by name. This class's table is searched first, then the
// base class. The strings are the contract: "refreshFooter" has to match the name installTopic
// gives the refresh footer, and the names ending in a colon belong to handlers that take the
// notification. The table is static, so one copy serves all pages.
bool ZUVThemeCarouselController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVThemeCarouselController> actions{
        {"refreshFooter", &ZUVThemeCarouselController::refreshFooter},
        {"changeFavorStatusNumber:", &ZUVThemeCarouselController::changeFavorStatusNumber},
        {"changeDiscussNumber:", &ZUVThemeCarouselController::changeDiscussNumber},
        {"changeFollowStatusNotification:", &ZUVThemeCarouselController::changeFollowStatusNotification},
        {"notification_ShareVideoSuccess:", &ZUVThemeCarouselController::notification_ShareVideoSuccess}};
    return actions.find(this, name, handler) || UIPlayerViewController::lookupAction(name, handler);
}

namespace {
// Builds the position string from the page code and topic id. The video rows and the page-open
// event both use it, so the two report the same position.
std::string themePlayPageCode(int64_t tid) {
    return FormatStatPosition(ZUVThemeCarouselController::kPageCode, tid);
}
}  // namespace

// Order matters here. rows_ has to exist before the table gets its data source, since the section
// and row callbacks go to it, and the refresh header needs the finished table. Starting the header
// refresh at the end is what sets off the first load, by way of refreshHeader().
void ZUVThemeCarouselController::viewDidLoad() {
    UIPlayerViewController::viewDidLoad();
    arrayViedos_.clear();
    std::weak_ptr<ZUVThemeCarouselController> weak = sharedSelf();
    const int64_t tid = infoTopic_ ? infoTopic_->tid : 0;
    // The rows get a function returning a pointer to arrayViedos_ instead of a copy, so they see
    // the new list after each install. The weak pointer keeps rows_, which this page owns, from
    // owning the page in return; once the page is gone the function yields null.
    rows_ = ZUVVideoListRows::create(
        sharedSelf(),
        [weak]() -> Value::List* {
            auto self = weak.lock();
            return self ? &self->arrayViedos_ : nullptr;
        },
        ZUVVideoListRowsStyle{1, themePlayPageCode(tid), true, false});
    configTable();
    configNavBar();

    // Captures the page weakly because the page holds refreshView_, which keeps this callback.
    refreshView_ = ZUVRefreshDownHeader::configRefreshHeader(tableView_, [weak] {
        if (auto self = weak.lock()) self->refreshHeader();
    });
    view()->addSubview(refreshView_);
    refreshView_->beginHeaderRefresh();

    ZUVVideoRowsSync::addRowObservers(shared_from_this());

    const std::string position = themePlayPageCode(tid);
    ZUVStatisticData::defaltStat()->trackEvent("e3002", std::nullopt, position, JoinStatRoute(route, position),
                                               nullptr);
}

// Builds the table, pins it to the view's four edges and gives it the stretchy header. The cell
// classes are registered here, before any load can bring rows, because dequeuing by index path
// needs a registered identifier.
void ZUVThemeCarouselController::configTable() {
    const double width = UIScreen::mainScreen()->bounds().size.width;
    // Made at the view's size before its constraints are solved: the
    // pull-down spinner centres itself on the table's width when made.
    tableView_ = UITableView::create(view()->bounds(), UITableViewStylePlain);
    tableView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xF5F5F5));
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    // A rough guess of one screen width per row; the real heights come from
    // heightForRowAtIndexPath.
    tableView_->setEstimatedRowHeight(width);
    auto self = sharedSelf();
    // Weak on purpose: the page owns the table, so a strong link back would keep both alive.
    tableView_->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
    view()->addSubview(tableView_);
    auto root = view();
    tableView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(root);
        make.left.equalTo(root);
        make.right.equalTo(root);
        make.bottom.equalTo(root);
    });
    configAutoPlayTableView(tableView_);
    tableView_->registerClassForCellReuseIdentifier<ZUVThemeCarouselCell>(ZUVThemeCarouselCell::kIdentifier);
    ZUVVideoListRows::registerCells(*tableView_);
    headerScaleView_ = UITableViewScaleView::create(
        CGSizeMake(width, ZUVCommonDefine::changeImageHeight(kThemeHeaderBaseHeight)),
        UIImage::imageNamed("placeholder_viedo"), 0);
    tableView_->setTableHeaderView(headerScaleView_);
}

// Sets the bar to the look applyBarFade gives at offset 0: background and title invisible, shade
// fully visible. A change to one of the two needs the same change in the other, or the bar jumps
// at the first scroll.
void ZUVThemeCarouselController::configNavBar() {
    auto navigationBar = bar();
    navigationBar->setBackgroundColor(UIColor::clearColor());
    navigationBar->setTitle("");
    addZUVNavigationBar();
    addZUVNavigationBar_Back();
    navigationBar->labelTitle()->setAlpha(0);
    const double width = UIScreen::mainScreen()->bounds().size.width;
    imageViewMask_ = UIImageView::createWithImage(UIImage::imageNamed("theme_maskbgview"));
    imageViewMask_->setFrame(CGRectMake(0, 0, width, kBarHeight));
    navigationBar->addSubview(imageViewMask_);
    // The shade goes behind the bar's other subviews, so that the title and the back button stay
    // on top of it.
    navigationBar->sendSubviewToBack(imageViewMask_);
}

void ZUVThemeCarouselController::viewWillAppear(bool animated) {
    UIPlayerViewController::viewWillAppear(animated);
    // Applies the changes that the favour, comment and follow handlers made to the list while
    // leaving the visible cells as they were. The flag is cleared first, so one batch of changes
    // costs one reload.
    if (needReloadData_ && tableView_) {
        needReloadData_ = false;
        tableView_->reloadData();
    }
}

// --- Loading the topic

void ZUVThemeCarouselController::refreshHeader() {
    // hasLoadInfo_ turns true in installTopic, so after a failed first load the next pull asks for
    // the topic again and not for a page of videos.
    if (!hasLoadInfo_)
        requestTopicInfoIsAgain(false);
    else
        getViedoListDatasFromIsFirstPage(true);
}

void ZUVThemeCarouselController::refreshFooter() { getViedoListDatasFromIsFirstPage(false); }

// Asks for the topic, with isAgain telling the second attempt from the first. If the first attempt
// brings no topic, it calls itself with true and leaves the spinner running. The second reply ends
// the refresh whatever it holds, so one pull sends at most two requests.
void ZUVThemeCarouselController::requestTopicInfoIsAgain(bool isAgain) {
    Json parameters = {{"tid", infoTopic_ ? infoTopic_->tid : 0}};
    AddLoginToken(parameters);
    std::weak_ptr<ZUVThemeCarouselController> weak = sharedSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kTopicKey, parameters,
        [weak, isAgain](bool exchanged, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self) return;
            // A successful reply whose data isn't a topic counts as a miss too, and gets the retry
            // just like a broken exchange.
            const bool gotTopic = exchanged && result && result->success && result->data.objectAs<ZUVHomeTopicModel>();
            if (!isAgain && !gotTopic) {
                self->requestTopicInfoIsAgain(true);
                return;
            }
            self->endRefreshHeader();
            // Reached without a result only on the second attempt. A reply that did arrive goes on
            // to getTopicInfo, which checks for the topic itself.
            if (!exchanged || !result) {
                self->configTableFootView();
                return;
            }
            self->getTopicInfo(result);
        });
}

// Unpacks the topic and sends its videos through ad mixing before anything is shown. Without a
// topic the current rows stay, and configTableFootView decides whether the failure view is needed.
void ZUVThemeCarouselController::getTopicInfo(const std::shared_ptr<ZUVResult>& result) {
    auto topic = result->data.objectAs<ZUVHomeTopicModel>();
    if (!topic) {
        if (ZUVPlayerConfig::isAutoPlay()) compareContentOffset(CGPointZero);
        configTableFootView();
        return;
    }
    Value::List videos;
    // The topic's typed videos are turned into general objects, because ads have to fit in the
    // same list.
    for (const auto& video : topic->vinfoList) videos.emplace_back(std::static_pointer_cast<NSObject>(video));
    std::weak_ptr<ZUVThemeCarouselController> weak = sharedSelf();
    // The callback holds the topic strongly, so it survives the mixing, but the page weakly, so
    // leaving the page in the meantime simply drops the result.
    ZUVVideoRowsAds::mixAdsOffMain(result, std::move(videos), ZUVAdAreaTopic, [weak, topic](Value::List entries, bool) {
        if (auto self = weak.lock()) self->installTopic(topic, std::move(entries));
    });
}

// Puts the loaded topic on screen. The topic, hasLoadInfo_ and the list have to be set before
// reloadData, since the table callbacks read all three. From here on requests use the tid of the
// loaded topic, and the bar shows its name in place of the one given by the caller.
void ZUVThemeCarouselController::installTopic(const std::shared_ptr<ZUVHomeTopicModel>& topic, Value::List entries) {
    firstPageShown();
    infoTopic_ = topic;
    hasLoadInfo_ = true;
    arrayViedos_ = std::move(entries);
    setTitle(topic->name);
    bar()->setTitle(topic->name);
    pauseRemove();
    tableView_->reloadData();
    UIImageView_RetryLoad::loadImageWithURL_Retry(headerScaleView_->imageView(),
                                                  NSURL_Encode::URLWithEncodeString(topic->bigImgUrl),
                                                  UIImage::imageNamed("placeholder_viedo"));
    // A topic without videos gets no refresh footer. footerAttached_ records that, and the other
    // methods check it before they stop or reset the footer.
    if (!arrayViedos_.empty()) {
        UIScrollView_ZUVRefresh::configRefreshFootTarget(*tableView_, shared_from_this(), "refreshFooter");
        footerAttached_ = true;
    }
    if (ZUVPlayerConfig::isAutoPlay()) compareContentOffset(CGPointZero);
    configTableFootView();
}

// --- Pages of videos

void ZUVThemeCarouselController::getViedoListDatasFromIsFirstPage(bool firstPage) {
    // A reload from the top also clears the footer's "no more data" state, as the renewed list may
    // have further pages again.
    if (firstPage && footerAttached_) UIScrollView_ZUVRefresh::stopRefreshFooterResetNoData(*tableView_);
    // Counts videos and not list entries, because the server doesn't know about the mixed-in ads.
    // With 20 videos and 2 ads in the list, the next page starts from 20; using the list size of
    // 22 would skip two videos.
    const int64_t from = firstPage ? 0 : ZUVVideoRowsSync::videoCount(arrayViedos_);
    Json parameters = {{"tid", infoTopic_ ? infoTopic_->tid : 0}, {"from", from}, {"cnt", kPageCount}};
    AddLoginToken(parameters);
    std::weak_ptr<ZUVThemeCarouselController> weak = sharedSelf();
    // The ticket is taken before the request goes out and travels with it, so the reply can be
    // matched against whatever was sent or shown since.
    const ZUVPageRequests::Ticket ticket = pageRequests_.sent(firstPage);
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kVideosKey, parameters,
        [weak, firstPage, ticket](bool exchanged, const std::shared_ptr<ZUVResult>& result,
                                  const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self) return;
            // An outdated reply leaves here before it touches the list, the footer or the spinner.
            if (!self->pageRequests_.isCurrent(ticket)) return;
            // A refusal is a failed exchange, not an empty page: the list stays.
            if (!exchanged || !result || !result->success) {
                self->endLoading(firstPage);
                self->configTableFootView();
                return;
            }
            self->getPageTopicList(result, firstPage, ticket);
        });
}

// Ends the indicators without changing the rows. The footer is stopped for both kinds of page, the
// pull-down header just for a first page.
void ZUVThemeCarouselController::endLoading(bool firstPage) {
    if (footerAttached_) UIScrollView_ZUVRefresh::stopRefreshFooter(*tableView_);
    if (firstPage) endRefreshHeader();
}

// Shared by installTopic and installPage. On the very first install the footer isn't attached yet,
// so only the request bookkeeping is updated.
void ZUVThemeCarouselController::firstPageShown() {
    pageRequests_.firstPageShown();
    if (footerAttached_) UIScrollView_ZUVRefresh::stopRefreshFooter(*tableView_);
}

// Null data is accepted as a page without videos, while data of another shape, such as a single
// object, is handled as a failed load that keeps the list. The ticket goes along because the
// mixing takes time during which the page may become outdated.
void ZUVThemeCarouselController::getPageTopicList(const std::shared_ptr<ZUVResult>& result, bool firstPage,
                                                  ZUVPageRequests::Ticket ticket) {
    if (!result->data.isNull() && !result->data.isList()) {
        endLoading(firstPage);
        return;
    }
    ZUVVideoRowsAds::mixAdsIntoPage(result, ZUVAdAreaTopic, std::weak_ptr(sharedSelf()),
                                    &ZUVThemeCarouselController::installPage, firstPage, ticket);
}

// Receives a page once its ads are mixed in. A first page replaces the list, a later one is
// appended, and both end in a full reload.
void ZUVThemeCarouselController::installPage(Value::List entries, bool firstPage, bool replyHadVideos,
                                             ZUVPageRequests::Ticket ticket) {
    // Checked a second time, since a newer request may have overtaken this page during the mixing;
    // appending it then would put rows in the wrong place.
    if (!pageRequests_.isCurrent(ticket)) return;
    if (firstPage) {
        firstPageShown();
        arrayViedos_ = std::move(entries);
        pauseRemove();
        endRefreshHeader();
    } else {
        arrayViedos_.insert(arrayViedos_.end(), std::make_move_iterator(entries.begin()),
                            std::make_move_iterator(entries.end()));
        if (footerAttached_) {
            // The reply's own videos decide whether the end is reached, not the entries, which can
            // include ads. A short page doesn't count as the end: after 20 and then 3 videos the
            // next request starts from 23, and its empty reply switches the footer to "no more
            // data".
            if (replyHadVideos)
                UIScrollView_ZUVRefresh::stopRefreshFooter(*tableView_);
            else
                UIScrollView_ZUVRefresh::stopRefreshFooterNoData(*tableView_);
        }
    }
    tableView_->reloadData();
    configTableFootView();
}

void ZUVThemeCarouselController::endRefreshHeader() {
    std::weak_ptr<ZUVThemeCarouselController> weak = sharedSelf();
    // The page may be closed during the delay, so the block holds it weakly and checks again
    // before stopping the spinner.
    DispatchQueue::main()->after(kThemeEndRefreshDelay, [weak] {
        auto self = weak.lock();
        if (self && self->refreshView_) self->refreshView_->stopAnimation();
    });
}

// Shows the failure view as the table's footer as long as no topic has been installed. Once one
// has, the footer is cleared, so a failed reload or page later on leaves the rows without any
// message. The view is made on the first failure and reused, with a height that fills the screen
// below the header picture.
void ZUVThemeCarouselController::configTableFootView() {
    if (hasLoadInfo_) {
        tableView_->setTableFooterView(nullptr);
        return;
    }
    if (!loadFailedView_) {
        const CGRect screen = UIScreen::mainScreen()->bounds();
        loadFailedView_ = ZUVLoadFailedView::create(
            CGRectMake(0, 0, screen.size.width, screen.size.height - headerScaleView_->frame().size.height));
        std::weak_ptr<ZUVThemeCarouselController> weak = sharedSelf();
        // The page owns this view and the view owns the block, hence the weak capture. The retry
        // takes the view away and starts the pull-down refresh, which leads back to the topic
        // request.
        loadFailedView_->blockAgainEvent = [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->tableView_->setTableFooterView(nullptr);
            self->refreshView_->beginHeaderRefresh();
        };
    }
    tableView_->setTableFooterView(loadFailedView_);
}

// --- Scrolling

void ZUVThemeCarouselController::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    UIPlayerViewController::scrollViewDidScroll(scrollView);
    // Other scroll views reach the base class but must not move this page's header or bar.
    if (scrollView != tableView_) return;
    headerScaleView_->headerViewForScrollViewOffset(scrollView->contentOffset());
    applyBarFade(scrollView->contentOffset().y);
}

// Turns the scroll offset into a fade from 0 to 1 that completes when the picture's lower edge
// meets the bar. With a header 214 high and the bar at 64 the distance is 150: offset 75 gives
// 0.5, offset 200 is clamped to 1, and a pull to -30 is clamped to 0. A header no taller than the
// bar gives 0, which avoids dividing by zero or by a negative distance.
void ZUVThemeCarouselController::applyBarFade(double offsetY) {
    const double height = headerScaleView_->frame().size.height;
    double factor = height > kBarHeight ? offsetY / (height - kBarHeight) : 0;
    factor = std::clamp(factor, 0.0, 1.0);
    auto navigationBar = bar();
    navigationBar->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0x272729)->colorWithAlphaComponent(factor));
    imageViewMask_->setAlpha(1 - factor);
    navigationBar->labelTitle()->setAlpha(factor);
}

// The page is the table's delegate, so it has to pass the end of a drag on to the refresh header.
void ZUVThemeCarouselController::scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView,
                                                          bool decelerate) {
    UIPlayerViewController::scrollViewDidEndDragging(scrollView, decelerate);
    if (refreshView_) refreshView_->scrollViewDidEndDragging(scrollView, decelerate);
}

// --- Table

int64_t ZUVThemeCarouselController::numberOfSectionsInTableView(const std::shared_ptr<UITableView>&) {
    // No sections before the topic is installed, which keeps the description row from being built
    // with the partial topic given by the caller.
    return hasLoadInfo_ ? 2 : 0;
}

// Section 0 is the single description row; section 1 holds the videos and ads.
int64_t ZUVThemeCarouselController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t section) {
    return section == 0 ? 1 : rows_->numberOfRows();
}

UITableViewCellPtr ZUVThemeCarouselController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                     NSIndexPath indexPath) {
    if (indexPath.section == 0) {
        auto cell = std::dynamic_pointer_cast<ZUVThemeCarouselCell>(
            tableView->dequeueReusableCellWithIdentifierForIndexPath(ZUVThemeCarouselCell::kIdentifier, indexPath));
        if (cell) cell->setItem(infoTopic_);
        return cell;
    }
    return rows_->cellForRowAtIndexPath(tableView, indexPath);
}

double ZUVThemeCarouselController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           NSIndexPath indexPath) {
    if (indexPath.section == 0) {
        auto topic = infoTopic_;
        // Measures the description row by filling a template cell with the same setItem call that
        // cellForRowAtIndexPath uses. Content set in one place and not the other would make the
        // height wrong. The result is cached under the index path.
        return UITableView_TemplateLayoutCell::heightForCellWithIdentifierCacheByIndexPath(
            tableView, ZUVThemeCarouselCell::kIdentifier, indexPath, [topic](const UITableViewCellPtr& cell) {
                if (auto header = std::dynamic_pointer_cast<ZUVThemeCarouselCell>(cell)) header->setItem(topic);
            });
    }
    return rows_->heightForRowAtIndexPath(tableView, indexPath);
}

void ZUVThemeCarouselController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                         NSIndexPath indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    // A tap on the description row is just deselected.
    if (indexPath.section == 1) rows_->didSelectRowAtIndexPath(indexPath);
}

void ZUVThemeCarouselController::gotoPlayViedoIndexPath(NSIndexPath indexPath, bool autoPlay) {
    // rows_ is null until viewDidLoad has run.
    if (rows_) rows_->gotoPlayViedoIndexPath(indexPath, autoPlay);
}

// --- Notifications: favour, comment and follow show at the next appearance;
// a share redraws the first matching row at once.

void ZUVThemeCarouselController::changeFavorStatusNumber(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    std::weak_ptr<ZUVThemeCarouselController> weak = sharedSelf();
    // The list is changed on the main queue, where the table reads it. An object that isn't a
    // notification is ignored. The visible cells are left alone; needReloadData_ is raised if the
    // helper reports a change, and viewWillAppear does the reload.
    if (note) ZUVVideoRowsSync::onMainQueue([weak, note] {
        auto self = weak.lock();
        if (self && ZUVVideoRowsSync::changeFavorStatusNumber(self->arrayViedos_, *note)) self->needReloadData_ = true;
    });
}

void ZUVThemeCarouselController::changeDiscussNumber(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    std::weak_ptr<ZUVThemeCarouselController> weak = sharedSelf();
    // Takes the same path as the favour handler, with the comment count as the value that changes.
    if (note) ZUVVideoRowsSync::onMainQueue([weak, note] {
        auto self = weak.lock();
        if (self && ZUVVideoRowsSync::changeDiscussNumber(self->arrayViedos_, *note)) self->needReloadData_ = true;
    });
}

void ZUVThemeCarouselController::changeFollowStatusNotification(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    std::weak_ptr<ZUVThemeCarouselController> weak = sharedSelf();
    // As above for the follow state; without a matching change the flag keeps its value, so an
    // earlier pending reload isn't lost.
    if (note) ZUVVideoRowsSync::onMainQueue([weak, note] {
        auto self = weak.lock();
        if (self && ZUVVideoRowsSync::changeFollowStatusNotification(self->arrayViedos_, *note))
            self->needReloadData_ = true;
    });
}

void ZUVThemeCarouselController::notification_ShareVideoSuccess(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    std::weak_ptr<ZUVThemeCarouselController> weak = sharedSelf();
    if (note) ZUVVideoRowsSync::onMainQueue([weak, note] {
        auto self = weak.lock();
        if (!self) return;
        // The index counts entries of arrayViedos_, which are the rows of section 1. Nothing is
        // redrawn when no entry matches.
        auto index = ZUVVideoRowsSync::shareVideoSuccess(self->arrayViedos_, *note, false);
        if (!index || !self->tableView_) return;
        // The table returns no cell for a row that is off screen, and the cast gives null for
        // other kinds of cell. In both cases the changed entry is simply read when the row is next
        // built.
        auto row = std::dynamic_pointer_cast<ZUVFollowViedoCell>(
            self->tableView_->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(*index, 1)));
        // Setting the same item again makes the cell refresh its content without reloading the
        // table.
        if (row) row->setItem(row->item());
    });
}
