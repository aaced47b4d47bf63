// The recommend page's load: "GetHomePage", its four follow-ups, the ad
// mixing on a global queue, and the showing; and the carousel address
// refresh.
#include "UI/Home/Model/ZUVRecommendControllerModel.h"

#include "App/Ads/ZUVAdInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DispatchQueue.h"
#include "UI/Home/Model/ZUVHomePageModel.h"
#include "UI/Home/Model/ZUVHomeSort.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/Model/ZUVRollModel.h"

namespace {

// Must equal the number of sendFollowUp calls in sendFollowUps. With a larger number a load would
// never be shown; with a smaller one the mixing would start before the last answers are in.
constexpr int kFollowUpCount = 4;

// The records of type T in a result's data list; empty when data is no list.
template <class T>
std::vector<std::shared_ptr<T>> recordsIn(const ZUVResult& result) {
    std::vector<std::shared_ptr<T>> records;
    if (!result.data.isList()) return records;
    // Entries that do not hold a T are skipped, so the lists made here contain no null records.
    for (const Value& entry : result.data.list())
        if (auto record = entry.objectAs<T>()) records.push_back(std::move(record));
    return records;
}

bool answered(bool exchanged, const std::shared_ptr<ZUVResult>& result) { return exchanged && result && result->success; }

}  // namespace

// Reply handlers hold the model weakly, so a pending request does not keep it alive.
// shared_from_this needs a model owned by a shared_ptr, as create returns it.
std::weak_ptr<ZUVRecommendControllerModel> ZUVRecommendControllerModel::weakSelf() {
    return std::static_pointer_cast<ZUVRecommendControllerModel>(shared_from_this());
}

void ZUVRecommendControllerModel::loadHomePage(LoadHandlers handlers) {
    // The handlers of this load capture the number and compare it with loadGeneration_ when they
    // run. If load 2 starts while load 1 still waits, the reply to load 1 finds 1 != 2 and returns
    // before it touches a list.
    const uint64_t generation = ++loadGeneration_;
    // Drops the answers counted for an overtaken load. If two were kept, this load would end after
    // only two of its own four.
    requestNumber_ = 0;
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "GetHomePage", Json::object(),
        [weak = weakSelf(), generation, handlers](bool exchanged, const std::shared_ptr<ZUVResult>& result,
                                                  const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self || generation != self->loadGeneration_) return;
            auto page = answered(exchanged, result) ? result->data.objectAs<ZUVHomePageModel>() : nullptr;
            // Has to come before the follow-ups, because sendFollowUps takes the ids of today's
            // picks from the loading sections filled here.
            if (page) self->getHomePageSuccessData(*page);
            if (handlers.homePageAnswered) handlers.homePageAnswered(exchanged, result, page);
            // The page may have started another load meanwhile.
            if (generation != self->loadGeneration_) return;
            // Without a page the follow-ups are skipped, and what earlier loads left in the
            // loading lists is shown.
            if (page)
                self->sendFollowUps(generation, handlers);
            else
                self->showLoaded(handlers, false);
        });
}

void ZUVRecommendControllerModel::sendFollowUps(uint64_t generation, const LoadHandlers& handlers) {
    // The sections leave out the videos today's picks already show.
    Json sortParameters = {{"vids", vidsParameter(arrayVidsTodayRecommendCache())}};
    AddLoginToken(sortParameters);
    // The four requests do not wait for one another. Their answers may come in any order, since
    // each one fills a different loading list.
    sendFollowUp("GetHomeVideoTypes", sortParameters, generation, handlers,
                 [](ZUVRecommendControllerModel& self, const ZUVResult& result) {
                     self.getHomeSortListSuccessData(result);
                 });
    sendFollowUp("GetAdInfoInTodayRecommend", Json::object(), generation, handlers,
                 [](ZUVRecommendControllerModel& self, const ZUVResult& result) {
                     self.arrayAdTodayCache = recordsIn<ZUVAdInfo>(result);
                 });
    sendFollowUp("GetRollListAfterTypes", Json::object(), generation, handlers,
                 [](ZUVRecommendControllerModel& self, const ZUVResult& result) {
                     self.arrayAdSortCache = recordsIn<ZUVRollModel>(result);
                 });
    sendFollowUp("GetMoreVideoTypeList", Json::object(), generation, handlers,
                 [](ZUVRecommendControllerModel& self, const ZUVResult& result) {
                     self.arraySortMoreCache = recordsIn<ZUVHomeSort>(result);
                 });
}

