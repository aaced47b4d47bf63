// The live page's grid beside the raw libraries doing the same work:
//
//   a "GetHotLiveVideo" reply of 20 rooms, its partner reply relayed as
//     JSON text, made into room records by the client's transform, beside
//     nlohmann parsing the same bytes twice (the reply, then the text
//     inside it) alone; goal <= 1.5 x
//   the live page as the app's home tab shows it (the app itself against
//     the local server, bench/AppOnLocalServer.h), read down and back by
//     finger strokes of 7.2 to 7.4 points a frame and by drags let go into
//     flings, at 2 pixels a point with the app's text engine (Pango): the
//     main thread's CPU time per frame, median and 90th percentile (goals
//     2 ms and 4 ms), the share of the screen a frame paints and the
//     pixels it moves
//   the followed-anchors page's list of 100 anchor rows, the first two on
//     air with their discs pulsing, scrolled 10 points a frame back and
//     forth at the top at 2 pixels a point (so both pulsing rows stay in
//     view): the main thread's CPU time per frame, median and 90th
//     percentile; goal 4 ms, printed beside the raw drawing of the same
//     (the share of a row the step brings into view: avatar in its circle
//     and ring, nickname, live mark, description, the follow button; the
//     two avatars redrawn under their translucent discs) and a frame's copy
//   the live page's first frame after its three replies (the header with
//     the carousel and the strip of five followed anchors, and the rooms
//     of one screen) laid out and composited at 2 pixels a point, beside
//     raw Cairo and Pango drawing the same covers, avatars and texts;
//     goal <= 1.5 x
//   the carousel moving one page as its timer does (0.3 s at 60 frames a
//     second): the main thread's CPU time per frame, median and 90th
//     percentile; goal 4 ms
//
//   bench_LiveGridBench [--rounds=N]
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "AppOnLocalServer.h"
#include "BenchRatio.h"
#include "CannedReplies.h"
#include "Common/Layout/UICollectionViewDelegateEqualLayout.h"
#include "Common/Layout/UICollectionViewEqualLayout.h"
#include "Json.h"
#include "NSRunLoop.h"
#include "PageFrames.h"
#include "RawText.h"
#include "RecommendFeed.h"
#include "SingletonRegistry.h"
#include "TextLayoutEngine.h"
#include "Common/Base/ZUVBaseCell.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"
#include "UI/Live/Model/ZUVLiveInfo.h"
#include "UI/Live/Rows/ZUVLiveFollowCell.h"
#include "UI/Live/Model/ZUVLiveRollPageInfo.h"
#include "UI/Live/Views/UICarouselLoopView.h"
#include "UI/Live/Views/ZUVCollectionLiveCell.h"
#include "UI/Live/Views/ZUVLiveHeaderView.h"
#include "UI/Live/ZUVOneLiveController.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UIColor.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"

