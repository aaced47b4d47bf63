// The lottery's detail header at 2 pixels a point, one core, with the app's
// text engine (Pango), drawn through the frame compositor, each beside the
// same drawn with raw Cairo and Pango calls:
//
//   count-down tick: one second of the count-down of a sold-out issue (the
//     total label's text changes; its digits that changed are drawn again)
//     beside the label's strip painted and the same text laid out and drawn
//     by hand (goal <= 1 ms, <= 1.5x)
//   header with 25 numbers: a header made for an issue the user joined with
//     25 snatch numbers and the grid open (20 items), laid out and drawn
//     whole, beside the picture, texts and grid drawn by hand (goal 4 ms)
//   detail page scrolled: the issue's detail page with 40 join records
//     scrolled 10 points a frame down to its end and back (rows coming into
//     view laid out and drawn), beside the content moved by hand between
//     the page's bars, the exposed strip copied from the rows' pictures
//     (each drawn once with raw Cairo and Pango as it comes into view) and,
//     while the navigation bar fades in, its area laid again with the bar
//     painted over it (goal <= 4 ms a frame, <= 1.5x)
//   all issues scrolled: the pop-up's "全部" page (345 x 432 points) with 40
//     running issues scrolled 10 points a frame, beside the frame moved by
//     hand and the exposed row (picture, title, progress text and bar,
//     button) drawn with raw Cairo and Pango (goal <= 4 ms a frame, <= 1.5x)
//   my snatch page scrolled: the "我的" page with the address row, 20
//     running issues (two with their number grids open) and 10 drawn ones,
//     scrolled the same way beside the same raw row (goal <= 4 ms a frame,
//     <= 1.5x)
//   the lottery pop-up as the app shows it (the app itself against the
//     local server, bench/AppOnLocalServer.h), opened by a tap on the home
//     tab's lottery button, its "全部" page in the pop-up's pager read down
//     and back by finger strokes of 7.2 to 7.4 points a frame and by drags
//     let go into flings: the main thread's CPU time per frame, median and
//     90th percentile (goals 2 ms and 4 ms), the share of the screen a
//     frame paints and the pixels it moves
//
//   bench_LotteryViewsBench [--rounds=N]
#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <vector>
#include <memory>
#include <string>

