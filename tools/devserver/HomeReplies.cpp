/*
 * Builds the recommend page and the requests that follow it from the catalogue. The first answer
 * brings the carousel, topics, picks and categories; later ones fill the category sections, the
 * ads and the fresh batches. No handler here remembers what a client shows: the client sends those
 * ids as "vids", and the handlers leave them out or put them last. The sections and the list of
 * further categories split the catalogue at the same index, kSectionCategories, so the two must
 * change together.
 */
#include "HomeReplies.h"

#include <algorithm>
#include <set>
#include <string>

#include "DevServerReplies.h"
#include "LiveAnchorReplies.h"
#include "ReplyParameters.h"

namespace {

// Takes its own copy of the list, so cutting it short leaves the caller's untouched; a list
// shorter than `count` comes back whole.
std::vector<const CatalogueVideo*> firstOf(std::vector<const CatalogueVideo*> list, std::size_t count) {
    if (list.size() > count) list.resize(count);
    return list;
}

// A fresh batch from `pool`: the videos the client does not show yet first,
// then the shown ones, so that a small category still changes its order.
std::vector<const CatalogueVideo*> freshBatch(const std::vector<const CatalogueVideo*>& pool,
                                              const std::vector<int64_t>& shownIds, std::size_t count) {
    std::set<int64_t> shown(shownIds.begin(), shownIds.end());
    std::vector<const CatalogueVideo*> batch;
    for (const CatalogueVideo* video : pool)
        if (!shown.count(video->vid) && batch.size() < count) batch.push_back(video);
    // Shown videos only fill the room left over. With a pool of 1 to 5, 1 and 2 shown and a count
    // of 4, the batch is 3, 4, 5, 1.
    for (const CatalogueVideo* video : pool)
        if (shown.count(video->vid) && batch.size() < count) batch.push_back(video);
    return batch;
}

}  // namespace