namespace {

constexpr int kReplyRooms = 20;
constexpr double kStep = 10;
constexpr double kSpacing = 6;

Json roomJson(int i) {
    return {{"scid", 7001 + i},
            {"memberid", std::to_string(880001 + i)},
            {"title", i % 3 ? RecommendFeed::kDescription : "晚间一起做手工"},
            {"desc", "直播间简介"},
            {"status", i % 2 ? 11 : 10},
            {"online", 1268 + i * 97},
            {"nickname", "主播" + std::to_string(i)},
            {"avatar", RecommendFeed::avatarUrl(i)},
            {"isfocus", i % 4 == 0},
            {"playurl", "http://127.0.0.1/media/video/" + std::to_string(3001 + i) + ".mp4"},
            {"covers", {{"b", RecommendFeed::coverUrl(i)}, {"s", RecommendFeed::coverUrl(i + 1)}}}};
}

const std::string& replyBytes() {
    static const std::string bytes = [] {
        Json list = Json::array();
        for (int i = 0; i < kReplyRooms; ++i) list.push_back(roomJson(i));
        Json partner = {{"result", 1}, {"data", {{"list", list}}}};
        return Json({{"errcode", 0}, {"errmsg", ""}, {"data", {{"response", partner.dump()}}}}).dump();
    }();
    return bytes;
}

bool replyIntoRooms() {
    auto result = CannedReplies::resultOf(replyBytes(), "changeHotLiveVideoData");
    return result->data.isList() && result->data.list().size() == size_t(kReplyRooms);
}

bool parseJsonTwice() {
    Json reply = Json::parse(replyBytes());
    Json partner = Json::parse(reply["data"]["response"].get_ref<const std::string&>());
    benchmark::DoNotOptimize(partner);
    return partner["data"]["list"].size() == size_t(kReplyRooms);
}

// --- the live page as the home tab shows it ---------------------------------

// The live page as the home tab shows it, read down and back.
void liveFigures(AppOnLocalServer::App& app) {
    if (!app.showHomePage([](const ZUVBarItem& item) { return item.vtid == ZUVBarItem::kLiveVtid; })) return;
    app.shot("live");
    AppOnLocalServer::printReading(app, "LiveGridBench", "home 直播");
}

// --- the followed anchors with two rows pulsing ------------------------------

constexpr int kFollowedAnchors = 100;
constexpr int kFollowFrames = 120;

class FollowedAnchors : public UITableViewDataSource, public UITableViewDelegate {
public:
    FollowedAnchors() {
        for (int i = 0; i < kFollowedAnchors; ++i) {
            auto anchor = ZUVLiveFollowsInfo::create();
            anchor->memberid = std::to_string(880001 + i);
            anchor->nickname = "主播" + std::to_string(i);
            anchor->desc = i % 3 ? RecommendFeed::kDescription : "晚间一起做手工";
            anchor->avatar = RecommendFeed::avatarUrl(i);
            anchor->statusLive = i < 2 ? 10 : (i % 2 ? 11 : 0);
            anchor->isfocus = true;
            anchors.push_back(anchor);
        }
    }
    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) override { return kFollowedAnchors; }
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table, NSIndexPath path) override {
        auto cell = ZUVBaseCell::cellFromTableView<ZUVLiveFollowCell>(table);
        cell->setInfo(anchors[static_cast<std::size_t>(path.row)]);
        return cell;
    }
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath) override {
        return ZUVLiveFollowCell::heightForCell();
    }

    std::vector<std::shared_ptr<ZUVLiveFollowsInfo>> anchors;
};

// The least such a frame does: the share of a row the step brings into
// view, the two pulsing avatars redrawn with their discs, a frame copied.
double rawFollowFrameMs(const RecommendFeed::Pictures& pictures) {
    const double row = ZUVLiveFollowCell::heightForCell();
    const double floor = PageFrames::rawScrollFloorMs(200, kStep, row, [&](cairo_t* cr, int i) {
        const std::size_t picture = static_cast<std::size_t>(i) % pictures.avatars.size();
        PageFrames::drawPictureRaw(cr, pictures.avatars[picture], CGRectMake(10, 12.5, 40, 40), true);
        cairo_set_source_rgb(cr, 0.9, 0.27, 0.24);
        cairo_arc(cr, 30 * PageFrames::kScale, 32.5 * PageFrames::kScale, 23 * PageFrames::kScale, 0, 6.2832);
        cairo_stroke(cr);
        drawTextRaw(cr, "主播" + std::to_string(i), 14, CGRectMake(60, 17.5, 120, 15), PageFrames::kScale);
        drawTextRaw(cr, "直播中", 10, CGRectMake(185, 18, 33, 14), PageFrames::kScale);
        drawTextRaw(cr, RecommendFeed::kDescription, 11, CGRectMake(60, 37.5, 245, 14), PageFrames::kScale);
        cairo_rectangle(cr, 315 * PageFrames::kScale, 20 * PageFrames::kScale, 50 * PageFrames::kScale,
                        25 * PageFrames::kScale);
        cairo_stroke(cr);
        drawTextRaw(cr, "已关注", 11, CGRectMake(322, 25, 40, 15), PageFrames::kScale);
    });
    PageFrames::RawFrame raw;
    std::vector<double> discs;
    for (int i = 0; i < 200; ++i) {
        const double start = threadCpuMs();
        for (int pulsing = 0; pulsing < 2; ++pulsing) {
            const double top = 12.5 + pulsing * row;
            PageFrames::drawPictureRaw(raw.cr, pictures.avatars[static_cast<std::size_t>(pulsing)],
                                       CGRectMake(10, top, 40, 40), true);
            cairo_set_source_rgba(raw.cr, 0.9, 0.27, 0.24, (i % 10) / 10.0);
            cairo_arc(raw.cr, 30 * PageFrames::kScale, (top + 20) * PageFrames::kScale,
                      20 * PageFrames::kScale * ((i % 10) / 10.0), 0, 6.2832);
            cairo_fill(raw.cr);
        }
        cairo_surface_flush(raw.surface);
        discs.push_back(threadCpuMs() - start);
    }
    return floor + median(discs);
}

