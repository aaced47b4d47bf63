#include "ZUVTodayFeaturesViewModel.h"

#include <string>

#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "Log.h"
#include "UI/Home/TodayFeatures/ZUVTodayFeaturesCollectionViewCell.h"
#include "UI/Player/Model/ZUVVideoActionRequests.h"

namespace {

constexpr int64_t kTodayPicksCount = 30;
constexpr uint64_t kTodayOperationHeart = 0;

ZUVTodayFeaturesViewModel::VideoList todayPicksIn(const ZUVResult& result) {
    ZUVTodayFeaturesViewModel::VideoList videos;
    if (!result.data.isList()) return videos;
    for (const Value& entry : result.data.list())
        if (auto video = entry.objectAs<ZUVViedoInfo>()) videos.push_back(std::move(video));
    return videos;
}

}  // namespace

void ZUVTodayFeaturesViewModel::getVideoInfoList(std::function<void(bool exchanged)> completion) {
    Json parameters{{"from", 0}, {"cnt", kTodayPicksCount}};
    AddLoginToken(parameters);
    std::weak_ptr<ZUVTodayFeaturesViewModel> weakSelf =
        std::static_pointer_cast<ZUVTodayFeaturesViewModel>(shared_from_this());
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "GetTodayRecommend", parameters,
        [weakSelf, completion = std::move(completion)](bool exchanged, const std::shared_ptr<ZUVResult>& result,
                                                       const std::shared_ptr<NSError>& error) {
            auto self = weakSelf.lock();
            if (!self) return;
            if (!exchanged) {
                Log::error("error:{}", error ? error->localizedDescription() : std::string("unknown"));
            } else {
                self->videoInfoList = result ? todayPicksIn(*result) : VideoList{};
            }
            if (completion) completion(exchanged);
        });
}

void ZUVTodayFeaturesViewModel::handleUserAction(uint64_t operation,
                                                 const std::shared_ptr<ZUVTodayFeaturesCollectionViewCell>& cell,
                                                 UserActionCompletion completion) {
    if (operation != kTodayOperationHeart || !cell) return;
    const auto video = cell->videoModel();
    if (!video || video->favorIng) return;
    const bool toFavor = !video->favorFlag;
    const NSIndexPath indexPath = cell->indexPath;
    video->favorIng = true;
    Json parameters{{"vid", video->vid}};
    AddLoginToken(parameters);
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        toFavor ? "VideoFavor" : "VideoUnFavor", parameters,
        [video, toFavor, indexPath, completion = std::move(completion)](
            bool exchanged, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            video->favorIng = false;
            const bool succeeded = exchanged && result && result->success;
            if (succeeded) {
                ZUVVideoActionRequests::applyFavor(*video, toFavor);
                PostNotification(ZUVVideoActionRequests::kCountFavorNotification,
                                 {{"KeyInfo_Vid", Value(Json(video->vid))},
                                  {"KeyInfo_IsFavor", Value(Json(toFavor))},
                                  {"video", Value(std::static_pointer_cast<NSObject>(video))}});
            }
            if (completion) completion(indexPath, succeeded);
        });
}
