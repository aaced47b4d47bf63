// Another user's centre, with 200 published videos:
//
//   the "GetUserDetailInfo" reply and the first "GetVideosForUser" page (20
//     videos) made into records by the client's transforms, beside
//     nlohmann::json's parse of the same bytes alone; goal <= 1.5 x
//   the real centre (its replies from canned bytes, no socket) dragged 10
//     points a frame at 2 pixels a point through the frame compositor:
//     the header up to the pin of the tab strip, the page of videos down
//     to its end, then all the way back; the main thread's CPU time per
//     frame, median and 90th percentile; goal 4 ms, printed beside the raw
//     drawing of what a frame brings into view (a video row's cover, name
//     and texts) and a frame's copy
//
//   bench_UserCentreScrollBench [--rounds=N]
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "BenchRatio.h"
#include "CannedReplies.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVResult.h"
#include "Json.h"
#include "Median.h"
#include "NSRunLoop.h"
#include "PageFrames.h"
#include "RawText.h"
#include "RecommendFeed.h"
#include "SingletonRegistry.h"
#include "TextLayoutEngine.h"
#include "ThreadCpuTime.h"
#include "UI/Follow/ZUVQnTabView.h"
#include "UI/Follow/ZUVUserVideoViewController.h"
#include "UI/PersonalCenter/Controllers/ZUVOtherCenterController.h"

namespace {

constexpr int64_t kUid = 20001;
constexpr int kVideos = 200;
constexpr int kPageCount = 20;
constexpr double kStep = 10;

std::string detailReply() {
    return Json({{"errcode", 0},
                 {"data",
                  {{"uid", kUid},
                   {"nick", "小鹿"},
                   {"head", RecommendFeed::avatarUrl(1)},
                   {"backImgUrl", RecommendFeed::coverUrl(2)},
                   {"sign", "喜欢拍海边和美食，周末常去爬山"},
                   {"gender", 2},
                   {"vipFlag", 1},
                   {"growValue", 2400},
                   {"userRelation", 0},
                   {"videoCount", kVideos},
                   {"favorCount", 12},
                   {"fansCount", 3000},
                   {"followCount", 40},
                   {"likeCount", 52000},
                   {"playCount", 880000}}}})
        .dump();
}

// The videos from `from` on, at most a page.
std::string videosReply(int64_t from) {
    Json videos = Json::array();
    for (int64_t i = from; i < from + kPageCount && i < kVideos; ++i)
        videos.push_back(RecommendFeed::videoJson(50001 + i, kUid));
    return Json({{"errcode", 0}, {"errmsg", ""}, {"data", videos}}).dump();
}

const std::string& detailBytes() {
    static const std::string bytes = detailReply();
    return bytes;
}

const std::string& firstPageBytes() {
    static const std::string bytes = videosReply(0);
    return bytes;
}

bool repliesIntoRecords() {
    auto person = CannedReplies::resultOf(detailBytes(), "changeSomeOneUserDetailData");
    auto videos = CannedReplies::resultOf(firstPageBytes(), "changeVideosForSomeOneUserListData");
    benchmark::DoNotOptimize(person->data);
    benchmark::DoNotOptimize(videos->data);
    return person->data.objectAs<ZUVPersonInfo>() && videos->data.isList() &&
           videos->data.list().size() == size_t(kPageCount);
}

bool parseJsonOnly() {
    Json person = Json::parse(detailBytes());
    Json videos = Json::parse(firstPageBytes());
    benchmark::DoNotOptimize(person);
    benchmark::DoNotOptimize(videos);
    return person.is_object() && videos.is_object();
}

// --- the centre dragged ------------------------------------------------------

void answerCentre() {
    CannedReplies::answerEverythingEmpty();
    auto stubs = RequestStubs::shared();
    stubs->stub(RequestStubs::pathIs("/qvapi/" + std::string(ZUVOtherCenterController::kDetailKey)),
                StubbedReply::bytes(detailBytes(), "application/json"));
    stubs->stubWithResponder(RequestStubs::pathIs("/qvapi/" + std::string(ZUVUserVideoViewController::kApiKey)),
                             [](const URLRequest& request) {
                                 const Json from = CannedReplies::queryJson(request, "from");
                                 return StubbedReply::bytes(videosReply(from.is_number_integer() ? from.get<int64_t>() : 0),
                                                            "application/json");
                             });
}

struct CentreScreen {
    std::shared_ptr<ZUVOtherCenterController> centre = [] {
        auto made = ZUVOtherCenterController::create();
        auto person = ZUVPersonInfo::create();
        person->uid = kUid;
        made->setUserInfo(person);
        return made;
    }();
    PageFrames::Screen screen{centre->view()};

