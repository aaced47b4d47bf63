/*
 * Turns the ids of a request into ad entries: splashAds picks the case for an id, splashAd lays
 * out the fields both kinds share, and the key telling what the ad opens is added afterwards.
 */
#include "SplashAdReplies.h"

#include <string>

#include "DevServerReplies.h"
#include "ReplyParameters.h"

namespace SplashAdReplies {

namespace {

Json splashAd(int64_t id, int64_t kind, int64_t weight, int32_t showTime, const std::string& picture) {
    // The weight goes out as text, 50 as "50", while id, type and show time stay numbers.
    return {{"kpAdId", id},          {"kpAdType", kind},         {"kpAdImgUrl", picture},
            {"kpAdShowTime", showTime}, {"weight", std::to_string(weight)}, {"modifyTime", kModifyTime}};
}

}  // namespace

Json splashAds(const ReplyContext& context) {
    Json ads = Json::array();
    for (int64_t id : ReplyParameters::ids(context.parameters, "kpIdList")) {
        if (id == kVideoAdId) {
            Json ad = splashAd(id, 3, 50, 5, context.links.cover(kAdVideo));
            ad["kpAdVid"] = kAdVideo;
            ads.push_back(std::move(ad));
        } else if (id == kTopicAdId) {
            const CatalogueTopic* topic = context.catalogue.topic(kAdTopic);
            // A missing or empty topic drops its ad; without this check front() would run on an
            // empty list.
            if (!topic || topic->vids.empty()) continue;
            Json ad = splashAd(id, 4, 30, 3, context.links.cover(topic->vids.front()));
            ad["kpAdTopicId"] = kAdTopic;
            ads.push_back(std::move(ad));
        }
    }
    return DevServerReplies::success({{"kpAdInfoList", std::move(ads)}});
}

void registerReplies(ReplyTable& table) { table.add("GetKpAdInfo", splashAds); }

}  // namespace SplashAdReplies
