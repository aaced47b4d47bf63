// The recommend page's taps, each with its analytics event, and the
// change-a-batch request of a category section.
#include <algorithm>

#include "App/Ads/ZUVAdInfo.h"
#include "App/Ads/ZUVAdThemeView.h"
#include "App/Ads/ZUVLiveRoomLookup.h"
#include "App/Router/ZUVJumpTool.h"
#include "App/Web/ZUVWebViewController.h"
#include "Common/Helpers/NSObject+prama.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DispatchQueue.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Home/Model/ZUVHomeSort.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/Model/ZUVRecommendControllerModel.h"
#include "UI/Home/Model/ZUVRollModel.h"
#include "UI/Home/TodayFeatures/ZUVTodayFeaturesViewController.h"
#include "UI/Home/ZUVRecommendController.h"
#include "UI/Home/ZUVThemeCarouselController.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UINavigationController.h"
#include "UsageAnalytics.h"

namespace {

// Routes are codes joined by colons, from the page down to the thing tapped. The page code and the
// row base open each route built by these handlers, so changing either one changes all the
// positions they report.
constexpr const char* kRecommendPageCode = "A01";
constexpr int64_t kRecommendRowBase = 501;

// "e3001" for an opened page: the route as position and route.
void trackRecommendOpened(const std::string& route, const Json& dimensions) {
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, route, route, dimensions);
}

// The prefix of the routes of a category section: "A01:501:<section>:A07#<vtid>".
std::string sectionRoute(int64_t sortIndex, int64_t vtid) {
    // sortIndex counts from the first category, not from the first section, so callers subtract
    // kFirstSortSection. For the third category with vtid 7, the offset passed is 2 and the route
    // ends in A07#7.
    return std::string(kRecommendPageCode) + ":" + std::to_string(kRecommendRowBase) + ":" +
           FormatStatCode(kRecommendRowBase, sortIndex) + ":" + FormatStatPosition("A07", vtid);
}

// A change button's attached index path: [section, item].
std::optional<NSIndexPath> attachedIndexPath(const NSObjectPtr& sender) {
    if (!sender) return std::nullopt;
    // The category header stores this value on the button as a two-number array. A missing value
    // or another shape gives no path, so the tap is dropped before get could throw on a wrong
    // type.
    const Value attached = NSObject_prama::parameter(*sender);
    if (!attached.isJson()) return std::nullopt;
    const Json& path = attached.json();
    if (!path.is_array() || path.size() != 2 || !path[0].is_number_integer() || !path[1].is_number_integer())
        return std::nullopt;
    // The stored order is section first, while indexPathForItem takes the item first: [4, 0]
    // becomes item 0 of section 4.
    return NSIndexPath::indexPathForItem(path[1].get<int64_t>(), path[0].get<int64_t>());
}

}  // namespace

// --- Category cells

void ZUVRecommendController::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>&,
                                                      NSIndexPath indexPath) {
    const int64_t section = indexPath.section;
    const auto index = static_cast<std::size_t>(indexPath.item());
    if (section == moreSection()) {
        if (index >= model_->arraySortMore.size()) return;
        if (auto owner = delegate.lock()) owner->recommendControllerClickMoreVideoType(model_->arraySortMore[index]);
        return;
    }
    auto sort = sortAt(section);
    // sortAt returns null for the carousel, topics and load-failed sections, so taps there end
    // here. The index is checked against the current list because a new batch may hold fewer
    // videos than the one on screen.
    if (!sort || index >= sort->vinfoList.size()) return;
    // This is the same test as in videoCard, so a tap opens an ad exactly where an ad card is
    // drawn. adInfos runs parallel to vinfoList but may be shorter or hold null, and then the
    // video in that slot opens.
    if (sort->isTodayFeatured && index < sort->adInfos.size() && sort->adInfos[index]) {
        ZUVAdThemeView::gotoAdInfoShared(sort->adInfos[index], self(), true);
        return;
    }
    const std::string route = sectionRoute(section - kFirstSortSection, sort->vtid) + ":" +
                              FormatStatCode(kRecommendRowBase, indexPath.item() - 1);
    selectedIndexPath_ = indexPath;
    selectedVtid_ = sort->vtid;
    openPlayScreen(sort->vinfoList[index], route);
    trackRecommendOpened(route, {{"s0002", "A10"}});
}