    // The details and every page of videos in, as a person who scrolled to
    // the end has them.
    CentreScreen() {
        auto& loop = NSRunLoop::mainRunLoop();
        loop.runUntilIdle();
        auto videos = centre->tabView()->userVideoViewVc();
        while (videos && videos->dataArray().size() < size_t(kVideos)) {
            const auto shown = videos->dataArray().size();
            centre->loadMoreDataByTabView(*centre->tabView());
            loop.runUntilIdle();
            if (videos->dataArray().size() == shown) break;
        }
        screen.frame();
    }
    size_t videoCount() const {
        auto videos = centre->tabView()->userVideoViewVc();
        return videos ? videos->dataArray().size() : 0;
    }
};

// One frame: `scroll` moved to `y`, the screen composited.
double frameAt(CentreScreen& centre, const std::shared_ptr<UIScrollView>& scroll, double y) {
    const double start = threadCpuMs();
    scroll->setContentOffset(CGPointMake(0, y));
    centre.screen.frame();
    return threadCpuMs() - start;
}

// The header up to the pin, the page down to its end, the page back up,
// the header back down.
std::vector<double> dragFrames(CentreScreen& centre) {
    std::vector<double> frames;
    auto outer = centre.centre->tableView();
    auto page = centre.centre->tabView()->userVideoViewVc()->tableView();
    const double pin = centre.centre->pinOffset();
    const double end = page->contentSize().height - page->bounds().size.height;
    for (double y = kStep; y <= pin; y += kStep) frames.push_back(frameAt(centre, outer, y));
    for (double y = kStep; y < end; y += kStep) frames.push_back(frameAt(centre, page, y));
    for (double y = end; y > 0; y -= kStep) frames.push_back(frameAt(centre, page, y));
    frames.push_back(frameAt(centre, page, 0));
    for (double y = pin - kStep; y > 0; y -= kStep) frames.push_back(frameAt(centre, outer, y));
    frames.push_back(frameAt(centre, outer, 0));
    return frames;
}

// What a frame must do at the least: the share of a video row a 10-point
// step brings into view drawn from scratch (the uploader's avatar, name and
// the description, and the cover at the screen's width filling the rest of
// the row), and one frame copied.
double rawFrameMs(const RecommendFeed::Pictures& pictures, double rowHeight) {
    return PageFrames::rawScrollFloorMs(200, kStep, rowHeight, [&](cairo_t* cr, int i) {
        PageFrames::drawPictureRaw(cr, pictures.avatars[static_cast<std::size_t>(i) % pictures.avatars.size()],
                                   CGRectMake(10, 10, 35, 35), true);
        drawTextRaw(cr, "小鹿", 14, CGRectMake(55, 12, 200, 18), PageFrames::kScale);
        drawTextRaw(cr, "傍晚的海边，风很大，浪也很大。带上朋友一起去看日落吧", 14, CGRectMake(10, 52, 355, 40),
                    PageFrames::kScale);
        PageFrames::drawPictureRaw(cr, pictures.covers[static_cast<std::size_t>(i) % pictures.covers.size()],
                                   CGRectMake(0, 96, 375, std::max(211.0, rowHeight - 140)));
    });
}

void dragFigures() {
    TextLayoutEngine::setCurrent(TextLayoutEngine::pango());
    RecommendFeed::Pictures pictures;
    pictures.warm();
    answerCentre();
    CentreScreen centre;
    if (centre.videoCount() != size_t(kVideos)) {
        std::printf("the centre shows %zu videos, not %d: no drag figures\n", centre.videoCount(), kVideos);
        return;
    }
    auto page = centre.centre->tabView()->userVideoViewVc()->tableView();
    dragFrames(centre);  // warm: rows made, pictures resampled once
    const std::vector<double> frames = dragFrames(centre);
    const double raw = rawFrameMs(pictures, page->contentSize().height / kVideos);
    std::printf("pin at %.0f points, page of %.0f points\n", centre.centre->pinOffset(), page->contentSize().height);
    PageFrames::printScrollFigures("UserCentreScrollBench", "user centre of 200 videos dragged 10 pt/frame", frames,
                                   4, raw);
}

}  // namespace

int main(int argc, char** argv) {
    PageFrames::setUpProcess();
    NSRunLoop::mainRunLoop().bindToCurrentThread();
    registerViedoClasses();
    registerResultTransforms();
    std::printf("details %zu bytes, first page of %d videos %zu bytes\n", detailBytes().size(), kPageCount,
                firstPageBytes().size());
    BenchRatio::add({.figure = "details + first page: records / JSON parse alone",
                     .measured = {.work = repliesIntoRecords},
                     .baseline = {.work = parseJsonOnly},
                     .goal = 1.5,
                     .iterations = 100});
    int status = BenchRatio::runAll(argc, argv, "UserCentreScrollBench");
    dragFigures();
    RequestStubs::shared()->removeAll();
    NSRunLoop::mainRunLoop().runUntilIdle();
    SingletonRegistry::reset();
    return status;
}