namespace HomeReplies {

std::string startPage(const ReplyContext& context) { return context.links.base() + "/index.html"; }

std::string adPicture(const ReplyContext& context) {
    auto newest = context.catalogue.newestVideos();
    // An empty catalogue gives an empty address, since front() needs at least one video.
    return newest.empty() ? std::string() : context.links.cover(newest.front()->vid);
}

Json homePage(const ReplyContext& context) {
    const Catalogue& catalogue = context.catalogue;
    CatalogueJson json = context.json();

    Json roll = Json::array();
    // The first rank list feeds the carousel, so the catalogue must hold at least one.
    const CatalogueRankList& mostPlayed = catalogue.rankLists().front();
    for (const CatalogueVideo* video : firstOf(catalogue.ranked(mostPlayed), kCarouselVideos))
        roll.push_back(json.rollItem(*video));
    // The topic is left out when the catalogue has none. At its fullest the carousel holds five
    // items: three videos, this topic and the live room.
    if (!catalogue.topics().empty()) roll.push_back(json.rollItem(catalogue.topics().front()));
    // The partner's live room on air, whose visit the play history lists.
    roll.push_back(LiveAnchorReplies::rollItem(context));

    Json topics = Json::array();
    for (const auto& topic : catalogue.topics()) topics.push_back(json.topic(topic, kTopicVideos));

    // The live area leads the bar as a category of its own, never stored.
    Json categories =
        Json::array({{{"vtid", kLiveCategory}, {"name", "直播"}, {"imgUrl", context.links.drawn(kLivePicture)}}});
    // The stored categories come after the live entry, so each stands one place later here than
    // its index in the catalogue, which is what homeVideoTypes and moreVideoTypes count by.
    for (const auto& category : catalogue.categories()) categories.push_back(json.category(category));

    return DevServerReplies::success({{"RollList", std::move(roll)},
                                      {"TopicListWithRanking", std::move(topics)},
                                      {"TodayRecommend", json.videos(firstOf(catalogue.newestVideos(), kTodaysPicks))},
                                      {"videoTypesAll", std::move(categories)}});
}

Json homeVideoTypes(const ReplyContext& context) {
    // The videos of today's picks come with the request, so no section repeats them.
    auto shown = ReplyParameters::ids(context.parameters, "vids");
    std::set<int64_t> exclude(shown.begin(), shown.end());
    CatalogueJson json = context.json();
    Json sections = Json::array();
    const auto& categories = context.catalogue.categories();
    // The smaller of the two bounds keeps the index inside the list: with 3 categories there are 3
    // sections, with 8 there are 5. A category whose videos are all excluded still gets its
    // section.
    for (std::size_t i = 0; i < std::min(kSectionCategories, categories.size()); ++i) {
        std::vector<const CatalogueVideo*> videos;
        for (const CatalogueVideo* video : context.catalogue.videosInCategory(categories[i].vtid))
            if (!exclude.count(video->vid) && videos.size() < kSectionVideos) videos.push_back(video);
        Json section = json.category(categories[i]);
        section["vinfoList"] = json.videos(videos);
        sections.push_back(std::move(section));
    }
    return DevServerReplies::success(std::move(sections));
}

// The ad is sent even when the catalogue has no videos; its "showUrl" is then an empty text. With
// x and y both 1, its slot is 1 + 2 * 1 = 3, the fourth card when counting from 0.
Json todaysPicksAds(const ReplyContext& context) {
    Json ad = {{"adid", kTodaysPicksAdId},
               {"title", "本地推广"},
               {"type", 1},
               {"showUrl", adPicture(context)},
               {"goUrl", startPage(context)},
               {"area", 1},
               {"x", kTodaysPicksAdRow},
               {"y", kTodaysPicksAdColumn}};
    return DevServerReplies::success({{"adlist", {{"v", Json::array({std::move(ad)})}}}});
}

Json footersAfterTypes(const ReplyContext& context) {
    // A roll item of an ad page carries its ad's own fields beside its own.
    const std::string picture = adPicture(context);
    const std::string page = startPage(context);
    Json footers = Json::array();
    // Picture, page and text each appear under two names, once for the roll item and once for the
    // ad, so a change to one belongs in its twin as well.
    footers.push_back({{"type", 3},
                       {"adid", kFooterAdId},
                       {"adType", 1},
                       {"imgUrl", picture},
                       {"showUrl", picture},
                       {"adurl", page},
                       {"goUrl", page},
                       {"desc", "本地推广"},
                       {"title", "本地推广"},
                       {"area", 2},
                       {"y", kFooterAdSection}});
    if (!context.catalogue.topics().empty()) {
        Json topic = context.json().rollItem(context.catalogue.topics().front());
        // This is the same topic the carousel shows; "y" places it under a section here.
        topic["y"] = kFooterTopicSection;
        footers.push_back(std::move(topic));
    }
    return DevServerReplies::success({{"infoList", std::move(footers)}});
}

Json moreVideoTypes(const ReplyContext& context) {
    CatalogueJson json = context.json();
    Json more = Json::array();
    const auto& categories = context.catalogue.categories();
    // Starts where homeVideoTypes stops. With 7 categories, indexes 5 and 6 are listed; with 5 or
    // fewer the loop never runs and the answer is an empty list.
    for (std::size_t i = kSectionCategories; i < categories.size(); ++i) more.push_back(json.category(categories[i]));
    return DevServerReplies::success(std::move(more));
}

// Pages through the same list the home page takes its picks from, so a page from offset 0 begins
// with those six videos again.
Json todaysPicks(const ReplyContext& context) {
    const auto page = ReplyParameters::page(context.parameters, kTodaysPicksPage);
    return DevServerReplies::success(
        context.json().videos(ReplyParameters::slice(context.catalogue.newestVideos(), page)));
}

// Where homeVideoTypes drops the ids in "vids", this one may bring them back to fill the batch: a
// category of 3 videos, all of them shown, still answers those 3.
Json moreVideosForType(const ReplyContext& context) {
    const int64_t vtid = ReplyParameters::integer(context.parameters, "vtid");
    auto batch = freshBatch(context.catalogue.videosInCategory(vtid), ReplyParameters::ids(context.parameters, "vids"),
                            kSectionVideos);
    return DevServerReplies::success({{"vinfoList", context.json().videos(batch)}});
}

Json moreTodaysPicks(const ReplyContext& context) {
    auto batch = freshBatch(context.catalogue.newestVideos(), ReplyParameters::ids(context.parameters, "vids"),
                            kTodaysPicks);
    return DevServerReplies::success({{"vinfoList", context.json().videos(batch)}});
}

// Ids the catalogue lacks are skipped without an error, so the answer can be shorter than the
// request and its positions need not line up with the ids asked for.
Json rollVideoUrls(const ReplyContext& context) {
    std::vector<const CatalogueVideo*> videos;
    for (int64_t vid : ReplyParameters::ids(context.parameters, "vids"))
        if (const CatalogueVideo* video = context.catalogue.video(vid)) videos.push_back(video);
    return DevServerReplies::success(context.json().videos(videos));
}

void registerReplies(ReplyTable& table) {
    table.add("GetHomePage", homePage);
    table.add("GetHomeVideoTypes", homeVideoTypes);
    table.add("GetAdInfoInTodayRecommend", todaysPicksAds);
    table.add("GetRollListAfterTypes", footersAfterTypes);
    table.add("GetMoreVideoTypeList", moreVideoTypes);
    table.add("GetRollVideoUrl", rollVideoUrls);
    table.add("GetTodayRecommend", todaysPicks);
    table.add("GetHomeMoreVideosForType", moreVideosForType);
    table.add("GetMoreVideosForTodayRecommend", moreTodaysPicks);
}

}  // namespace HomeReplies
