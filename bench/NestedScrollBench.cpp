// A person's snatch page (the nested-scroll page) with 40 running issues in
// its first tab, composited at 2 pixels a point:
//
//   one drag of 10 points a frame that collapses the header and then moves
//     the child list, outer table and child moved together as one pan moves
//     them (the outer offset held at its collapse, the child taking the
//     rest); the main thread's CPU time per frame, median and 90th
//     percentile; goal 4 ms
//   beside the same child list alone, full screen, scrolled the same
//     distance 10 points a frame; the nested page's median over the plain
//     list's; goal <= 1.3 x
//
//   bench_NestedScrollBench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "CannedReplies.h"
#include "Json.h"
#include "Median.h"
#include "NSRunLoop.h"
#include "PageFrames.h"
#include "RecommendFeed.h"
#include "SingletonRegistry.h"
#include "TextLayoutEngine.h"
#include "ThreadCpuTime.h"
#include "UI/SnatchTreasure/ZUVPrizeWinner.h"
#include "UI/SnatchTreasure/ZUVSnatchRecordController.h"
#include "UI/SnatchTreasure/ZUVSnatchTreaureUserController.h"
#include "UIWindow.h"

namespace {

constexpr int kIssues = 40;
constexpr double kStep = 10;

std::string snatchReply() {
    Json running = Json::array();
    for (int i = 0; i < kIssues; ++i) {
        running.push_back({{"issue", 7000 + i},
                           {"goodsid", 31},
                           {"title", "蓝牙耳机 第" + std::to_string(7000 + i) + "期"},
                           {"img", RecommendFeed::coverUrl(i)},
                           {"winState", 0},
                           {"totalCnt", 200},
                           {"remainCnt", 80},
                           {"joinCnt", 3},
                           {"joinNumbers", "10000001,10000002,10000003"}});
    }
    return Json{{"errcode", 0}, {"data", {{"curList", running}, {"hisList", Json::array()}}}}.dump();
}

void answerRecords() {
    CannedReplies::answerEverythingEmpty();
    RequestStubs::shared()->stub(RequestStubs::pathIs("/qvapi/GetUserDuobaoList"),
                                 StubbedReply::bytes(snatchReply(), "application/json"));
}

double frameMs(PageFrames::Screen& screen, const std::function<void()>& move) {
    const double start = threadCpuMs();
    move();
    screen.frame();
    return threadCpuMs() - start;
}

// The nested page: `distance` points of drag, split as one pan splits them.
std::vector<double> nestedFrames(const std::shared_ptr<ZUVSnatchTreaureUserController>& page,
                                 PageFrames::Screen& screen, double distance) {
    auto outer = page->tableView();
    auto child = page->conrollersArray().front()->tableView();
    outer->setContentOffset(CGPointZero);
    child->setContentOffset(CGPointZero);
    page->canScroll = true;  // handed back from the last round
    screen.frame();
    const double collapse = static_cast<double>(page->maxScrollOffsetY);
    std::vector<double> frames;
    for (double moved = kStep; moved <= distance; moved += kStep) {
        frames.push_back(frameMs(screen, [&] {
            outer->setContentOffset(CGPointMake(0, std::min(moved, collapse)));
            if (moved > collapse) child->setContentOffset(CGPointMake(0, moved - collapse));
        }));
    }
    return frames;
}

std::vector<double> plainFrames(const std::shared_ptr<UITableView>& table, PageFrames::Screen& screen, double distance) {
    table->setContentOffset(CGPointZero);
    screen.frame();
    std::vector<double> frames;
    for (double moved = kStep; moved <= distance; moved += kStep)
        frames.push_back(frameMs(screen, [&] { table->setContentOffset(CGPointMake(0, moved)); }));
    return frames;
}

UIViewPtr inWindow(const UIViewPtr& view) {
    auto window = UIWindow::create(CGRectMake(0, 0, PageFrames::kWidth / PageFrames::kScale,
                                              PageFrames::kHeight / PageFrames::kScale));
    window->setHidden(false);
    view->setFrame(window->bounds());
    window->addSubview(view);
    return window;
}

void dragFigures() {
    TextLayoutEngine::setCurrent(TextLayoutEngine::pango());
    RecommendFeed::Pictures pictures;
    pictures.warm();
    answerRecords();
    auto& loop = NSRunLoop::mainRunLoop();

    auto person = ZUVPrizeWinner::create();
    person->uid = 20001;
    person->nick = "小鹿";
    person->head = RecommendFeed::avatarUrl(1);
    auto page = ZUVSnatchTreaureUserController::create();
    page->setSnatchUserInfo(person);
    // In windows of their own: a pull header starts its refresh (the
    // records request) only on screen.
    PageFrames::Screen nested{inWindow(page->view())};
    loop.runUntilIdle();
    nested.frame();

    auto alone = ZUVSnatchRecordController::create();
    alone->uid = 20001;
    PageFrames::Screen plain{inWindow(alone->view())};
    loop.runUntilIdle();
    plain.frame();

    // Each list asks for its records once its pull header has slid in.
    auto child = page->conrollersArray().front()->tableView();
    for (int wait = 0; wait < 250 && (child->contentSize().height < 1000 ||
                                      alone->tableView()->contentSize().height < 1000); ++wait) {
        loop.runFor(0.02);
        nested.frame();
        plain.frame();
    }
    const double distance = child->contentSize().height - child->bounds().size.height;
    if (distance < 1000) {
        std::printf("the records list is %.0f points: no drag figures\n", child->contentSize().height);
        return;
    }
    nestedFrames(page, nested, distance);  // warm: rows made, pictures drawn once
    const double childEnd = page->conrollersArray().front()->tableView()->contentOffset().y;
    const double childAsked = std::floor(distance / kStep) * kStep - static_cast<double>(page->maxScrollOffsetY);
    if (std::abs(childEnd - childAsked) > 1) {
        // The page's hand-over between outer table and child kept the child
        // from following the drag: a figure would time frames that move little.
        std::printf("the child list stopped at %.0f of %.0f points: no drag figures\n", childEnd, childAsked);
        return;
    }
    plainFrames(alone->tableView(), plain, distance);
    const std::vector<double> nestedMs = nestedFrames(page, nested, distance);
    const std::vector<double> plainMs = plainFrames(alone->tableView(), plain, distance);
    std::printf("drag of %.0f points, collapse at %lld\n", distance, static_cast<long long>(page->maxScrollOffsetY));
    PageFrames::printScrollFigures("NestedScrollBench", "snatch page: outer table and child dragged 10 pt/frame",
                                   nestedMs, 4, median(plainMs));
    PageFrames::printScrollFigures("NestedScrollBench", "the child list alone scrolled 10 pt/frame", plainMs, 4,
                                   median(plainMs));
    const double ratio = median(plainMs) > 0 ? median(nestedMs) / median(plainMs) : 0;
    std::printf("%-52s %-10s %8.3f   goal %.3f\n", "nested page / plain list, median frame", "ratio", ratio, 1.3);
    std::printf("FIGURE\t%s\t%s\t%s\t%.3f\t%.3f\n", "NestedScrollBench", "nested page / plain list, median frame",
                "ratio", ratio, 1.3);
}

}  // namespace

int main(int, char**) {
    PageFrames::setUpProcess();
    NSRunLoop::mainRunLoop().bindToCurrentThread();
    registerViedoClasses();
    registerResultTransforms();
    dragFigures();
    RequestStubs::shared()->removeAll();
    NSRunLoop::mainRunLoop().runUntilIdle();
    SingletonRegistry::reset();
    return 0;
}
