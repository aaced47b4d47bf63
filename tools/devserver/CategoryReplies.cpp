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

// An ad of the category's own channel: its most played video's cover,
// its emblem as the advertiser's logo.
Json categoryAd(const ReplyContext& context, const CatalogueCategory& category, int64_t adid, int64_t anchor,
                const std::string& title) {
    std::vector<const CatalogueVideo*> videos = context.catalogue.videosInCategory(category.vtid);
    const CatalogueVideo* mostPlayed = *std::max_element(
        videos.begin(), videos.end(), [](auto a, auto b) { return a->playCount < b->playCount; });
    return {{"adid", adid},
            {"title", title + "：" + mostPlayed->title},
            {"nick", category.name + "频道"},
            {"type", 1},
            {"showUrl", context.links.cover(mostPlayed->vid)},
            {"logoUrl", context.json().categoryPicture(category)},
            {"goUrl", HomeReplies::startPage(context)},
            {"area", CategoryReplies::kCategoryGridArea},
            {"y", anchor}};
}

}  // namespace

namespace CategoryReplies {

std::size_t anchoredAdAfter(int64_t vtid, std::size_t batchSize, bool topAd) {
    // Below the top ad's screen: after the last video, so the whole batch
    // stands between the two. Alone: somewhere in the batch's second half,
    // a screen's worth of cards down.
    if (topAd) return batchSize >= kCardsBetweenAds ? batchSize - 1 : batchSize;
    if (batchSize <= kCardsBetweenAds) return batchSize;
    const std::size_t choices = batchSize - kCardsBetweenAds;
    return kCardsBetweenAds + static_cast<std::size_t>(vtid) % choices;
}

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
    const CatalogueCategory* category = context.catalogue.category(vtid);
    const bool topAd = ReplyParameters::integer(context.parameters, "firstTime") == 1;
    if (category && !videos.empty()) {
        if (topAd) ads.push_back(categoryAd(context, *category, kTopAdIdBase + vtid, 0, "今日" + category->name + "推荐"));
        const std::size_t after = anchoredAdAfter(vtid, videos.size(), topAd);
        if (after < videos.size())
            ads.push_back(categoryAd(context, *category, kAnchoredAdIdBase + vtid, videos[after]->vid,
                                     category->name + "频道热播"));
    }

    Json reply = DevServerReplies::success(context.json().videos(videos));
    reply["adInfo"] = std::move(ads);
    return reply;
}

void registerReplies(ReplyTable& table) { table.add("GetRandomVideoListOfType", randomVideosOfType); }

}  // namespace CategoryReplies
