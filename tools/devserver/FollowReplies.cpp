/*
 * Builds the feed by filtering the catalogue's newest videos down to the followed uploaders. Both
 * the count of new videos and the page are taken from that one list, so the count covers the whole
 * feed and not just the page sent.
 */
#include "FollowReplies.h"

#include <vector>

#include "DevServerReplies.h"
#include "ListReplies.h"
#include "ReplyParameters.h"

namespace FollowReplies {

Json selfFollowVideoList(const ReplyContext& context) {
    std::vector<const CatalogueVideo*> followed;
    if (context.viewer != 0)
        for (const CatalogueVideo* video : context.catalogue.newestVideos())
            if (context.catalogue.follows(context.viewer, video->uploader)) followed.push_back(video);

    const int64_t lastFirst = ReplyParameters::integer(context.parameters, "lastFirstVideoTime");
    int64_t dynamics = 0;
    for (const CatalogueVideo* video : followed)
        if (video->time > lastFirst) ++dynamics;

    ReplyParameters::Page page = ReplyParameters::page(context.parameters);
    const int64_t before = ReplyParameters::integer(context.parameters, "lastVideoTime");
    std::vector<const CatalogueVideo*> older;
    if (before > 0) {
        for (const CatalogueVideo* video : followed)
            if (video->time < before) older.push_back(video);
        // The time filter has already passed over the earlier pages, so keeping the offset would
        // skip videos twice. With "lastVideoTime" 100 and "from" 20, the page starts at the first
        // video older than 100.
        page.from = 0;
    }
    std::vector<const CatalogueVideo*> videos = ReplyParameters::slice(before > 0 ? older : followed, page);

    Json reply = DevServerReplies::success(context.json().videos(videos));
    reply["dynamics"] = dynamics;
    reply["adInfo"] = ListReplies::listPageAds(context, videos, kFollowAdId, kFollowAdArea, kFollowAdAfter);
    return reply;
}

void registerReplies(ReplyTable& table) { table.add("GetSelfFollowVideoList", selfFollowVideoList); }

}  // namespace FollowReplies