void ZUVRecommendControllerModel::sendFollowUp(
    const std::string& key, const Json& parameters, uint64_t generation, const LoadHandlers& handlers,
    std::function<void(ZUVRecommendControllerModel& self, const ZUVResult& result)> apply) {
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        key, parameters,
        [weak = weakSelf(), generation, handlers, apply = std::move(apply)](
            bool exchanged, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self || generation != self->loadGeneration_) return;
            // A failed request leaves its loading list as the last load left it.
            if (answered(exchanged, result)) apply(*self, *result);
            // Failed requests are counted as well; otherwise a single failure would keep the load
            // from being shown.
            self->followUpAnswered(generation, handlers);
        });
}

void ZUVRecommendControllerModel::followUpAnswered(uint64_t generation, const LoadHandlers& handlers) {
    // Answers 1 to 3 stop here, and the fourth goes on to the mixing.
    if (++requestNumber_ < kFollowUpCount) return;
    requestNumber_ = 0;
    // The mixing works on copies of the sections made here, on the main
    // thread: the shown generation may hold the same records, and a newer
    // load may write the loading lists meanwhile.
    auto sections = std::make_shared<SortList>(sectionCopies(arraySortDatasCache));
    // The ad lists are captured by value, so a newer load can replace the members while the mixing
    // still reads its own vectors.
    dispatchToGlobalThenMain(
        [sections, ads = arrayAdTodayCache, footers = arrayAdSortCache] { mixAds(*sections, ads, footers); },
        [weak = weakSelf(), generation, handlers, sections] {
            auto self = weak.lock();
            // Checked again because a newer load may have begun during the mixing. Storing these
            // sections then would overwrite what that load has already filled in.
            if (!self || generation != self->loadGeneration_) return;
            self->arraySortDatasCache = std::move(*sections);
            self->showLoaded(handlers, true);
        });
}

void ZUVRecommendControllerModel::showLoaded(const LoadHandlers& handlers, bool fullLoad) {
    // Ads and footers are left out of the sum, so 0 means there is no carousel, topic, section or
    // further category, even if ads were loaded.
    const std::size_t cachedCount = arrayRollDatasCache.size() + arrayThemeDatasCache.size() +
                                    arraySortDatasCache.size() + arraySortMoreCache.size();
    reloadDataPreview();
    if (handlers.shown) handlers.shown(cachedCount, fullLoad);
}

void ZUVRecommendControllerModel::loadCarouselVideoUrls(std::function<void()> done) {
    const std::vector<int64_t> vids = arrayVidsScrollPageVideoUrls();
    if (vids.empty()) {
        // Queued, not called directly, so for a caller on the main thread it does not run before
        // this function has returned.
        if (done) DispatchQueue::main()->async(std::move(done));
        return;
    }
    Json parameters = {{"vids", vidsParameter(vids)}};
    AddLoginToken(parameters);
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "GetRollVideoUrl", parameters,
        [weak = weakSelf(), done = std::move(done)](bool exchanged, const std::shared_ptr<ZUVResult>& result,
                                                    const std::shared_ptr<NSError>&) {
            // An exchange that did not complete is passed on as null, which leaves both the
            // addresses and their time stamp unchanged.
            if (auto self = weak.lock()) self->getSuccessForPageVideoUrls(exchanged ? result : nullptr);
            // Outside the check above, so the caller hears of the end even when the model is gone.
            if (done) done();
        });
}