void followFigures() {
    TextLayoutEngine::setCurrent(TextLayoutEngine::pango());
    RecommendFeed::Pictures pictures;
    pictures.warm();
    auto anchors = std::make_shared<FollowedAnchors>();
    auto root = UIView::create(CGRectMake(0, 0, 375, 667));
    auto table = UITableView::create(CGRectMake(0, 0, 375, 667), UITableViewStylePlain);
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    table->setDataSource(anchors);
    table->setDelegate(anchors);
    root->addSubview(table);
    PageFrames::Screen screen(root);
    screen.frame();
    std::vector<double> frames;
    for (int i = 0; i < kFollowFrames; ++i) {
        const double start = threadCpuMs();
        table->setContentOffset(CGPointMake(0, i % 2 ? kStep : 0));
        screen.frame();
        frames.push_back(threadCpuMs() - start);
    }
    PageFrames::printScrollFigures("LiveGridBench", "followed anchors, 2 rows pulsing, scrolled 10 pt/frame", frames, 4,
                                   rawFollowFrameMs(pictures));
}

// --- the live page's first frame and its carousel ---------------------------

constexpr int kFollows = 5;
constexpr int kCarouselItems = 3;

// A live page given the three replies' lists, as its join step leaves it.
struct LivePage {
    std::shared_ptr<ZUVOneLiveController> page = ZUVOneLiveController::create();
    std::unique_ptr<PageFrames::Screen> screen;

    LivePage() {
        auto view = page->view();
        auto& model = *page->modelController();
        for (int i = 0; i < kReplyRooms; ++i) model.arrayInfos.push_back(ZUVLiveInfo::recordFromDictionary(roomJson(i)));
        for (int i = 0; i < kCarouselItems; ++i) {
            auto item = ZUVLiveRollPageInfo::create();
            item->type = ZUVRollTypeVideo;
            item->imgUrl = RecommendFeed::coverUrl(i + 2);
            model.arrayPages.push_back(item);
        }
        for (int i = 0; i < kFollows; ++i) {
            auto anchor = ZUVLiveFollowsInfo::create();
            anchor->memberid = std::to_string(990001 + i);
            anchor->avatar = RecommendFeed::avatarUrl(i);
            anchor->statusLive = i % 2 ? 11 : 10;
            model.arrayFollows.push_back(anchor);
        }
        model.page = 1;
        page->collectView()->reloadData();
        screen = std::make_unique<PageFrames::Screen>(view);
    }
    bool frame() {
        screen->frame();
        return page->headerView() && !page->collectView()->visibleCells().empty();
    }
};

// The same first frame drawn raw: the carousel's picture, the strip's
// caption and avatars, and the two rows of rooms under them.
bool rawLivePage(const RecommendFeed::Pictures& pictures, PageFrames::RawFrame& raw, int shift) {
    cairo_t* cr = raw.cr;
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_paint(cr);
    const double carousel = ZUVLiveHeaderView::heightCarousel();
    const auto picture = [&](int i) { return static_cast<std::size_t>(i + shift) % pictures.covers.size(); };
    PageFrames::drawPictureRaw(cr, pictures.covers[picture(2)], CGRectMake(0, 0, 375, carousel));
    drawTextRaw(cr, "关注", 16, CGRectMake(13, carousel, 150, 65), PageFrames::kScale);
    for (int i = 0; i < kFollows; ++i)
        PageFrames::drawPictureRaw(cr, pictures.avatars[picture(i)], CGRectMake(84 + 56.0 * i, carousel + 12.5, 40, 40),
                                   true);
    const double column = (375 - 3 * kSpacing) / 2;
    const double top = carousel + ZUVLiveHeaderView::kFollowHeight + kSpacing;
    for (int i = 0; i < 4; ++i) {
        const double x = kSpacing + (i % 2) * (column + kSpacing);
        const double y = top + (i / 2) * (column + 70);
        PageFrames::drawPictureRaw(cr, pictures.covers[picture(i)], CGRectMake(x, y, column, column));
        PageFrames::drawPictureRaw(cr, pictures.avatars[picture(i)], CGRectMake(x + 5, y + column - 10, 30, 30), true);
        drawTextRaw(cr, "主播" + std::to_string(i), 11, CGRectMake(x + 40, y + column, 80, 20), PageFrames::kScale);
        drawTextRaw(cr, std::to_string(1268 + i), 11, CGRectMake(x + column - 40, y + column, 35, 20),
                    PageFrames::kScale);
        drawTextRaw(cr, RecommendFeed::kDescription, 12, CGRectMake(x + 10, y + column + 28, column - 20, 34),
                    PageFrames::kScale);
    }
    cairo_surface_flush(raw.surface);
    return true;
}

