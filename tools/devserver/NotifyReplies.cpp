#include "NotifyReplies.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "DevServerReplies.h"
#include "JsonValue.h"
#include "ReplyParameters.h"
#include "Settings.h"

namespace {

using NotifyReplies::Notice;

// A well-mixed number of the account and the arrival, so the content
// varies but never changes between requests or runs.
uint64_t mixed(int64_t account, int64_t arrival) {
    uint64_t x = static_cast<uint64_t>(account) * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(arrival);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

template <typename T>
const T& pick(const std::vector<T>& items, uint64_t seed) {
    return items[seed % items.size()];
}

// The account's own video when it has one, else one of the catalogue's.
const CatalogueVideo& noticeVideo(const Catalogue& catalogue, int64_t account, uint64_t seed) {
    auto own = catalogue.videosOf(account);
    if (!own.empty()) return *pick(own, seed);
    return pick(catalogue.videos(), seed);
}

Json personNotice(const Notice& notice, const CataloguePerson& person, const MediaLinks& links) {
    Json record = notice.record;
    record["uid"] = person.uid;
    record["head"] = links.avatar(person.uid);
    record["nick"] = person.nick;
    return record;
}

Notice likeOrComment(const Catalogue& catalogue, const MediaLinks& links, int64_t account, uint64_t seed,
                     int32_t kind, int64_t subtype) {
    const CatalogueVideo& video = noticeVideo(catalogue, account, seed >> 8);
    const CataloguePerson& from = pick(catalogue.people(), seed >> 16);
    auto comments = catalogue.commentsOf(video.vid);
    const CatalogueComment* comment = comments.empty() ? nullptr : pick(comments, seed >> 24);
    Notice notice{kind, subtype, 0, Json::object()};
    std::string title;
    std::string content;
    switch (subtype) {
        case 1: title = "赞了你的评论"; content = comment ? comment->content : video.title; break;
        case 2: title = "赞了你的视频"; content = video.title; break;
        case 6: title = "评论了你的视频"; content = "拍得真好，已关注"; break;
        // A reply long enough to fold at four lines in the list.
        default:
            title = "回复了你的评论";
            content = "说得对，我也这么觉得，给你点个赞。上周末我也去了同一个海边，傍晚的光线真的特别好，"
                      "拍出来的颜色和你这个视频几乎一模一样。下次出发之前记得提前看看潮汐表，"
                      "退潮的时候沙滩上会露出很多礁石和小水洼，取景会更有层次感。"
                      "另外风大的时候记得带个稳定器，手持拍摄画面会晃得比较厉害，期待你的下一个作品！";
            break;
    }
    notice.record = {{"notify_subtype", subtype}, {"title", title},  {"content", content},
                     {"notify_icon", links.cover(video.vid)},      {"vid", video.vid},
                     {"cid", comment ? comment->cid : 0},           {"tid", 0},
                     {"url", ""}};
    notice.record = personNotice(notice, from, links);
    return notice;
}

Notice official(const Catalogue& catalogue, const MediaLinks& links, int64_t arrival, uint64_t seed) {
    static constexpr int64_t kSubtypes[] = {5, 10, 8};
    const int64_t subtype = kSubtypes[(arrival / 10) % 3];
    Notice notice{3, subtype, 0, Json::object()};
    notice.record = {{"notify_subtype", subtype}, {"uid", 0}, {"head", ""}, {"nick", ""}, {"title", "官方通知"},
                     {"notify_icon", ""},          {"cid", 0}, {"vid", 0},   {"tid", 0},   {"url", ""}};
    if (subtype == 5) {
        notice.record["content"] = "本周活动开始啦，点击查看详情";
        notice.record["url"] = links.base() + NotifyReplies::kNoticePagePath;
    } else if (subtype == 10 && !catalogue.topics().empty()) {
        const CatalogueTopic& topic = pick(catalogue.topics(), seed);
        notice.record["content"] = "热门话题：" + topic.name;
        notice.record["tid"] = topic.tid;
    } else {
        const CataloguePerson& person = pick(catalogue.people(), seed);
        notice.record["content"] = "推荐关注：" + person.nick;
        notice.record["uid"] = person.uid;
    }
    return notice;
}

// The notice of one arrival: four in ten like a video, two a comment, three
// are comments and one is official.
Notice noticeAt(const Catalogue& catalogue, const MediaLinks& links, int64_t account, int64_t arrival) {
    const uint64_t seed = mixed(account, arrival);
    const int64_t slot = static_cast<int64_t>((static_cast<uint64_t>(account) + static_cast<uint64_t>(arrival)) % 10);
    Notice notice;
    if (slot < 4) notice = likeOrComment(catalogue, links, account, seed, 1, 2);
    else if (slot < 6) notice = likeOrComment(catalogue, links, account, seed, 1, 1);
    else if (slot < 9) notice = likeOrComment(catalogue, links, account, seed, 2, seed % 2 ? 6 : 7);
    else notice = official(catalogue, links, arrival, seed);
    return notice;
}

// Whole seconds of a parameter; a missing or malformed one asks for all.
int64_t askedTime(const Json& parameters, const char* key) {
    double value = JsonValue::doubleValue(JsonValue::member(parameters, key));
    return std::isfinite(value) && value > 0 ? static_cast<int64_t>(std::min(value, 1e15)) : 0;
}

// Whether the client asking from these times has not seen `notice` yet.
bool isNewFor(const Notice& notice, const Json& parameters) {
    switch (notice.kind) {
        case 1: return notice.time > askedTime(parameters, notice.subtype == 2 ? "lastTime1" : "ltmComment");
        case 2: return notice.time > askedTime(parameters, "lastTime2");
        default: return notice.time > askedTime(parameters, "lastTime3");
    }
}

Json countReply(const ReplyContext& context) {
    int64_t counts[3] = {0, 0, 0};
    if (context.viewer != 0) {
        for (const Notice& notice : NotifyReplies::noticesOf(context.catalogue, context.links, context.viewer,
                                                             context.now, NotifyReplies::arrivalInterval())) {
            if (isNewFor(notice, context.parameters)) ++counts[notice.kind - 1];
        }
    }
    Json data = Json::array();
    for (int32_t kind = 1; kind <= 3; ++kind) data.push_back({{"type", kind}, {"cnt", counts[kind - 1]}});
    return DevServerReplies::success(std::move(data));
}

Json listReply(const ReplyContext& context) {
    const int64_t kind = ReplyParameters::integer(context.parameters, "type");
    // The list names its times as "time" (and "ltmComment" for likes).
    Json asked = {{"lastTime1", JsonValue::member(context.parameters, "time")},
                  {"ltmComment", JsonValue::member(context.parameters, "ltmComment")},
                  {"lastTime2", JsonValue::member(context.parameters, "time")},
                  {"lastTime3", JsonValue::member(context.parameters, "time")}};
    Json data = Json::array();
    if (context.viewer == 0) return DevServerReplies::success(std::move(data));
    for (const Notice& notice : NotifyReplies::noticesOf(context.catalogue, context.links, context.viewer,
                                                         context.now, NotifyReplies::arrivalInterval())) {
        if (notice.kind != kind || !isNewFor(notice, asked)) continue;
        data.push_back(notice.record);
        if (data.size() == NotifyReplies::kLongestAnswer) break;
    }
    return DevServerReplies::success(std::move(data));
}

}  // namespace

namespace NotifyReplies {

std::vector<Notice> noticesOf(const Catalogue& catalogue, const MediaLinks& links, int64_t account, double now,
                              double interval) {
    std::vector<Notice> notices;
    if (account == 0 || interval <= 0 || catalogue.people().empty() || catalogue.videos().empty()) return notices;
    const auto latest = static_cast<int64_t>(std::floor(now / interval));
    for (int64_t arrival = latest; arrival > latest - kHistoryArrivals && arrival > 0; --arrival) {
        Notice notice = noticeAt(catalogue, links, account, arrival);
        notice.time = static_cast<int64_t>(static_cast<double>(arrival) * interval);
        // Ids are the account's own; another account's notice may share one.
        notice.record["notify_id"] = arrival * 10 + notice.kind;
        notice.record["notify_time"] = notice.time;
        notices.push_back(std::move(notice));
    }
    return notices;
}

double arrivalInterval() {
    const Json fast = Settings::sharedSettings()->objectForKey(kFastArrivalsSetting);
    return fast.is_boolean() && fast.get<bool>() ? kFastArrivalInterval : kArrivalInterval;
}

void registerReplies(ReplyTable& table) {
    table.add("GetNewNotifyCount", countReply);
    table.add("GetNewNotifys", listReply);
}

}  // namespace NotifyReplies
