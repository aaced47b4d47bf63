// Parsing a "GetRecommendUserList" reply of 20 people, each with 10 full
// video records and 3 coloured tags (made here), into suggested-person
// records through the client's transform, beside nlohmann::json's parse of
// the same bytes alone (goal <= 1.5x).
//
//   bench_SuggestedUsersBench [--rounds=N]   (time per iteration = time per reply)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BenchRatio.h"
#include "DataCenter/Network/ZUVResult.h"
#include "Json.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"
#include "UI/Follow/ZUVResult+Follow.h"

namespace {

constexpr int kPeople = 20;
constexpr int kVideosEach = 10;

Json video(int64_t vid, int64_t uid) {
    return {{"vid", vid},
            {"imgUrl", "https://img.quavel.test/cover/" + std::to_string(vid) + ".jpg"},
            {"mp4Url", "https://v.quavel.test/video/" + std::to_string(vid) + ".mp4"},
            {"descriptionOP", "第" + std::to_string(vid) + "条"},
            {"des", "傍晚的海边，风很大，浪也很大。带上朋友一起去看日落吧 [em:3]"},
            {"time", 1465900000 + vid},
            {"timelen", 35},
            {"commentCount", 12},
            {"playCount", 15000 + vid},
            {"width", 360},
            {"height", 640},
            {"favorCount", 88},
            {"likeCount", 1024},
            {"shareCount", 12},
            {"uid", uid},
            {"userHead", "https://img.quavel.test/head/" + std::to_string(uid) + ".jpg"},
            {"userNick", "上传者"},
            {"userRelation", 0},
            {"price", vid % 15 == 0 ? 5 : 0},
            {"labels", {{{"label", "海边"}, {"label_id", 4}}}}};
}

std::string replyText() {
    Json people = Json::array();
    for (int64_t p = 0; p < kPeople; ++p) {
        const int64_t uid = 20001 + p;
        Json videos = Json::array();
        for (int64_t v = 0; v < kVideosEach; ++v) videos.push_back(video(3001 + p * kVideosEach + v, uid));
        people.push_back({{"uid", uid},
                          {"head", "https://img.quavel.test/head/" + std::to_string(uid) + ".jpg"},
                          {"nick", "推荐的人" + std::to_string(uid)},
                          {"vipFlag", p % 3 == 0},
                          {"type", 0},
                          {"userRelation", p % 4},
                          {"des", "喜欢拍海边和美食"},
                          {"videoList", videos},
                          {"labelList",
                           {{{"label", "美食"}, {"color", 15091004}},
                            {{"label", "旅行"}, {"color", 0x4A90E2}},
                            {{"label", "海边"}, {"color", 0xF5A623}}}}});
    }
    return Json({{"errcode", 0}, {"errmsg", ""}, {"data", people}}).dump();
}

const std::string& replyBytes() {
    static const std::string bytes = replyText();
    return bytes;
}

bool parseIntoRecords() {
    auto result = ZUVResult::create();
    result->setDataOriginal(Json::parse(replyBytes())["data"]);
    result->selectorAnalysis = "changeRecommendFollowListData";
    result->runTransform();
    benchmark::DoNotOptimize(result->data);
    return result->data.isList() && result->data.list().size() == size_t(kPeople);
}

bool parseJsonOnly() {
    Json reply = Json::parse(replyBytes());
    benchmark::DoNotOptimize(reply);
    return reply.is_object();
}

}  // namespace

int main(int argc, char** argv) {
    Sandbox::setHome(Sandbox::makeTemporaryHome());
    ZUVResult_Follow::registerFollowResultTransforms();
    std::printf("suggested users reply of %d people x %d videos, %zu bytes\n", kPeople, kVideosEach,
                replyBytes().size());
    BenchRatio::add({.figure = "suggested users reply: records / JSON parse alone",
                     .measured = {.work = parseIntoRecords},
                     .baseline = {.work = parseJsonOnly},
                     .goal = 1.5,
                     .iterations = 100});
    int status = BenchRatio::runAll(argc, argv, "SuggestedUsersBench");
    SingletonRegistry::reset();
    return status;
}
