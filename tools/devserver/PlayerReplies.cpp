/*
 * Builds the play screen's replies from catalogue records and sells priced videos for coins. The
 * helpers gather pointers to comments or videos, and the reply functions cut them to size and
 * render them through the context's CatalogueJson. The price check and the purchase share
 * balanceTooLow, so both describe a shortfall alike. Of the replies here, only buyVideo changes
 * the catalogue.
 */
#include "PlayerReplies.h"

#include <algorithm>
#include <vector>

#include "DevServerReplies.h"
#include "ReplyParameters.h"

namespace {

Json comments(const CatalogueJson& json, const std::vector<const CatalogueComment*>& list) {
    Json array = Json::array();
    for (const CatalogueComment* comment : list) array.push_back(json.comment(*comment));
    return array;
}

// Newest first, as the comment list shows them.
std::vector<const CatalogueComment*> newestComments(const Catalogue& catalogue, int64_t vid) {
    // The list is a copy, so reversing it leaves the catalogue's own order alone. Both the first
    // page and the later pages go through this function, which makes their offsets count from the
    // same end.
    auto list = catalogue.commentsOf(vid);
    std::reverse(list.begin(), list.end());
    return list;
}

std::vector<const CatalogueComment*> hotComments(const Catalogue& catalogue, int64_t vid) {
    std::vector<const CatalogueComment*> liked;
    for (const CatalogueComment* comment : catalogue.commentsOf(vid))
        if (comment->likeCount > 0) liked.push_back(comment);
    // Comments with equally many likes keep the order of commentsOf. Sorting has to come before
    // the cut, or the first three liked comments would be kept instead of the most liked.
    std::stable_sort(liked.begin(), liked.end(),
                     [](const CatalogueComment* a, const CatalogueComment* b) { return a->likeCount > b->likeCount; });
    if (liked.size() > PlayerReplies::kHotComments) liked.resize(PlayerReplies::kHotComments);
    return liked;
}

std::vector<const CatalogueVideo*> relatedVideos(const Catalogue& catalogue, const CatalogueVideo& video) {
    std::vector<const CatalogueVideo*> related;
    for (const CatalogueVideo* other : catalogue.videosInCategory(video.category)) {
        // The video itself is skipped before the limit is tested, so it does not use up one of the
        // six places.
        if (other->vid == video.vid) continue;
        related.push_back(other);
        if (related.size() == PlayerReplies::kRelatedVideos) break;
    }
    return related;
}

Json balanceTooLow(int64_t balance, int64_t price) {
    Json data = {{"biAmount", balance},
                 {"needMoney", static_cast<double>(price - balance) / PlayerReplies::kCoinsPerYuan}};
    return {{"errcode", PlayerReplies::kBalanceTooLow}, {"errmsg", "余额不足"}, {"data", std::move(data)}};
}

}  // namespace

namespace PlayerReplies {

Json videoInfoWithFirstPage(const ReplyContext& context) {
    const CatalogueVideo* video = context.catalogue.video(ReplyParameters::integer(context.parameters, "vid"));
    // An unknown video has no record: the screen shows its load failure.
    if (!video) return DevServerReplies::success(nullptr);
    CatalogueJson json = context.json();
    int64_t size = ReplyParameters::integer(context.parameters, "size", kFirstCommentPage);
    // "size" is used instead of "cnt" here. A missing one gives 10 comments, 250 is cut to 100,
    // and a negative one becomes 0 and gives an empty list; clamping before the cast keeps a
    // negative number from turning into a huge unsigned one.
    ReplyParameters::Page page{0, static_cast<std::size_t>(std::clamp<int64_t>(size, 0, ReplyParameters::kMaximumPageSize))};
    Json data = json.video(*video);
    data["commentList"] = comments(json, ReplyParameters::slice(newestComments(context.catalogue, video->vid), page));
    data["hotCommentList"] = comments(json, hotComments(context.catalogue, video->vid));
    // "closeRV" set to 1 leaves the related videos out, but the key stays in the record as an
    // empty array.
    data["relatedVideos"] = ReplyParameters::integer(context.parameters, "closeRV") == 1
                                ? Json::array()
                                : json.videos(relatedVideos(context.catalogue, *video));
    return DevServerReplies::success(std::move(data));
}

Json videoCommentList(const ReplyContext& context) {
    const CatalogueVideo* video = context.catalogue.video(ReplyParameters::integer(context.parameters, "vid"));
    if (!video) return DevServerReplies::success(Json::array());
    auto page = ReplyParameters::page(context.parameters);
    return DevServerReplies::success(
        comments(context.json(), ReplyParameters::slice(newestComments(context.catalogue, video->vid), page)));
}

Json videoDetailsMore(const ReplyContext& context) {
    std::vector<const CatalogueVideo*> found;
    // The videos come in the order asked for. Unknown ids are dropped without a gap, so the reply
    // can be shorter than the request and must be matched by vid, not by position.
    for (int64_t vid : ReplyParameters::ids(context.parameters, "vids"))
        if (const CatalogueVideo* video = context.catalogue.video(vid)) found.push_back(video);
    return DevServerReplies::success(context.json().videos(found));
}

Json rechargeMoneyToPlayVideo(const ReplyContext& context) {
    const CatalogueVideo* video = context.catalogue.video(ReplyParameters::integer(context.parameters, "vid"));
    const int64_t balance = context.catalogue.coins(context.viewer);
    const bool owned = video && (video->uploader == context.viewer || context.catalogue.bought(context.viewer, video->vid));
    // An owned or unknown video counts as costing 0, so that one comparison covers every case.
    // Nothing is charged here.
    const int64_t price = video && !owned ? video->price : 0;
    if (balance >= price) return DevServerReplies::success({{"biAmount", balance}});
    return balanceTooLow(balance, price);
}

Json buyVideo(const ReplyContext& context) {
    const CatalogueVideo* video = context.catalogue.video(ReplyParameters::integer(context.parameters, "vid"));
    const int64_t balance = context.catalogue.coins(context.viewer);
    Json data = {{"biAmount", balance}};
    // The order of the checks decides the code: an uploader asking for their own free video gets
    // kVideoIsFree, not kAlreadyBought. An unknown video is answered as free too.
    if (!video || video->price <= 0) return {{"errcode", kVideoIsFree}, {"errmsg", "该视频已免费"}, {"data", data}};
    if (video->uploader == context.viewer || context.catalogue.bought(context.viewer, video->vid))
        return {{"errcode", kAlreadyBought}, {"errmsg", "该视频已购买"}, {"data", data}};
    if (balance < video->price) return balanceTooLow(balance, video->price);
    // All refusals have returned by now, so coins are taken only together with the purchase being
    // recorded. With 50 coins and a price of 30, 20 are left; the bought mark then makes a
    // repeated request end in kAlreadyBought instead of a second charge.
    context.catalogue.setCoins(context.viewer, balance - video->price);
    context.catalogue.setBought(context.viewer, video->vid);
    return DevServerReplies::success({{"biAmount", context.catalogue.coins(context.viewer)}});
}

void registerReplies(ReplyTable& table) {
    table.add("GetVideoInfoWithFirstPage", videoInfoWithFirstPage);
    table.add("GetVideoCommentList", videoCommentList);
    table.add("GetVideoDetailsMore", videoDetailsMore);
    table.add("GetRechargeMoneyToPlayVideo", rechargeMoneyToPlayVideo);
    table.add("BuyVideo", buyVideo);
}

}  // namespace PlayerReplies