#include "AppOnLocalServer.h"
#include "BenchRatio.h"
#include "Clock.h"
#include "FrameCompositor.h"
#include "PageFrames.h"
#include "RawText.h"
#include "RecommendFeed.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"
#include "TextLayoutEngine.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "UI/SnatchTreasure/ZUVAllSnatchTresaureController.h"
#include "UI/SnatchTreasure/ZUVSnatchTreasureView.h"
#include "UI/SnatchTreasure/ZUVMySnatchTreasureController.h"
#include "UI/SnatchTreasure/ZUVSnatchTreasureDetailController.h"
#include "UI/SnatchTreasure/ZUVSnatchTreasureDetailHeader.h"
#include "UIScreen.h"
#include "UIWindow.h"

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
    UIViewPtr root = UIWindow::create(CGRectMake(0, 0, 375, 667));
    std::shared_ptr<ZUVSnatchTreasureDetailHeader> header;
    FrameCompositor compositor;

    HeaderScreen() {
        compositor.setSize(kWidth, kHeight);
        root->setBackgroundColor(UIColor::whiteColor());
        root->setHidden(false);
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
        drawTextRaw(cr, ZUVSnatchTreasureDetailHeader::kCountdownFormat +
                            ZUVSnatchTreasureDetailHeader::daojishiStrWithTime(seconds),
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

// A page's table scrolled down and back up 10 points a frame, each frame
// composited at 2 pixels a point.
struct ScrolledTable {
    UIViewPtr root;
    std::shared_ptr<UITableView> table;
    FrameCompositor compositor;
    double offset = 0, step = 10;

    void start(UIViewPtr view, std::shared_ptr<UITableView> list) {
        root = std::move(view);
        table = std::move(list);
        const CGSize size = root->bounds().size;
        compositor.setSize(static_cast<int>(size.width * kScale), static_cast<int>(size.height * kScale));
        root->layoutIfNeeded();
        compositor.composite({{root->layer(), CGPointZero}}, kScale);
    }
    bool frame() {
        const double bottom = table->contentSize().height - root->bounds().size.height;
        if (offset + step > bottom || offset + step < 0) step = -step;
        offset += step;
        table->setContentOffset(CGPointMake(0, offset));
        root->layoutIfNeeded();
        compositor.composite({{root->layer(), CGPointZero}}, kScale);
        return bottom > 0;
    }
};

// The detail page of a running issue with 40 join records.
struct DetailScreen : ScrolledTable {
    std::shared_ptr<ZUVSnatchTreasureDetailController> page = ZUVSnatchTreasureDetailController::create();

    DetailScreen() {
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
        start(page->view(), page->tableView());
    }
    ~DetailScreen() {
        if (page->tableHeaderView()) page->tableHeaderView()->stopTimer();
    }
};

// The pop-up's pages are 345 x 432 points.
const CGRect kPopUpPage = CGRectMake(0, 0, 345, 432);

std::shared_ptr<ZUVTreasureModel> listedIssue(int index, int64_t winState, bool gridOpen) {
    auto model = ZUVTreasureModel::recordFromDictionary(
        {{"issue", 20160620 + index}, {"goodsid", 31}, {"title", "蓝牙耳机 第" + std::to_string(20160620 + index) + "期"},
         {"winState", winState}, {"totalCnt", 200}, {"remainCnt", winState == 0 ? 200 - index * 5 : 0},
         {"endTime", 1466400000 + index * 60}, {"joinCnt", 12}, {"luckyNumber", 10000003},
         {"winInfo", {{"uid", 30001}, {"nick", "幸运儿"}, {"joinCnt", 3}, {"luckyNumber", 10000003}, {"endTime", 1466400000}}}});
    std::string numbers;
    for (int i = 0; i < 12; ++i) numbers += (i ? "," : "") + std::to_string(10000001 + i);
    model->joinNumbers = numbers;
    model->isCheckJoinNums = gridOpen;
    return model;
}

// "全部" with 40 running issues.
struct AllIssuesScreen : ScrolledTable {
    std::shared_ptr<ZUVAllSnatchTresaureController> page = ZUVAllSnatchTresaureController::create();

    AllIssuesScreen() {
        page->view()->setFrame(kPopUpPage);
        std::vector<std::shared_ptr<ZUVTreasureModel>> issues;
        for (int i = 0; i < 40; ++i) issues.push_back(listedIssue(i, 0, false));
        page->handleReuslt(issues);
        start(page->view(), page->tableView());
    }
};

// "我的" with 20 running issues, the 2nd and 5th with their grids open,
// and 10 drawn ones.
struct MySnatchScreen : ScrolledTable {
    std::shared_ptr<ZUVMySnatchTreasureController> page;

    MySnatchScreen() {
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        page = ZUVMySnatchTreasureController::create();
        page->view()->setFrame(kPopUpPage);
        ZUVMySnatchTreasureController::IssueList running, drawn;
        for (int i = 0; i < 20; ++i) running.push_back(listedIssue(i, 0, i == 1 || i == 4));
        for (int i = 0; i < 10; ++i) drawn.push_back(listedIssue(40 + i, 2, false));
        page->handleReuslt({running, drawn});
        start(page->view(), page->tableView());
    }
};

// The frame moved up 20 pixels and the exposed strip's row drawn by
// `drawRow` (the row's top in points, a running count).
struct RawScroll {
    using RowDrawing = std::function<void(cairo_t* cr, double top, int row)>;
    int width, height;
    double rowHeight;
    RowDrawing drawRow;
    cairo_surface_t* frame;
    int row = 0;

    RawScroll(CGSize points, double rowPoints, RowDrawing drawing)
        : width(static_cast<int>(points.width * kScale)), height(static_cast<int>(points.height * kScale)),
          rowHeight(rowPoints), drawRow(std::move(drawing)),
          frame(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {}
    ~RawScroll() { cairo_surface_destroy(frame); }
    RawScroll(const RawScroll&) = delete;
    RawScroll& operator=(const RawScroll&) = delete;

    bool frameStep() {
        cairo_surface_flush(frame);
        unsigned char* pixels = cairo_image_surface_get_data(frame);
        const int stride = cairo_image_surface_get_stride(frame);
        const int shift = static_cast<int>(10 * kScale);
        std::memmove(pixels, pixels + shift * stride, static_cast<std::size_t>((height - shift) * stride));
        cairo_surface_mark_dirty(frame);
        cairo_t* cr = cairo_create(frame);
        cairo_rectangle(cr, 0, height - shift, width, shift);
        cairo_clip(cr);
        cairo_save(cr);
        cairo_scale(cr, kScale, kScale);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_restore(cr);
        drawRow(cr, height / kScale - rowHeight, ++row);
        cairo_destroy(cr);
        return true;
    }
};

void rawRect(cairo_t* cr, CGRect rect, double r, double g, double b) {
    cairo_save(cr);
    cairo_scale(cr, kScale, kScale);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A join record: avatar, name, copies and time.
void rawJoinRow(cairo_t* cr, double top, int row);

// The detail page scrolled by hand as a user sees it, 10 points a frame
// down to its end and back: the content moves by 20 pixels between the
// page's bars (the bottom button bar and, once its white has faded in over
// the first 136 points, the navigation bar), and the strip it uncovers is
// copied from the pictures of the rows there, each row laid out and drawn
// once as it comes into view. While the navigation bar still shows the
// content through, its area is laid again from the rows' pictures and the
// bar painted over it: its white at its alpha, the back arrow, the bottom
// line and, once it shows, the title at its alpha.
struct RawDetailScroll {
    static constexpr double kRow = 70, kBar = 64;
    const int width = kWidth, height = kHeight;
    const int barBottom = static_cast<int>(kBar * kScale);
    const int contentBottom = kHeight - static_cast<int>(ZUVSnatchTreasureDetailController::kBottomBarHeight * kScale);
    const int rowPixels = static_cast<int>(kRow * kScale);
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    std::map<int, cairo_surface_t*> rows;  // the pictures of the rows near the screen
    double offset = 0, step = 10, end;
    UIImagePtr back = UIImage::imageNamed(ZUVSnatchTreasureDetailController::kBackImage);
    std::shared_ptr<TextLayout> title = TextLayoutEngine::pango()->layout(
        *NSAttributedString::create(ZUVSnatchTreasureDetailController::kTitle,
                                    {{NSFontAttributeName, UIFont::systemFontOfSize(17)}}),
        TextLayoutOptions{});

    explicit RawDetailScroll(double contentHeight) : end(contentHeight - 667) {}
    ~RawDetailScroll() {
        cairo_surface_destroy(frame);
        for (auto& [row, picture] : rows) cairo_surface_destroy(picture);
    }
    RawDetailScroll(const RawDetailScroll&) = delete;
    RawDetailScroll& operator=(const RawDetailScroll&) = delete;

    cairo_surface_t* rowPicture(int row) {
        auto kept = rows.find(row);
        if (kept != rows.end()) return kept->second;
        // Pictures of rows far from the screen are drawn over again.
        cairo_surface_t* picture = nullptr;
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            if (std::abs(it->first - row) <= 12) continue;
            picture = it->second;
            rows.erase(it);
            break;
        }
        if (!picture) picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, rowPixels);
        cairo_t* cr = cairo_create(picture);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        rawJoinRow(cr, 0, row);
        cairo_destroy(cr);
        cairo_surface_flush(picture);
        rows.emplace(row, picture);
        return picture;
    }
    // Screen rows [from, to) from the rows' pictures at the current offset.
    void layContent(unsigned char* pixels, int stride, int from, int to) {
        for (int y = from; y < to; ++y) {
            const int contentY = static_cast<int>(offset * kScale) + y;
            cairo_surface_t* picture = rowPicture(contentY / rowPixels);
            std::memcpy(pixels + static_cast<std::ptrdiff_t>(y) * stride,
                        cairo_image_surface_get_data(picture) +
                            static_cast<std::ptrdiff_t>(contentY % rowPixels) * cairo_image_surface_get_stride(picture),
                        static_cast<std::size_t>(width) * 4);
        }
    }
    bool frameStep() {
        if (offset + step > end || offset + step < 0) step = -step;
        const double before = offset;
        offset += step;
        const double mask = ZUVSnatchTreasureDetailController::maskAlphaForOffset(offset);
        const bool barShows = mask < 1 || ZUVSnatchTreasureDetailController::maskAlphaForOffset(before) < 1;
        const int top = barShows ? 0 : barBottom;
        const int shift = static_cast<int>(std::lround(step * kScale));
        cairo_surface_flush(frame);
        unsigned char* pixels = cairo_image_surface_get_data(frame);
        const int stride = cairo_image_surface_get_stride(frame);
        auto row = [&](int y) { return pixels + static_cast<std::ptrdiff_t>(y) * stride; };
        const auto moved = static_cast<std::size_t>((contentBottom - top - std::abs(shift)) * stride);
        if (shift > 0) {
            std::memmove(row(top), row(top + shift), moved);
            layContent(pixels, stride, contentBottom - shift, contentBottom);
        } else {
            std::memmove(row(top - shift), row(top), moved);
            layContent(pixels, stride, top, top - shift);
        }
        if (barShows) layContent(pixels, stride, 0, barBottom);
        cairo_surface_mark_dirty(frame);
        if (!barShows) return true;
        cairo_t* cr = cairo_create(frame);
        cairo_scale(cr, kScale, kScale);
        cairo_rectangle(cr, 0, 0, 375, kBar);
        cairo_set_source_rgba(cr, 1, 1, 1, mask);
        cairo_fill(cr);
        const double titleAlpha = ZUVSnatchTreasureDetailController::titleAlphaForOffset(offset);
        if (titleAlpha > 0) {
            cairo_set_source_rgba(cr, 0.91, 0.91, 0.91, titleAlpha);
            cairo_rectangle(cr, 0, kBar - 0.5, 375, 0.5);
            cairo_fill(cr);
            cairo_push_group(cr);
            if (auto context = CGContext::createWithCairo(cr))
                title->draw(*context, CGPointMake((375 - title->usedSize().width) / 2, 20 + (44 - title->usedSize().height) / 2));
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, titleAlpha);
        }
        cairo_destroy(cr);
        if (back) {
            const CGSize size = back->size();
            cairo_t* icon = cairo_create(frame);
            PageFrames::drawPictureRaw(icon, back, CGRectMake(10, 20 + (44 - size.height) / 2, size.width, size.height));
            cairo_destroy(icon);
        }
        return true;
    }
};

void rawJoinRow(cairo_t* cr, double top, int row) {
    cairo_save(cr);
    cairo_scale(cr, kScale, kScale);
    cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
    cairo_arc(cr, 35, top + 35, 25, 0, 6.2832);
    cairo_fill(cr);
    cairo_restore(cr);
    drawTextRaw(cr, "参与者" + std::to_string(row % 40 + 1), 14, CGRectMake(70, top + 20, 290, 14), kScale);
    drawTextRaw(cr, "参与" + std::to_string(row % 7 + 1) + "份", 11, CGRectMake(70, top + 39, 60, 11), kScale);
    drawTextRaw(cr, "2016-06-20 13:20:00", 11, CGRectMake(135, top + 39, 150, 11), kScale);
}

// A running issue's row: picture, title, progress text and bar, the button
// with its border.
void rawIssueRow(cairo_t* cr, double top, int row) {
    rawRect(cr, CGRectMake(10, top + 15, 80, 80), 0.85, 0.85, 0.85);
    drawTextRaw(cr, "蓝牙耳机 第" + std::to_string(20160620 + row % 40) + "期", 16, CGRectMake(100, top + 15, 235, 40),
                kScale);
    drawTextRaw(cr, "开奖进度" + std::to_string(row % 100) + "%", 12, CGRectMake(100, top + 49, 120, 14), kScale);
    rawRect(cr, CGRectMake(100, top + 62, 174, 4), 0.91, 0.91, 0.91);
    rawRect(cr, CGRectMake(100, top + 62, 174.0 * (row % 100) / 100, 4), 0.9, 0.27, 0.24);
    cairo_save(cr);
    cairo_scale(cr, kScale, kScale);
    cairo_set_source_rgb(cr, 0.9, 0.27, 0.24);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 284.5, top + 38.5, 50, 27);
    cairo_stroke(cr);
    cairo_restore(cr);
    drawTextRaw(cr, "去打赏", 12, CGRectMake(292, top + 45, 40, 14), kScale);
}

}  // namespace

