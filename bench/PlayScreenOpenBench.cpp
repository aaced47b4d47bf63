// Opening the play screen with a full "GetVideoInfoWithFirstPage" reply (20
// comments, 3 hot ones, 10 related videos), one core, with the app's text
// engine (Pango): the reply parsed and turned into the video record by the
// app's transform, the screen made and its view loaded, the reply applied
// and the table laid out for its first frame. Beside it, the least that
// work needs: the same reply parsed with nlohmann alone, then the rows that
// show on the first screen made, filled and laid out alone (goal <= 2x).
// What the previous iteration left (the screen, the rows) is let go before
// the timing on both sides: closing a screen is not part of opening one.
//
//   bench_PlayScreenOpenBench [--rounds=N]
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "../tests/Viedo/UI/Player/PlayScreenReply.h"
#include "App/ViedoRegistration.h"
#include "BenchRatio.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVResult.h"
#include "ProcessMemory.h"
#include "SingletonRegistry.h"
#include "TextLayoutEngine.h"
#include "UI/Player/Discuss/ZUVPlayDiscussCell.h"
#include "UI/Player/Info/ZUVPlayDiscussTitleCell.h"
#include "UI/Player/Info/ZUVPlayViedoInfoCell.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Player/ZUVPlayRelatedRecommendCell.h"
#include "UIScreen.h"

namespace {

constexpr double kPlayBenchScreenHeight = 667;

std::string fullReply() {
    PlayScreenReply reply;
    reply.comments = 20;
    reply.commentCount = 20;
    return reply.json().dump();
}

// The app's way: the reply step, the transform, the screen, its first layout.
struct OpenedScreen {
    std::shared_ptr<ZUVPlayController> screen;

    void close() { screen.reset(); }

    bool open(const std::string& text) {
        auto result = ZUVResult::create();
        Json parsed = Json::parse(text, nullptr, false);
        result->errcode = parsed.value("errcode", 0);
        result->success = result->errcode == 0;
        result->keepReply(std::move(parsed));
        result->selectorAnalysis = "changeVideoDetailsData";
        result->runTransform();

        auto opened = ZUVViedoInfo::create();
        opened->vid = 3001;
        opened->width = 640;
        opened->height = 360;
        screen = ZUVPlayController::create();
        screen->setInfoViedo(opened);
        screen->view()->setFrame(CGRectMake(0, 0, 375, kPlayBenchScreenHeight));
        screen->setIsLoadinginfo(false);
        screen->getViedoAndDiscussInfos(result, true);
        screen->view()->layoutIfNeeded();
        screen->tableView()->layoutIfNeeded();
        return screen->tableView()->visibleCells().size() > 3;
    }
};

// The rows the first screen shows, made and laid out on their own.
struct VisibleRows {
    std::shared_ptr<ZUVViedoInfo> video;
    std::vector<UITableViewCellPtr> cells;

    explicit VisibleRows(const std::string& text) {
        video = ZUVViedoInfo::recordFromDictionary(Json::parse(text)["data"]);
    }

    void clear() { cells.clear(); }

    double place(const UITableViewCellPtr& cell, double top) {
        CGSize fitting = cell->contentView()->systemLayoutSizeFittingSizeWithHorizontalFittingPriority(
            CGSizeMake(375, 0), UILayoutPriorityRequired, UILayoutPriorityFittingSizeLevel);
        cell->setFrame(CGRectMake(0, top, 375, fitting.height));
        cell->layoutIfNeeded();
        cells.push_back(cell);
        return top + fitting.height;
    }

    bool layOut(const std::string& text) {
        Json parsed = Json::parse(text, nullptr, false);
        if (!parsed.is_object()) return false;
        clear();
        double top = video->heightForVideoPlayView();
        auto info = ZUVBaseCell::cellFromTableView<ZUVPlayViedoInfoCell>(nullptr);
        info->setItem(video);
        top = place(info, top);
        auto related = ZUVBaseCell::cellFromTableView<ZUVPlayRelatedRecommendCell>(nullptr);
        related->setInfos(video->relatedVideos);
        related->setFrame(CGRectMake(0, top, 375, ZUVPlayRelatedRecommendCell::heightRelated()));
        related->layoutIfNeeded();
        cells.push_back(related);
        top += ZUVPlayRelatedRecommendCell::heightRelated();
        auto title = ZUVBaseCell::cellFromTableView<ZUVPlayDiscussTitleCell>(nullptr);
        title->setFrame(CGRectMake(0, top, 375, 35));
        title->layoutIfNeeded();
        cells.push_back(title);
        top += 35 + 20;
        for (std::size_t i = 0; i < video->hotCommentList.size() && top < kPlayBenchScreenHeight; ++i) {
            auto cell = ZUVBaseCell::cellFromTableView<ZUVPlayDiscussCell>(nullptr);
            cell->setItem(video->hotCommentList[i]);
            top = place(cell, top);
        }
        return cells.size() > 3;
    }
};

}  // namespace

int main(int argc, char** argv) {
    char home[] = "/tmp/quavel-bench-play-XXXXXX";
    if (!mkdtemp(home)) return 2;
    setenv("QUAVEL_HOME", home, 1);
    ProcessMemory::keepFreedMemory();
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, kPlayBenchScreenHeight));
    UIScreen::mainScreen()->setScale(2);
    TextLayoutEngine::setCurrent(TextLayoutEngine::pango());
    registerViedoClasses();
    registerResultTransforms();

    const std::string reply = fullReply();
    OpenedScreen opened;
    VisibleRows rows(reply);
    BenchRatio::add({.figure = "open with a full reply to the first layout / nlohmann parse + visible rows",
                     .measured = {.work = [&] { return opened.open(reply); }, .setUp = [&] { opened.close(); }},
                     .baseline = {.work = [&] { return rows.layOut(reply); }, .setUp = [&] { rows.clear(); }},
                     .goal = 2,
                     .iterations = 10,
                     .countInstructions = true});
    int status = BenchRatio::runAll(argc, argv, "PlayScreenOpenBench");
    opened.screen.reset();
    rows.cells.clear();
    SingletonRegistry::reset();
    return status;
}
