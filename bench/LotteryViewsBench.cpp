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
//   detail page scrolled: the issue's detail page with 40 join records
//     scrolled 10 points a frame (rows coming into view laid out and
//     drawn), beside the frame moved by hand and the exposed strip's row
//     drawn with raw Cairo and Pango (goal <= 4 ms a frame, <= 1.5x)
//
//   bench_LotteryViewsBench [--rounds=N]
#include <cairo.h>

#include <cstring>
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
#include "UI/SnatchTreasure/ZUVSnatchTreasureDetailController.h"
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

// The detail page of a running issue with 40 join records, scrolled down
// and back up 10 points a frame.
struct DetailScreen {
    std::shared_ptr<ZUVSnatchTreasureDetailController> page = ZUVSnatchTreasureDetailController::create();
    FrameCompositor compositor;
    double offset = 0, step = 10;

    DetailScreen() {
        compositor.setSize(kWidth, kHeight);
        auto model = ZUVTreasureModel::create();
        model->issue = 20160620;
        page->setTreasureModel(model);
        page->view()->setFrame(CGRectMake(0, 0, 375, 667));
        Json records = Json::array();
        for (int i = 0; i < 40; ++i)
            records.push_back({{"uid", 30001 + i}, {"nick", "参与者" + std::to_string(i + 1)}, {"head", ""},
                               {"joinCnt", i % 7 + 1}, {"time", 1466400000 + i * 60}});
        page->handleDuobaoDetaiInfo({{"issue", 20160620}, {"goodsid", 31}, {"title", "蓝牙耳机"}, {"winState", 0},
                                     {"totalCnt", 200}, {"remainCnt", 80}, {"richBang", Json::array({records[0]})},
                                     {"offerBang", Json::array({records[1]})}, {"joinUserList", records}});
        page->view()->layoutIfNeeded();
        compositor.composite({{page->view()->layer(), CGPointZero}}, kScale);
    }
    ~DetailScreen() {
        if (page->tableHeaderView()) page->tableHeaderView()->stopTimer();
    }
    bool frame() {
        const double bottom = page->tableView()->contentSize().height - 667;
        if (offset + step > bottom || offset + step < 0) step = -step;
        offset += step;
        page->tableView()->setContentOffset(CGPointMake(0, offset));
        page->view()->layoutIfNeeded();
        compositor.composite({{page->view()->layer(), CGPointZero}}, kScale);
        return bottom > 0;
    }
};

// The frame moved up 20 pixels and the exposed strip's join row drawn.
struct RawScroll {
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    int row = 0;
    ~RawScroll() { cairo_surface_destroy(frame); }
    bool frameStep() {
        cairo_surface_flush(frame);
        unsigned char* pixels = cairo_image_surface_get_data(frame);
        const int stride = cairo_image_surface_get_stride(frame);
        const int shift = static_cast<int>(10 * kScale);
        std::memmove(pixels, pixels + shift * stride, static_cast<std::size_t>((kHeight - shift) * stride));
        cairo_surface_mark_dirty(frame);
        cairo_t* cr = cairo_create(frame);
        cairo_rectangle(cr, 0, kHeight - shift, kWidth, shift);
        cairo_clip(cr);
        cairo_scale(cr, kScale, kScale);
        const double top = 667 - 70;
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
        cairo_arc(cr, 35, top + 35, 25, 0, 6.2832);
        cairo_fill(cr);
        cairo_identity_matrix(cr);
        ++row;
        drawTextRaw(cr, "参与者" + std::to_string(row % 40 + 1), 14, CGRectMake(70, top + 20, 290, 14), kScale);
        drawTextRaw(cr, "参与" + std::to_string(row % 7 + 1) + "份", 11, CGRectMake(70, top + 39, 60, 11), kScale);
        drawTextRaw(cr, "2016-06-20 13:20:00", 11, CGRectMake(135, top + 39, 150, 11), kScale);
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
    auto detail = std::make_shared<DetailScreen>();
    RawScroll rawScroll;
    BenchRatio::add({.figure = "detail page scrolled 10 pt a frame (goal 4 ms) / raw",
                     .measured = {.work = [&] { return detail->frame(); }},
                     .baseline = {.work = [&] { return rawScroll.frameStep(); }},
                     .goal = 1.5,
                     .iterations = 60});
    int status = BenchRatio::runAll(argc, argv, "LotteryViewsBench");
    counting.reset();
    whole.reset();
    detail.reset();
    SingletonRegistry::reset();
    return status;
}
