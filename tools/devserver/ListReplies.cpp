/*
 * Answers the paged video lists of a topic and of a label. Each handler collects the matching
 * videos, slices out a page, turns it into JSON and adds "adInfo" chosen for that same page. The
 * follow feed uses listPageAds too, with its own ad id, area and position.
 */
#include "ListReplies.h"

#include <string>
#include <vector>

#include "DevServerReplies.h"
#include "HomeReplies.h"
#include "ReplyParameters.h"

namespace {

// Ids the catalogue lacks are dropped before paging, so offsets count only videos that exist: with
// vids 7, 8, 9 and 8 unknown, offset 1 is video 9.
std::vector<const CatalogueVideo*> topicVideoList(const ReplyContext& context, const CatalogueTopic& topic) {
    std::vector<const CatalogueVideo*> videos;
    for (int64_t vid : topic.vids)
        if (const CatalogueVideo* video = context.catalogue.video(vid)) videos.push_back(video);
    return videos;
}

}  // namespace

namespace ListReplies {

Json listPageAds(const ReplyContext& context, const std::vector<const CatalogueVideo*>& page, int64_t adid,
                 int64_t area, std::size_t after) {
    Json ads = Json::array();
    // Guards page[after] below. With `after` 2, a page of two videos gets no ad, and a page of
    // three gets one tied to its third.
    if (page.size() <= after) return ads;
    const std::string picture = HomeReplies::adPicture(context);
    // Here "y" holds a video's id, not a column or section number as in the home page's ads.
    ads.push_back({{"adid", adid},
                   {"title", "本地推广：更多好看的视频"},
                   {"nick", "本地推广"},
                   {"type", 1},
                   {"showUrl", picture},
                   {"logoUrl", picture},
                   {"goUrl", HomeReplies::startPage(context)},
                   {"area", area},
                   {"y", page[after]->vid}});
    return ads;
}

Json topicWithFirstPage(const ReplyContext& context) {
    const CatalogueTopic* topic = context.catalogue.topic(ReplyParameters::integer(context.parameters, "tid"));
    if (!topic) return DevServerReplies::serverError("没有这个专题");
    // Fixed to the first 20 videos whatever offset the request names; topicVideos serves the other
    // pages.
    std::vector<const CatalogueVideo*> page =
        ReplyParameters::slice(topicVideoList(context, *topic), ReplyParameters::Page{0, 20});
    Json reply = DevServerReplies::success(context.json().topic(*topic, page.size()));
    reply["adInfo"] = listPageAds(context, page, kTopicAdId, kTopicAdArea);
    return reply;
}

Json topicVideos(const ReplyContext& context) {
    const CatalogueTopic* topic = context.catalogue.topic(ReplyParameters::integer(context.parameters, "tid"));
    if (!topic) return DevServerReplies::serverError("没有这个专题");
    std::vector<const CatalogueVideo*> page =
        ReplyParameters::slice(topicVideoList(context, *topic), ReplyParameters::page(context.parameters));
    Json reply = DevServerReplies::success(context.json().videos(page));
    reply["adInfo"] = listPageAds(context, page, kTopicAdId, kTopicAdArea);
    return reply;
}

Json videoListOfLabel(const ReplyContext& context) {
    const int64_t labelId = ReplyParameters::integer(context.parameters, "label_id");
    // A label no video carries leaves this empty and answers an empty page, where an unknown topic
    // is an error.
    std::vector<const CatalogueVideo*> tagged;
    for (const CatalogueVideo& video : context.catalogue.videos())
        for (const CatalogueLabel& label : video.labels)
            if (label.id == labelId) {
                tagged.push_back(&video);
                // Stops at the first match, so a video that lists the label twice is still added
                // once.
                break;
            }
    std::vector<const CatalogueVideo*> page = ReplyParameters::slice(tagged, ReplyParameters::page(context.parameters));
    Json reply = DevServerReplies::success(context.json().videos(page));
    reply["adInfo"] = listPageAds(context, page, kLabelAdId, kLabelAdArea);
    return reply;
}

void registerReplies(ReplyTable& table) {
    table.add("GetHomeTopicWithFirstPage", topicWithFirstPage);
    table.add("GetTopicVideos", topicVideos);
    table.add("GetVideoListOfLabel", videoListOfLabel);
}

}  // namespace ListReplies
