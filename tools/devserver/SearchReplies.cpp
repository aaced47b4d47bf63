/*
 * Finds videos, people and live anchors by scanning their lists for the key, then answers either
 * the first rows of each kind or one page of a single kind. Each route builds the complete list of
 * matches before cutting it, since totals and page offsets count matches, not catalogue entries.
 * The finders keep the order of their source, so pages follow on from each other while the data is
 * unchanged. The results hold pointers or ids, and only the rows sent are turned into JSON.
 */
#include "SearchReplies.h"

#include <algorithm>
#include <cctype>

#include "DevServerReplies.h"
#include "JsonValue.h"
#include "LiveAnchors.h"
#include "ReplyParameters.h"

namespace SearchReplies {

namespace {

std::string asciiLowercased(std::string text) {
    // The cast matters for UTF-8 text: its bytes above 127 can be negative as char, and
    // std::tolower is undefined for negative values other than EOF.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string keyOf(const ReplyContext& context) {
    return JsonValue::stringValue(JsonValue::member(context.parameters, "key"));
}

// A video whose title and description both match is added once, in the order newestVideos gives.
std::vector<const CatalogueVideo*> videosFound(const ReplyContext& context, const std::string& key) {
    std::vector<const CatalogueVideo*> found;
    for (const CatalogueVideo* video : context.catalogue.newestVideos())
        if (matches(video->title, key) || matches(video->description, key)) found.push_back(video);
    return found;
}

// Catalogue people come first, then accounts, so matching accounts follow on the later pages.
std::vector<int64_t> usersFound(const ReplyContext& context, const std::string& key) {
    std::vector<int64_t> found;
    for (const CataloguePerson& person : context.catalogue.people())
        if (matches(person.nick, key)) found.push_back(person.uid);
    for (const auto& [uid, account] : context.catalogue.accounts())
        if (matches(account.nick, key)) found.push_back(uid);
    return found;
}

std::vector<const LiveAnchor*> anchorsFound(const std::string& key) {
    std::vector<const LiveAnchor*> found;
    for (const LiveAnchor& anchor : LiveAnchors::all())
        if (matches(anchor.nickname, key) || matches(anchor.title, key)) found.push_back(&anchor);
    return found;
}

Json videoList(const ReplyContext& context, const std::vector<const CatalogueVideo*>& videos) {
    return context.json().videos(videos);
}

// An uid that person() can't resolve is skipped, so the list may be shorter than the uids given.
Json userList(const ReplyContext& context, const std::vector<int64_t>& uids) {
    const CatalogueJson json = context.json();
    Json people = Json::array();
    for (int64_t uid : uids)
        if (const CataloguePerson* person = context.catalogue.person(uid)) people.push_back(json.person(*person));
    return people;
}

// The anchor as the partner's relay lists it; the live state goes as text
// for anchors with even ids and as an object for odd ones.
Json anchorRecord(const ReplyContext& context, const LiveAnchor& anchor) {
    // The member id is a number inside the state but text in the outer record.
    Json state = {{"memberid", anchor.memberid},
                  {"status", anchor.status},
                  {"nickname", anchor.nickname},
                  {"avatar", context.links.avatar(anchor.pictureUid)}};
    // For an even id such as 12 the state is dumped to a JSON string, so the client has to parse
    // it a second time; for 13 it is nested as it is.
    Json liveData = anchor.memberid % 2 == 0 ? Json(state.dump()) : state;
    return {{"memberid", std::to_string(anchor.memberid)},
            {"nickname", anchor.nickname},
            {"avatar", context.links.avatar(anchor.pictureUid)},
            {"desc", anchor.title},
            {"isfocus", context.catalogue.followsAnchor(context.viewer, anchor.memberid) ? 1 : 0},
            {"time", context.now},
            {"liveData", std::move(liveData)}};
}

Json anchorList(const ReplyContext& context, const std::vector<const LiveAnchor*>& anchors) {
    Json list = Json::array();
    for (const LiveAnchor* anchor : anchors) list.push_back(anchorRecord(context, *anchor));
    return list;
}

// One ad after every kVideosPerAd-th found video of `videos`, counted from
// `from` in the whole list of matches, promoting that video.
Json adsFor(const ReplyContext& context, const std::vector<const CatalogueVideo*>& videos, std::size_t from) {
    Json ads = Json::array();
    for (std::size_t i = 0; i < videos.size(); ++i) {
        // Places count from 1 over the whole list of matches, and the 2nd, 10th, 18th and so on
        // get an ad. On a page with `from` 20, i = 5 gives 26, and 26 % 8 is 2, so the 26th match
        // is promoted. Counting from `from` keeps an ad with its video whatever the page size.
        if ((from + i + 1) % kVideosPerAd != 2) continue;
        const CatalogueVideo& video = *videos[i];
        // The id follows from the video, so the same video has the same ad id in each search: vid
        // 12 gives 9700012. "y" carries the plain vid.
        ads.push_back({{"adid", kSearchAdIdBase + video.vid},
                       {"title", "推广：" + video.title},
                       {"type", 1},
                       {"showUrl", context.links.cover(video.vid)},
                       {"goUrl", context.links.base() + "/index.html"},
                       {"area", kSearchAdArea},
                       {"y", video.vid}});
    }
    return ads;
}

template <typename T>
std::vector<T> firstOf(const std::vector<T>& list, int64_t count) {
    return ReplyParameters::slice(list, ReplyParameters::Page{0, static_cast<std::size_t>(count)});
}

}  // namespace

bool matches(const std::string& text, const std::string& key) {
    // Without this test an empty key would match every text, as find() reports an empty string at
    // position 0.
    if (key.empty()) return false;
    return asciiLowercased(text).find(asciiLowercased(key)) != std::string::npos;
}

Json homeSearch(const ReplyContext& context) {
    const std::string key = keyOf(context);
    const auto videos = videosFound(context, key);
    const auto users = usersFound(context, key);
    const auto anchors = anchorsFound(key);
    // Kept in a variable because the ads have to be picked from the same videos that are sent.
    const auto firstVideos = firstOf(videos, kFirstVideos);
    // The counts are those of the complete matches, so they can exceed the rows sent beside them.
    return DevServerReplies::success({{"SearchedVideoCnt", videos.size()},
                                      {"SearchedUserCnt", users.size()},
                                      {"SearchedYzbUserCnt", anchors.size()},
                                      {"videoInfoList", videoList(context, firstVideos)},
                                      {"userInfoList", userList(context, firstOf(users, kFirstUsers))},
                                      {"yzbUserInfoList", anchorList(context, firstOf(anchors, kFirstAnchors))},
                                      {"adInfo", adsFor(context, firstVideos, 0)}});
}

Json searchedVideos(const ReplyContext& context) {
    const auto page = ReplyParameters::page(context.parameters);
    const auto videos = ReplyParameters::slice(videosFound(context, keyOf(context)), page);
    Json reply = DevServerReplies::success(videoList(context, videos));
    // The ads sit beside the reply's data, not in it, because the data here is the video list
    // itself.
    reply["adInfo"] = adsFor(context, videos, page.from);
    return reply;
}

Json searchedUsers(const ReplyContext& context) {
    const auto page = ReplyParameters::page(context.parameters);
    return DevServerReplies::success(userList(context, ReplyParameters::slice(usersFound(context, keyOf(context)), page)));
}

Json searchedAnchors(const ReplyContext& context) {
    const auto page = ReplyParameters::page(context.parameters);
    return DevServerReplies::success(anchorList(context, ReplyParameters::slice(anchorsFound(keyOf(context)), page)));
}

void registerReplies(ReplyTable& table) {
    table.add("HomeSearch", homeSearch);
    table.add("GetSearchedVideos", searchedVideos);
    table.add("GetSearchedUsers", searchedUsers);
    table.add("GetSearchedYZBUsers", searchedAnchors);
}

}  // namespace SearchReplies