// Video, route and callback are all set before the push, so the player screen has them by the time
// it appears. Without a navigation controller or a video nothing is created.
void ZUVRecommendController::openPlayScreen(const std::shared_ptr<ZUVViedoInfo>& video, const std::string& route) {
    auto navigation = navigationController();
    if (!navigation || !video) return;
    auto play = ZUVPlayController::create();
    play->setInfoViedo(video);
    play->route = route;
    play->setSource(self());
    std::weak_ptr<ZUVRecommendController> weak = self();
    // The callback holds the page weakly, so the player screen does not keep it alive. The id it
    // receives is ignored; reloadSectionAfterRemoval works without it.
    play->DeleteVideoCompletion = [weak](int64_t) {
        if (auto page = weak.lock()) page->reloadSectionAfterRemoval();
    };
    navigation->pushViewController(play, true);
}

void ZUVRecommendController::clickPerson(const std::shared_ptr<ZUVViedoInfo>& video) {
    if (!video) return;
    // The profile is built from the three author fields the video already carries, so no request
    // is needed before the jump.
    auto person = ZUVPersonInfo::otherInfoUid(video->uid, video->userHead, video->userNick);
    ZUVJumpTool::shareInstance()->jumpToUserCenter(ZUVJumpTool::getCurrentNaviVc(), person, Value());
}

// --- Category headers

void ZUVRecommendController::viedoMoreClick(const NSObjectPtr& sender) {
    auto button = std::dynamic_pointer_cast<UIView>(sender);
    if (!button) return;
    // The header sets the tag to kMoreButtonTagBase plus the section, and the subtraction gives
    // the section back. sortAt then rejects a result that is not a category, such as one from a
    // header drawn before the list became shorter.
    const int64_t section = button->tag() - kMoreButtonTagBase;
    auto sort = sortAt(section);
    if (!sort) return;
    // Ordinary categories are handed to the delegate. Today's picks have a screen of their own,
    // pushed from here, and only that path sends the opened event.
    if (!sort->isTodayFeatured) {
        if (auto owner = delegate.lock()) owner->recommendControllerClickMoreVideoType(sort);
        return;
    }
    const std::string route = sectionRoute(section - kFirstSortSection, sort->vtid) + ":102";
    auto today = ZUVTodayFeaturesViewController::create();
    // Set before the push so that the screen's first event carries it.
    today->route = route;
    if (auto navigation = navigationController()) navigation->pushViewController(today, true);
    trackRecommendOpened(route, {{"s0002", "A13"}});
}

void ZUVRecommendController::buttonChangeMoreClick(const NSObjectPtr& sender) {
    if (auto indexPath = attachedIndexPath(sender)) changeMoreInSection(*indexPath);
}