// The lottery pop-up opened from the home tab, its first page read at its
// middle.
void appLotteryFigures(AppOnLocalServer::App& app) {
    auto home = std::dynamic_pointer_cast<ZUVHomePageController>(app.tabs()->viewControllers().front());
    if (!home) return;
    app.tap(home->duobaoButton());
    const auto& popUp = home->snatureView();
    if (!popUp || !popUp->contentController()) return;
    const UIViewPtr& page = popUp->contentController()->view();
    const CGRect shown = page->convertRectToView(page->bounds(), nullptr);
    app.shot("lottery");
    AppOnLocalServer::printReading(app, "LotteryViewsBench", "lottery pop-up 全部",
                                   CGPointMake(CGRectGetMidX(shown), CGRectGetMidY(shown)));
}

int main(int argc, char** argv) {
    AppOnLocalServer::LocalServer server;  // before this process starts a thread
    Sandbox::setHome(Sandbox::makeTemporaryHome());
    NSRunLoop::mainRunLoop().bindToCurrentThread();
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
    RawDetailScroll rawScroll(detail->table->contentSize().height);
    BenchRatio::add({.figure = "detail page scrolled 10 pt a frame (goal 4 ms) / raw",
                     .measured = {.work = [&] { return detail->frame(); }},
                     .baseline = {.work = [&] { return rawScroll.frameStep(); }},
                     .goal = 1.5,
                     .iterations = 60});
    auto allIssues = std::make_shared<AllIssuesScreen>();
    RawScroll rawIssues(kPopUpPage.size, 110, rawIssueRow);
    BenchRatio::add({.figure = "all issues scrolled 10 pt a frame (goal 4 ms) / raw",
                     .measured = {.work = [&] { return allIssues->frame(); }},
                     .baseline = {.work = [&] { return rawIssues.frameStep(); }},
                     .goal = 1.5,
                     .iterations = 60});
    auto mine = std::make_shared<MySnatchScreen>();
    RawScroll rawMine(kPopUpPage.size, 110, rawIssueRow);
    BenchRatio::add({.figure = "my snatch page, two grids open, scrolled 10 pt a frame (goal 4 ms) / raw",
                     .measured = {.work = [&] { return mine->frame(); }},
                     .baseline = {.work = [&] { return rawMine.frameStep(); }},
                     .goal = 1.5,
                     .iterations = 60});
    int status = BenchRatio::runAll(argc, argv, "LotteryViewsBench");
    counting.reset();
    whole.reset();
    detail.reset();
    allIssues.reset();
    mine.reset();
    AppOnLocalServer::withApp(server.port(), appLotteryFigures);
    SingletonRegistry::reset();
    return status;
}
