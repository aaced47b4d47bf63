#include "CategoryReplies.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "DevServerReplies.h"
#include "HomeReplies.h"
#include "ReplyParameters.h"

namespace {

// Replies are written one at a time under the server's lock, so one engine
// serves them all.
std::mt19937& batchRandom() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

Json categoryAd(const ReplyContext& context, int64_t adid, int64_t anchor, const std::string& title) {
    const std::string picture = HomeReplies::adPicture(context);
    return {{"adid", adid},
            {"title", title},
            {"nick", "本地推广"},
            {"type", 1},
            {"showUrl", picture},
            {"logoUrl", picture},
            {"goUrl", HomeReplies::startPage(context)},
            {"area", CategoryReplies::kCategoryGridArea},
            {"y", anchor}};
}

}  // namespace

namespace CategoryReplies {

Json randomVideosOfType(const ReplyContext& context) {
    const int64_t vtid = ReplyParameters::integer(context.parameters, "vtid");
    const std::size_t count = std::min(ReplyParameters::page(context.parameters).count, kBatchVideos);
    std::vector<const CatalogueVideo*> videos = context.catalogue.videosInCategory(vtid);
    // Videos published during this run lead, newest first (as the list
    // comes); the catalogue's own follow in a fresh order each time.
    auto own = std::stable_partition(videos.begin(), videos.end(),
                                     [](const CatalogueVideo* video) { return video->upload.has_value(); });
    std::shuffle(own, videos.end(), batchRandom());
    if (videos.size() > count) videos.resize(count);

    Json ads = Json::array();
    if (ReplyParameters::integer(context.parameters, "firstTime") == 1 && !videos.empty())
        ads.push_back(categoryAd(context, kTopAdId, 0, "今天第一次来？看看本地推荐"));
    if (videos.size() > kAnchoredAdAfter)
        ads.push_back(categoryAd(context, kAnchoredAdId, videos[kAnchoredAdAfter]->vid, "本地推广：更多好看的视频"));

    Json reply = DevServerReplies::success(context.json().videos(videos));
    reply["adInfo"] = std::move(ads);
    return reply;
}

void registerReplies(ReplyTable& table) { table.add("GetRandomVideoListOfType", randomVideosOfType); }

}  // namespace CategoryReplies
