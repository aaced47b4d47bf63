/*
 * Serves the rank lists and their videos from the catalogue. For one list, the ranked videos are
 * cut to a page first, and that same page is then used for both the video records and the ad.
 */
#include "RankReplies.h"

#include <vector>

#include "DevServerReplies.h"
#include "ListReplies.h"
#include "ReplyParameters.h"

namespace RankReplies {

Json bangList(const ReplyContext& context) {
    Json lists = Json::array();
    for (const CatalogueRankList& list : context.catalogue.rankLists())
        lists.push_back(context.json().rankList(list));
    return DevServerReplies::success(std::move(lists));
}

Json bangVideos(const ReplyContext& context) {
    const CatalogueRankList* list = context.catalogue.rankList(ReplyParameters::integer(context.parameters, "bid"));
    // An unknown list is an error, whereas a page past the end of a known list is a success
    // without videos.
    if (!list) return DevServerReplies::serverError("没有这个榜单");
    std::vector<const CatalogueVideo*> page =
        ReplyParameters::slice(context.catalogue.ranked(*list), ReplyParameters::page(context.parameters));
    Json reply = DevServerReplies::success(context.json().videos(page));
    // The ad goes beside the reply's data, not among the videos, so it takes no place in the page
    // and does not shift "from".
    reply["adInfo"] = ListReplies::listPageAds(context, page, kRankListAdId, kRankListAdArea);
    return reply;
}

void registerReplies(ReplyTable& table) {
    table.add("GetBangList", bangList);
    table.add("GetBangVideos", bangVideos);
}

}  // namespace RankReplies