// The page of the latest round; let go before the singletons.
std::unique_ptr<LivePage> freshLivePage;

void addLivePageComparison(const RecommendFeed::Pictures& pictures, PageFrames::RawFrame& raw) {
    static int shift = 0;
    BenchRatio::add({.figure = "live page first frame after its replies / raw",
                     .measured = {.work = [] { return freshLivePage->frame(); },
                                  .setUp = [] { freshLivePage = std::make_unique<LivePage>(); }},
                     .baseline = {.work = [&pictures, &raw] { return rawLivePage(pictures, raw, ++shift); }},
                     .goal = 1.5,
                     .iterations = 10});
}

// The carousel stepping one page as its timer does, frame by frame.
void carouselFigures() {
    auto root = UIView::create(CGRectMake(0, 0, 375, 667));
    auto carousel = UICarouselLoopView::create(CGRectMake(0, 0, 375, ZUVLiveHeaderView::heightCarousel()));
    std::vector<UICarouselLoopView::Item> items;
    for (int i = 0; i < kCarouselItems; ++i) {
        auto item = ZUVLiveRollPageInfo::create();
        item->imgUrl = RecommendFeed::coverUrl(i);
        items.push_back(item);
    }
    root->addSubview(carousel);
    carousel->setArrayInfos(items);
    PageFrames::Screen screen(root);
    screen.frame();
    const auto grid = carousel->collectionView();
    constexpr int kFramesPerStep = 18;  // 0.3 s at 60 frames a second
    std::vector<double> frames;
    for (int round = 0; round < 20; ++round) {
        const double from = 375.0 * (1 + round % kCarouselItems);
        for (int frame = 1; frame <= kFramesPerStep; ++frame) {
            const double start = threadCpuMs();
            grid->setContentOffset(CGPointMake(from + 375.0 * frame / kFramesPerStep, 0));
            screen.frame();
            frames.push_back(threadCpuMs() - start);
        }
    }
    PageFrames::printFigure("LiveGridBench", "live carousel page move", "median ms", median(frames), 4, 0);
    PageFrames::printFigure("LiveGridBench", "live carousel page move", "p90 ms", percentile(frames, 0.9), 4, 0);
}

}  // namespace

int main(int argc, char** argv) {
    AppOnLocalServer::LocalServer server;  // before this process starts a thread
    PageFrames::setUpProcess();
    NSRunLoop::mainRunLoop().bindToCurrentThread();
    registerViedoClasses();
    registerResultTransforms();

    std::printf("GetHotLiveVideo reply of %d rooms: %zu bytes\n", kReplyRooms, replyBytes().size());
    BenchRatio::add({.figure = "GetHotLiveVideo reply: rooms / JSON parse of reply and response alone",
                     .measured = {.work = replyIntoRooms},
                     .baseline = {.work = parseJsonTwice},
                     .goal = 1.5,
                     .iterations = 200});
    TextLayoutEngine::setCurrent(TextLayoutEngine::pango());
    RecommendFeed::Pictures pictures;
    pictures.warm();
    PageFrames::RawFrame raw;
    addLivePageComparison(pictures, raw);
    int status = BenchRatio::runAll(argc, argv, "LiveGridBench");
    followFigures();
    carouselFigures();
    freshLivePage.reset();
    NSRunLoop::mainRunLoop().runUntilIdle();
    AppOnLocalServer::withApp(server.port(), liveFigures);
    SingletonRegistry::reset();
    return status;
}