// Swaps the videos of one category for a new batch: mark the record busy, redraw, send the ids
// already held, and let applyBatch finish. The busy flag sits on the record, so several categories
// can refresh at the same time, but each runs one request at a time.
void ZUVRecommendController::changeMoreInSection(NSIndexPath indexPath) {
    const int64_t section = indexPath.section;
    auto sort = sortAt(section);
    if (!sort) return;
    // Tracked before the busy check, so taps made while a request is running are counted even
    // though they start nothing.
    ZUVStatisticData::defaltStat()->trackEvent("e3025", std::to_string(sort->vtid));
    if (sort->isRefreshingMore) return;
    sort->isRefreshingMore = true;
    // The flag has to be set before this reload, because the reload hands the record to the header
    // again through setItem.
    collectView_->reloadSections({section});

    std::string key;
    Json parameters;
    // Today's picks have their own request and send only vids; the other categories add vtid to
    // say which category is wanted.
    if (sort->isTodayFeatured) {
        key = "GetMoreVideosForTodayRecommend";
        parameters = {{"vids", ZUVRecommendControllerModel::vidsParameter(model_->arrayVidsTodayRecommend())}};
    } else {
        key = "GetHomeMoreVideosForType";
        parameters = {{"vids", ZUVRecommendControllerModel::vidsParameter(model_->arrayVidsWithTodayRecommend(*sort))},
                      {"vtid", sort->vtid}};
    }
    AddLoginToken(parameters);
    // Both references are weak, because the answer may arrive after the page has closed or a
    // reload has replaced the records, and a pending request should keep neither alive.
    std::weak_ptr<ZUVRecommendController> weak = self();
    std::weak_ptr<ZUVHomeSort> requested = sort;
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        key, parameters,
        [weak, requested](bool exchanged, const std::shared_ptr<ZUVResult>& result, const auto&) {
            // The model and the collection view are used on the main queue, so the answer is moved
            // there. The page is locked only after the delay, which skips a page closed in the
            // meantime.
            DispatchQueue::main()->after(kBatchApplyDelay, [weak, requested, exchanged, result] {
                if (auto page = weak.lock()) page->applyBatch(requested, exchanged, result);
            });
        });
}

// Compares pointers, not vtid, so a record dropped from the list has no section even if a new
// record has the same id. It is the inverse of sortAt: the record at position 2 gives
// kFirstSortSection + 2.
std::optional<int64_t> ZUVRecommendController::sectionOf(const std::shared_ptr<ZUVHomeSort>& sort) const {
    if (!model_ || !sort) return std::nullopt;
    const auto& sorts = model_->arraySortDatas;
    const auto found = std::find(sorts.begin(), sorts.end(), sort);
    if (found == sorts.end()) return std::nullopt;
    return kFirstSortSection + (found - sorts.begin());
}

void ZUVRecommendController::applyBatch(const std::weak_ptr<ZUVHomeSort>& requested, bool exchanged,
                                        const std::shared_ptr<ZUVResult>& result) {
    // A reload while the request ran may have dropped the record or put
    // another category in its place: only the record asked for changes, and
    // only its own flag is cleared.
    auto sort = requested.lock();
    if (!sort) return;
    // On a failure the old videos stay and only the busy flag is cleared, so the user can try
    // again. Entries that are not ZUVViedoInfo are left out of the new list.
    if (exchanged && result && result->success && result->data.isList()) {
        std::vector<std::shared_ptr<ZUVViedoInfo>> videos;
        for (const Value& entry : result->data.list())
            if (auto video = entry.objectAs<ZUVViedoInfo>()) videos.push_back(std::move(video));
        sort->vinfoList = std::move(videos);
    }
    sort->isRefreshingMore = false;
    std::weak_ptr<ZUVRecommendController> weak = self();
    // The section is looked up when this block runs, not when it is queued, since categories may
    // have moved by then. A record that has left the list redraws nothing.
    DispatchQueue::main()->async([weak, requested] {
        auto page = weak.lock();
        if (!page) return;
        if (auto section = page->sectionOf(requested.lock())) page->collectView_->reloadSections({*section});
    });
}

// --- Topics and the carousel

void ZUVRecommendController::gotoThemeRemomend(const std::shared_ptr<ZUVHomeTopicModel>& topic) {
    if (!topic) return;
    const auto& topics = model_->arrayThemeDatas;
    const auto found = std::find(topics.begin(), topics.end(), topic);
    // A topic that is not in the current list still opens; its route then carries offset 0, like
    // that of the first topic.
    const int64_t index = found == topics.end() ? 0 : found - topics.begin();
    const std::string route = std::string(kRecommendPageCode) + ":" + std::to_string(kRecommendRowBase) +
                              ":102:A08:" + FormatStatCode(kRecommendRowBase, index);
    auto page = ZUVThemeCarouselController::create();
    page->setInfoTopic(topic);
    page->route = route;
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
    trackRecommendOpened(route, {{"s0002", FormatStatPosition("A09", topic->tid)}});
}

