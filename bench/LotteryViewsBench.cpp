// The lottery's detail header at 2 pixels a point, one core, with the app's
// text engine (Pango), drawn through the frame compositor, each beside the
// same drawn with raw Cairo and Pango calls:
//
//   count-down tick: one second of the count-down of a sold-out issue (only
//     the total label's text changes and is redrawn) beside the label's
//     strip painted and its text drawn by hand (goal <= 1 ms, <= 1.5x)
//   header with 25 numbers: a header made for an issue the user joined with
//     25 snatch numbers and the grid open (20 items), laid out and drawn
//     whole, beside the picture, texts and grid drawn by hand (goal 4 ms)
//
//   bench_LotteryViewsBench [--rounds=N]
#include <cairo.h>

#include <memory>
#include <string>

#include "BenchRatio.h"
#include "Clock.h"
#include "FrameCompositor.h"
#include "RawText.h"
#include "RecommendFeed.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"
#include "TextLayoutEngine.h"
#include "UI/SnatchTreasure/ZUVSnatchTreasureDetailHeader.h"
#include "UIScreen.h"

namespace {

constexpr double kScale = 2;
constexpr int kWidth = 750, kHeight = 1334;
constexpr int kNumbers = 25;

std::shared_ptr<ZUVTreasureModel> issue(int64_t winState, int joined) {
    std::string numbers;
    for (int i = 0; i < joined; ++i) numbers += (i ? "," : "") + std::to_string(10000001 + i);
    auto model = ZUVTreasureModel::recordFromDictionary(
        {{"issue", 20160620}, {"title", "蓝牙耳机"}, {"winState", winState}, {"totalCnt", 200}, {"remainCnt", 0},
         {"endTime", static_cast<int64_t>(Clock::wallTime()) + 1000000}, {"joinState", joined > 0},
         {"joinCnt", joined}});
    if (joined > 0) model->joinNumbers = numbers;
    model->isCheckJoinNums = joined > 0;
    return model;
}

struct HeaderScreen {
    UIViewPtr root = UIView::create(CGRectMake(0, 0, 375, 667));
    std::shared_ptr<ZUVSnatchTreasureDetailHeader> header;
    FrameCompositor compositor;

    HeaderScreen() {
        compositor.setSize(kWidth, kHeight);
        root->setBackgroundColor(UIColor::whiteColor());
    }
    ~HeaderScreen() {
        if (header) header->stopTimer();
    }
    void show(const std::shared_ptr<ZUVTreasureModel>& model) {
        if (header) {
            header->stopTimer();
            header->removeFromSuperview();
        }
        header = ZUVSnatchTreasureDetailHeader::create();
        header->setTreasureInfo(model);
        header->setFrame(CGRectMake(0, 0, 375, ZUVSnatchTreasureDetailHeader::heightForViewWithInfoModel(model)));
        root->addSubview(header);
        root->layoutIfNeeded();
        header->collectionView()->layoutIfNeeded();
        compositor.composite({{root->layer(), CGPointZero}}, kScale);
    }
    bool tick() {
        header->downCount();
        root->layoutIfNeeded();
        compositor.composite({{root->layer(), CGPointZero}}, kScale);
        return header->secondsLeft() > 0;
    }
    bool whole(const std::shared_ptr<ZUVTreasureModel>& model) {
        show(model);
        return header->collectionView()->visibleCells().size() == 20;
    }
};

struct RawScreen {
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    int64_t seconds = 1000000;
    ~RawScreen() { cairo_surface_destroy(frame); }

    void fill(cairo_t* cr, CGRect rect, double grey) {
        cairo_save(cr);
        cairo_scale(cr, kScale, kScale);
        cairo_set_source_rgb(cr, grey, grey, grey);
        cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    bool tick() {
        --seconds;
        cairo_t* cr = cairo_create(frame);
        const CGRect label = CGRectMake(10, 290, 150, 12);
        fill(cr, label, 1);
        drawTextRaw(cr, "揭晓倒计时 " + std::to_string(seconds / 3600) + ":" + std::to_string(seconds / 60 % 60) + ":" +
                            std::to_string(seconds % 60),
                    12, label, kScale);
        cairo_destroy(cr);
        return true;
    }
    bool whole() {
        cairo_t* cr = cairo_create(frame);
        fill(cr, CGRectMake(0, 0, 375, 667), 1);
        fill(cr, CGRectMake(0, 0, 375, 200), 0.8);
        drawTextRaw(cr, "进行中 第20160620期 蓝牙耳机", 17, CGRectMake(10, 220, 355, 50), kScale);
        drawTextRaw(cr, "总需200", 12, CGRectMake(10, 290, 100, 12), kScale);
        drawTextRaw(cr, "剩余0", 12, CGRectMake(320, 290, 45, 12), kScale);
        fill(cr, CGRectMake(10, 307, 355, 4), 0.91);
        drawTextRaw(cr, "您参与了25份", 14, CGRectMake(10, 326, 150, 14), kScale);
        drawTextRaw(cr, "查看夺号", 12, CGRectMake(310, 326, 55, 14), kScale);
        const double cell = 355.0 / 5;
        for (int i = 0; i < 20; ++i)
            drawTextRaw(cr, i == 19 ? "查看全部" : std::to_string(10000001 + i), 12,
                        CGRectMake(10 + cell * (i % 5), 345 + 32 * (i / 5) + 9, cell, 14), kScale);
        cairo_destroy(cr);
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    Sandbox::setHome(Sandbox::makeTemporaryHome());
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
    UIScreen::mainScreen()->setScale(kScale);
    TextLayoutEngine::setCurrent(TextLayoutEngine::pango());
    RawScreen raw;
    auto counting = std::make_shared<HeaderScreen>();
    counting->show(issue(1, 0));
    auto joined = issue(0, kNumbers);
    auto whole = std::make_shared<HeaderScreen>();

    BenchRatio::add({.figure = "count-down tick (goal 1 ms) / raw",
                     .measured = {.work = [&] { return counting->tick(); }},
                     .baseline = {.work = [&] { return raw.tick(); }},
                     .goal = 1.5,
                     .iterations = 60});
    BenchRatio::add({.figure = "header with 25 numbers laid out and drawn (goal 4 ms) / raw",
                     .measured = {.work = [&] { return whole->whole(joined); }},
                     .baseline = {.work = [&] { return raw.whole(); }},
                     .goal = 0,
                     .iterations = 10});
    int status = BenchRatio::runAll(argc, argv, "LotteryViewsBench");
    counting.reset();
    whole.reset();
    SingletonRegistry::reset();
    return status;
}
