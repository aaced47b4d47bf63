// The suggested users page:
//
//   a "GetRecommendUserList" reply of 20 people, each with 10 full video
//     records and 3 coloured tags (made here), made into suggested-person
//     records through the client's transform, beside nlohmann::json's
//     parse of the same bytes alone; goal <= 1.5 x (time per iteration =
//     time per reply)
//   the real page with 200 people (ten such replies) scrolled 10 points a
//     frame at 2 pixels a point through the frame compositor, with the
//     app's text engine (Pango): the main thread's CPU time per frame,
//     median and 90th percentile; goal 4 ms, printed beside the raw drawing
//     of what a frame brings into view (a row's avatar, name, tags and four
//     strip covers) and a frame's copy
//
//   bench_SuggestedUsersBench [--rounds=N]
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cstdio>
#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "BenchRatio.h"
#include "CannedReplies.h"
#include "DataCenter/Network/ZUVResult.h"
#include "Json.h"
#include "Median.h"
#include "PageFrames.h"
#include "RawText.h"
#include "RecommendFeed.h"
#include "SingletonRegistry.h"
#include "TextLayoutEngine.h"
#include "ThreadCpuTime.h"
#include "UI/Follow/ZUVNewestController.h"
#include "UI/Follow/ZUVNewestControllerModel.h"
#include "UI/Follow/ZUVResult+Follow.h"

namespace {

constexpr int kPeople = 20;
constexpr int kVideosEach = 10;
constexpr int kPages = 10;
constexpr double kStep = 10;

// Page `page` of the suggestions (people and videos of each page are their own).
std::string replyText(int64_t page = 0) {
    Json people = Json::array();
    for (int64_t p = page * kPeople; p < (page + 1) * kPeople; ++p) {
        const int64_t uid = 20001 + p;
        Json videos = Json::array();
        for (int64_t v = 0; v < kVideosEach; ++v)
            videos.push_back(RecommendFeed::videoJson(3001 + p * kVideosEach + v, uid));
        people.push_back({{"uid", uid},
                          {"head", RecommendFeed::avatarUrl(static_cast<int>(uid))},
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

// A reply's bytes made into suggested people as the data centre makes them.
std::shared_ptr<ZUVResult> resultOf(const std::string& bytes) {
    return CannedReplies::resultOf(bytes, "changeRecommendFollowListData");
}

bool parseIntoRecords() {
    auto result = resultOf(replyBytes());
    benchmark::DoNotOptimize(result->data);
    return result->data.isList() && result->data.list().size() == size_t(kPeople);
}

bool parseJsonOnly() {
    Json reply = Json::parse(replyBytes());
    benchmark::DoNotOptimize(reply);
    return reply.is_object();
}

// The suggestions page with every page of people in.
struct SuggestionsScreen {
    std::shared_ptr<ZUVNewestController> page = ZUVNewestController::create();
    PageFrames::Screen screen{page->view()};

    SuggestionsScreen() {
        for (int64_t i = 0; i < kPages; ++i) page->getDataSuccessResult(resultOf(replyText(i)), i == 0);
        screen.frame();
    }
};

// What a frame must do at the least: the share of a row that a 10-point
// step brings into view drawn from scratch (the avatar scaled into a
// circle, name, description and three tags laid out and drawn, and the
// four strip covers in view scaled), and one frame copied.
double rawFrameMs(const RecommendFeed::Pictures& pictures, double rowHeight) {
    return PageFrames::rawScrollFloorMs(200, kStep, rowHeight, [&](cairo_t* cr, int i) {
        drawTextRaw(cr, "推荐的人" + std::to_string(20001 + i), 15, CGRectMake(65, 13, 200, 20), PageFrames::kScale);
        drawTextRaw(cr, "喜欢拍海边和美食", 12, CGRectMake(65, 36, 200, 16), PageFrames::kScale);
        for (int tag = 0; tag < 3; ++tag)
            drawTextRaw(cr, tag == 0 ? "美食" : tag == 1 ? "旅行" : "海边", 10, CGRectMake(65 + 40 * tag, 56, 36, 14),
                        PageFrames::kScale);
        PageFrames::drawPictureRaw(cr, pictures.avatars[static_cast<std::size_t>(i) % pictures.avatars.size()],
                                   CGRectMake(10, 10, 45, 45), true);
        for (int strip = 0; strip < 4; ++strip)
            PageFrames::drawPictureRaw(cr, pictures.covers[static_cast<std::size_t>(i + strip) % pictures.covers.size()],
                                       CGRectMake(10 + 92 * strip, 80, 88, 88 * 640 / 360.0));
    });
}

void scrollFigures() {
    TextLayoutEngine::setCurrent(TextLayoutEngine::pango());
    RecommendFeed::Pictures pictures;
    pictures.warm();
    SuggestionsScreen suggestions;
    const size_t rows = suggestions.page->modelController()->arrayItems.size();
    if (rows != size_t(kPeople * kPages)) {
        std::printf("the page holds %zu people, not %d: no scroll figures\n", rows, kPeople * kPages);
        return;
    }
    auto table = suggestions.page->tableView();
    PageFrames::scrollFrames(suggestions.screen, table, kStep);  // warm: rows made, pictures resampled once
    const std::vector<double> frames = PageFrames::scrollFrames(suggestions.screen, table, kStep);
    const double raw = rawFrameMs(pictures, table->contentSize().height / double(rows));
    PageFrames::printScrollFigures("SuggestedUsersBench", "suggested users, 200 rows scrolled 10 pt/frame", frames,
                                   4, raw);
}

}  // namespace

int main(int argc, char** argv) {
    PageFrames::setUpProcess();
    registerViedoClasses();
    registerResultTransforms();
    ZUVResult_Follow::registerFollowResultTransforms();
    std::printf("suggested users reply of %d people x %d videos, %zu bytes\n", kPeople, kVideosEach,
                replyBytes().size());
    BenchRatio::add({.figure = "suggested users reply: records / JSON parse alone",
                     .measured = {.work = parseIntoRecords},
                     .baseline = {.work = parseJsonOnly},
                     .goal = 1.5,
                     .iterations = 100});
    int status = BenchRatio::runAll(argc, argv, "SuggestedUsersBench");
    scrollFigures();
    SingletonRegistry::reset();
    return status;
}