void ZUVRecommendController::scrollPageDidSelectItemInfo(const std::shared_ptr<ZUVRollModel>& info,
                                                         const std::shared_ptr<ZUVRecommendHeaderCell>&) {
    if (!info) return;
    // A tap plays the video in place only if inline play is allowed, there is a URL and the shared
    // player is idle. Otherwise the item opens on its own screen, so tapping a video that is
    // already playing leads to the full player.
    if (ZUVDataManager::sharedDataManager()->homePageAutoPlay() && info->type == ZUVRollTypeVideo &&
        !NSNull_m::isNull(info->mp4Url) && !playerView()->isPlaying()) {
        auto pages = carouselPages();
        // The two true flags mark a start by the user: the same item may start again, and neither
        // the autoplay setting nor the one-round limit applies.
        scrollPageToInfoIgnoring(info, pages ? pages->currentPageItemViewCenter() : nullptr, true, true);
        return;
    }
    gotoThemeCarousel(info);
}

void ZUVRecommendController::gotoThemeCarousel(const std::shared_ptr<ZUVRollModel>& item) {
    if (!item) return;
    // No number is attached to the items of this page: the offset is 0.
    const std::string route = std::string(kRecommendPageCode) + ":" + std::to_string(kRecommendRowBase) + ":" +
                              FormatStatCode(105, 0);
    auto navigation = navigationController();
    switch (item->type) {
        case ZUVRollTypeTopic: {
            ZUVThemeCarouselController::pushTopic(navigation, item->tid, item->name, route);
            trackRecommendOpened(route, {{"s0002", FormatStatPosition("A09", item->tid)}});
            break;
        }
        case ZUVRollTypeVideo: {
            // A carousel item is not a video record, so a small one is made from its id and size;
            // the other fields keep their initial values.
            auto video = ZUVViedoInfo::create();
            video->vid = item->vid;
            video->width = item->width;
            video->height = item->height;
            auto play = ZUVPlayController::create();
            play->setInfoViedo(video);
            play->route = route;
            if (navigation) navigation->pushViewController(play, true);
            trackRecommendOpened(route, {{"s0002", "A10"}});
            break;
        }
        case ZUVRollTypeAdWebPage: {
            auto url = NSURL_Encode::URLWithEncodeString(item->adurl);
            // An address that the web screen does not open ends the tap here, with no push and no
            // event.
            if (!ZUVWebViewController::opensURL(url)) break;
            auto web = ZUVWebViewController::create();
            web->loadUrl(url);
            if (navigation) navigation->pushViewController(web, true);
            // adInfo may be null: the id is then reported as 0 and the area as empty text.
            const uint64_t adid = item->adInfo ? item->adInfo->adid : 0;
            trackRecommendOpened(route, {{"s0018", std::to_string(adid)}});
            UsageAnalytics::shared()->event("UMe3022", item->adInfo ? item->adInfo->advArea().value_or("") : "");
            break;
        }
        case ZUVRollTypeLiveRoom:
            // Live rooms need a login. The tap is not resumed from here after the login view, and
            // no event is sent for it.
            if (!ZUVLoginToken::getLoginState()) {
                ZUVLoginRegisterView::show();
                break;
            }
            lookUpLiveRoom(item->memberid, route);
            trackRecommendOpened(route, {{"s0002", "A40"}});
            break;
        default:
            break;
    }
}

void ZUVRecommendController::lookUpLiveRoom(const std::string& memberid, const std::string& route) {
    // The lookup gets a function instead of the navigation controller itself, so the controller is
    // fetched when it is asked for; a page that is gone by then gives null.
    std::weak_ptr<ZUVRecommendController> weak = self();
    ZUVLiveRoomLookup::lookUp(
        memberid,
        [weak]() -> std::shared_ptr<UINavigationController> {
            auto page = weak.lock();
            return page ? page->navigationController() : nullptr;
        },
        route);
}
