// Parsing a home-feed reply of 20 videos (each with two comments, one of
// them answering another, a hot comment and tags; every fifth with a
// related video; about 40 KB, made here) into video records, beside
// nlohmann::json's parse of the same bytes alone.
//
//   bench_VideoRecordBench [--rounds=N]   (time per iteration = time per reply)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "Json.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"

namespace {

constexpr int kVideos = 20;

// Every value follows from cid, so the reply has the same bytes in each run. For cid 51: uid 9001,
// vipFlag true (51 % 3 is 0), likeCount 11, growValue 357.
Json comment(int64_t cid, bool withParent) {
    Json item = {{"cid", cid}, {"uid", 9000 + cid % 50}, {"nick", "评论者" + std::to_string(cid)},
                 {"head", "https://img.quavel.test/head/" + std::to_string(cid) + ".jpg"},
                 {"content", "这段视频拍得真好，配乐也很合适 [em:12] 期待下一条！"},
                 {"time", 1465900000 + cid}, {"vipFlag", cid % 3 == 0}, {"type", 0},
                 {"likeCount", cid % 40}, {"likeFlag", false}, {"state", 0}, {"growValue", cid * 7 % 9000}};
    if (withParent) {
        // The parent is the id just before, so a caller passing true must also put comment cid - 1
        // in the same list, as video() does.
        item["parentId"] = cid - 1;
        item["parentInfo"] = {{"puid", 9001}, {"pContent", "楼上说得对"}, {"pnick", "前一位"}, {"ptype", 0},
                              {"pstate", 0}};
    }
    return item;
}

// Calls itself for the related video with withRelated false, which ends the nesting after one
// level. All ids derive from vid, so video 5 carries comments 50 and 51, hot comment 59 and
// related video 501, whose own comments start at 5010.
Json video(int64_t vid, bool withRelated) {
    Json item = {{"vid", vid},
                 {"imgUrl", "https://img.quavel.test/cover/" + std::to_string(vid) + ".jpg"},
                 {"mp4Url", "https://v.quavel.test/video/" + std::to_string(vid) + ".mp4"},
                 {"descriptionOP", "夏天的海边，第" + std::to_string(vid) + "条"},
                 {"des", "傍晚的海边，风很大，浪也很大。带上朋友一起去看日落吧 [em:3][em:7]"},
                 {"time", 1465900000 + vid},
                 {"timelen", 95},
                 {"commentCount", 128},
                 {"playCount", 120345},
                 {"width", 720},
                 {"height", 1280},
                 {"favorFlag", 0},
                 {"favorCount", 88},
                 {"likeFlag", 1},
                 {"likeCount", 1024},
                 {"shareCount", 12},
                 {"wemediaId", 0},
                 {"uid", 7000 + vid % 100},
                 {"userHead", "https://img.quavel.test/head/u" + std::to_string(vid) + ".jpg"},
                 {"userNick", "上传者" + std::to_string(vid)},
                 {"userRelation", vid % 4},
                 {"vipFlag", true},
                 {"type", 1},
                 {"privateFlag", 0},
                 {"downloadFlag", 1},
                 {"price", vid % 5 == 0 ? 10 : 0},
                 {"growValue", 2400},
                 {"loop", 0},
                 {"labels", {{{"label", "海边"}, {"label_id", 4}}, {{"label", "日落"}, {"label_id", 9}}}},
                 {"predefinedComments", {{{"predefinedComment", "好看"}}, {{"predefinedComment", "赞"}}}}};
    Json comments = Json::array();
    // Only the second comment (i == 1) gets a parent, and its parentId is the first one's cid.
    for (int64_t i = 0; i < 2; ++i) comments.push_back(comment(vid * 10 + i, i == 1));
    item["commentList"] = comments;
    item["hotCommentList"] = Json::array({comment(vid * 10 + 9, false)});
    // Json::array keeps this a list of one; bare braces around a single Json value may be taken as
    // a copy of that value instead.
    if (withRelated) {
        Json related = Json::array();
        related.push_back(video(vid * 100 + 1, false));
        item["relatedVideos"] = related;
    }
    return item;
}

std::string homeFeedReply() {
    Json list = Json::array();
    // Videos 5, 10, 15 and 20 bring a related one, so the reply holds 24 video objects, 20 of them
    // at the top level.
    for (int64_t vid = 1; vid <= kVideos; ++vid) list.push_back(video(vid, vid % 5 == 0));
    return Json({{"errcode", 0}, {"errmsg", ""}, {"time", 1465963200}, {"data", list}}).dump();
}

// Built on the first call and kept, so both timed functions read the same bytes. The size printed
// in main makes that first call, which keeps the building out of the timings.
const std::string& replyBytes() {
    static const std::string bytes = homeFeedReply();
    return bytes;
}

// Includes the JSON parse that parseJsonOnly does alone, so the ratio of the two starts near 1 and
// a goal of 1.5 leaves the records half a parse's time.
bool parseIntoRecords() {
    Json reply = Json::parse(replyBytes());
    std::vector<std::shared_ptr<ZUVViedoInfo>> videos;
    for (const auto& item : reply["data"])
        if (auto record = ZUVViedoInfo::recordFromDictionary(item)) videos.push_back(std::move(record));
    benchmark::DoNotOptimize(videos);
    // An item that gives no record is skipped above, so a short count makes this return false.
    // Related videos aren't counted here.
    return videos.size() == size_t(kVideos);
}

bool parseJsonOnly() {
    Json reply = Json::parse(replyBytes());
    benchmark::DoNotOptimize(reply);
    return reply.is_object();
}

}  // namespace

int main(int argc, char** argv) {
    // A sandbox of its own, and a blacklist to look the ids up in.
    Sandbox::setHome(Sandbox::makeTemporaryHome());
    auto manager = ZUVDataManager::sharedDataManager();
    // These 50 ids lie above every vid in the reply, the largest being 2001 (related to video 20),
    // so lookups find no match and all 20 records are still expected.
    for (int64_t vid = 100000; vid < 100050; ++vid) manager->addVideoBlackList(vid);

    std::printf("home-feed reply of %d videos, %zu bytes\n", kVideos, replyBytes().size());
    BenchRatio::add({.figure = "home-feed reply: records / JSON parse alone",
                     .measured = {.work = parseIntoRecords},
                     .baseline = {.work = parseJsonOnly},
                     .goal = 1.5,
                     .iterations = 200});
    int status = BenchRatio::runAll(argc, argv, "VideoRecordBench");
    SingletonRegistry::reset();
    return status;
}
