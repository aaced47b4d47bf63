/*
 * Builds the ad list for one video out of its neighbour in the catalogue, with the ad's ids and
 * target derived from the requested video's id.
 */
#include "AdReplies.h"

#include <string>

#include "DevServerReplies.h"
#include "ReplyParameters.h"

namespace AdReplies {

namespace {

// The video after `vid` in the catalogue, the first after the last.
const CatalogueVideo* promotedAfter(const Catalogue& catalogue, int64_t vid) {
    const auto& videos = catalogue.videos();
    // The remainder wraps the last index to the first: with three videos, index 2 gives 3 % 3 = 0.
    // A lone video promotes itself.
    for (std::size_t i = 0; i < videos.size(); ++i)
        if (videos[i].vid == vid) return &videos[(i + 1) % videos.size()];
    return nullptr;
}

}  // namespace

Json videoAds(const ReplyContext& context) {
    const int64_t vid = ReplyParameters::integer(context.parameters, "vid");
    Json ads = Json::array();
    // An unknown video still gets a success reply, with an empty list.
    if (const CatalogueVideo* promoted = promotedAfter(context.catalogue, vid)) {
        // Video 7 is odd, so its ad 9100007 opens store item 1000000007.
        const bool web = vid % 2 == 0;
        ads.push_back({{"adid", kVideoAdIdBase + vid},
                       {"title", "推广：" + promoted->title},
                       {"type", 1},
                       {"showUrl", context.links.cover(promoted->vid)},
                       {"goUrl", web ? context.links.base() + "/index.html"
                                     : kStoreLinkPrefix + std::to_string(kStoreItemBase + vid)},
                       {"area", kVideoDetailArea},
                       {"y", vid}});
    }
    return DevServerReplies::success({{"adlist", {{"v", std::move(ads)}}}});
}

void registerReplies(ReplyTable& table) { table.add("GetAdInfoForVideo", videoAds); }

}  // namespace AdReplies
