// The reward views at 2 pixels a point, one core, with the app's text
// engine (Pango), drawn through the frame compositor, each beside the same
// pictures and texts drawn with raw Cairo and Pango calls (goal <= 1.5x and
// 4 ms a frame):
//
//   gift panel slide-up: one frame of the 0.3 s slide (the panel 1/18 of
//     its height further up), eight gift cells with their pictures and the
//     balance bar, over a white screen
//   reward pop-up pop-in: one frame of the 0.2 s pop-in (the dimming and
//     the picture with its rounded caption a step larger and less faded,
//     faded as one group)
//   reward strip page move: one frame of the 0.3 s move from one page of
//     the play screen's strip to the next (the row of six rewarders'
//     avatars, then a single rewarder's avatar, name and gift), with the
//     rewarder count beside it
//   reward ranking scroll: one frame of the ranking of 200 rewarders
//     (the podium, then rows of rank, avatar, nickname and coins) scrolled
//     10 points, beside the rows in view at that offset drawn with raw
//     Cairo and Pango; then the whole scroll timed per frame on the main
//     thread's CPU clock (median and 90th percentile, goal 4 ms) beside the
//     raw floor of a frame (the share of a row a step brings into view and
//     a frame's copy)
//
//   bench_RewardViewsBench [--rounds=N]
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "CGContext.h"
#include "FrameCompositor.h"
#include "NSAttributedString.h"
#include "PageFrames.h"
#include "RawText.h"
#include "RecommendFeed.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"
#include "TextAttributes.h"
#include "TextLayoutEngine.h"
#include "UI/Reward/ZUVGiftCollectionCell.h"
#include "UI/Reward/ZUVGiftView.h"
#include "UI/Reward/Model/ZUVRewardInfo.h"
#include "UI/Reward/Model/ZUVRewardPersonInfo.h"
#include "UI/Reward/ZUVRewardPopView.h"
#include "UI/Reward/ZUVRewardTopListController.h"
#include "UI/Reward/ZUVTopListCell.h"
#include "UI/Reward/ZUVRewardVideoView.h"
#include "UIFont.h"
#include "UIScreen.h"

namespace {

constexpr double kScale = 2;
constexpr int kWidth = 750, kHeight = 1334;
constexpr double kPanelHeight = 236;
constexpr int kSlideFrames = 18;  // 0.3 s at 60 frames a second
constexpr int kGifts = 8;

std::vector<UIImagePtr> giftPictures() {
    std::vector<UIImagePtr> pictures;
    for (int i = 0; i < kGifts; ++i) pictures.push_back(RecommendFeed::makePicture(i, 136, 62));
    return pictures;
}

Json giftList() {
    Json list = Json::array();
    for (int i = 0; i < kGifts; ++i)
        list.push_back({{"giftid", i + 1}, {"name", "礼物"}, {"price", (i + 1) * 5}, {"goodsid", i % 3 ? 0 : 31},
                        {"goodsDes", i % 3 ? "" : "夺宝·蓝牙耳机"}});
    return {{"giftList", list}};
}

struct PanelScreen {
    UIViewPtr root = UIView::create(CGRectMake(0, 0, 375, 667));
    std::shared_ptr<ZUVGiftView> panel = ZUVGiftView::create(CGRectMake(0, 667, 375, kPanelHeight));
    FrameCompositor compositor;
    int step = 0;

    explicit PanelScreen(const std::vector<UIImagePtr>& pictures) {
        compositor.setSize(kWidth, kHeight);
        root->setBackgroundColor(UIColor::whiteColor());
        root->addSubview(panel);
        panel->updatePrice(giftList());
        panel->setUserBiAmmount(10);
        root->layoutIfNeeded();
        panel->collectionView()->layoutIfNeeded();
        // The pictures as the image cache hands them over.
        for (const auto& cell : panel->collectionView()->visibleCells()) {
            auto gift = std::dynamic_pointer_cast<ZUVGiftCollectionCell>(cell);
            auto path = panel->collectionView()->indexPathForCell(cell);
            if (gift && path) gift->giftIconImage()->setImage(pictures[static_cast<std::size_t>(path->item())]);
        }
    }
    bool frame() {
        step = (step + 1) % (kSlideFrames + 1);
        panel->setFrame(CGRectMake(0, 667 - kPanelHeight * step / kSlideFrames, 375, kPanelHeight));
        root->layoutIfNeeded();
        compositor.composite({{root->layer(), CGPointZero}}, kScale);
        return panel->collectionView()->visibleCells().size() == kGifts;
    }
};

struct PopScreen {
    UIViewPtr root = UIView::create(CGRectMake(0, 0, 375, 667));
    std::shared_ptr<ZUVRewardPopView> pop = ZUVRewardPopView::create(CGRectMake(0, 0, 375, 667));
    FrameCompositor compositor;
    int step = 0;

    explicit PopScreen(const UIImagePtr& picture) {
        compositor.setSize(kWidth, kHeight);
        root->setBackgroundColor(UIColor::whiteColor());
        pop->setImage(picture);
        pop->setTitle("跑车");
        pop->setFrame(root->bounds());
        root->addSubview(pop);
    }
    bool frame() {
        step = (step + 1) % 12;
        const double scale = 0.01 + 1.09 * step / 11;
        pop->bgView()->setAlpha(step / 11.0);
        pop->contentView()->setAlpha(step / 11.0);
        pop->contentView()->setTransform(CGAffineTransformMakeScale(scale, scale));
        root->layoutIfNeeded();
        compositor.composite({{root->layer(), CGPointZero}}, kScale);
        return pop->superview() == root;
    }
};

constexpr int kRewarders = 6;
constexpr double kStripHeight = 55;

// Rewarder `i` of a video, as the rewarders' reply makes it.
std::shared_ptr<ZUVRewardInfo> rewarder(int i) {
    auto info = ZUVRewardInfo::create();
    info->vid = 3001;
    info->rewardPersonInfo = ZUVRewardPersonInfo::create();
    info->rewardPersonInfo->uid = 30001 + i;
    info->rewardPersonInfo->nick = "打赏者" + std::to_string(i);
    info->rewardPersonInfo->head = RecommendFeed::avatarUrl(i);
    info->rewardPersonInfo->giftDes = "送出了鲜花";
    info->rewardPersonInfo->price = 5000 - i * 7;
    return info;
}

// The strip's pages as the play screen gives them: the row of every
// rewarder's avatar, then the first three singly.
Value::List stripPages() {
    Value::List heads;
    for (int i = 0; i < kRewarders; ++i) heads.emplace_back(rewarder(i));
    Value::List pages;
    pages.emplace_back(heads);
    for (int i = 0; i < 3; ++i) pages.push_back(heads[static_cast<std::size_t>(i)]);
    return pages;
}

struct StripScreen {
    UIViewPtr root = UIView::create(CGRectMake(0, 0, 375, 667));
    std::shared_ptr<ZUVRewardVideoView> strip = ZUVRewardVideoView::create(CGRectMake(0, 0, 375, kStripHeight));
    FrameCompositor compositor;
    int step = 0;

    StripScreen() {
        compositor.setSize(kWidth, kHeight);
        root->setBackgroundColor(UIColor::whiteColor());
        root->addSubview(strip);
        strip->setIsAutoScroll(false);
        strip->setRewardInfoArr(stripPages());
        strip->setTotalReawardPerson(kRewarders);
        root->layoutIfNeeded();
    }
    // Frame `step` of the move from the first page to the second.
    bool frame() {
        step = (step + 1) % (kSlideFrames + 1);
        auto pages = strip->collectionView();
        const double pageWidth = pages->bounds().size.width;
        pages->setContentOffset(CGPointMake(pageWidth * (1 + static_cast<double>(step) / kSlideFrames), 0));
        root->layoutIfNeeded();
        compositor.composite({{root->layer(), CGPointZero}}, kScale);
        return !pages->visibleCells().empty();
    }
};

constexpr int kRanked = 200;
constexpr double kRankStep = 10;
constexpr double kRankRowHeight = 65;
constexpr double kPodiumHeight = 185;

ZUVRewardTopListController::RewardInfos ranking() {
    ZUVRewardTopListController::RewardInfos entries;
    for (int i = 0; i < kRanked; ++i) entries.push_back(rewarder(i));
    return entries;
}

// The real ranking page holding 200 rewarders, scrolled a step a frame.
struct RankingScreen {
    std::shared_ptr<ZUVRewardTopListController> page = ZUVRewardTopListController::create();
    PageFrames::Screen screen{page->view()};
    double offset = 0;

    RankingScreen() {
        page->handleRewardTopListsResult(ranking(), true);
        screen.frame();
    }
    bool frame() {
        auto table = page->tableView();
        const double end = table->contentSize().height - table->bounds().size.height;
        offset = offset + kRankStep > end ? 0 : offset + kRankStep;
        table->setContentOffset(CGPointMake(0, offset));
        screen.frame();
        return table->visibleCells().size() > 5;
    }
};

// One ranking row drawn by hand at `top` (points, on the frame).
void rawRankRow(cairo_t* cr, const RecommendFeed::Pictures& faces, int rank, double top) {
    drawTextRaw(cr, std::to_string(rank), 17, CGRectMake(14, top + 22, 30, 20), PageFrames::kScale);
    PageFrames::drawPictureRaw(cr, faces.avatars[static_cast<std::size_t>(rank) % faces.avatars.size()],
                               CGRectMake(47, top + 12.5, 40, 40), true);
    drawTextRaw(cr, "打赏者" + std::to_string(rank), 14, CGRectMake(97, top + 24, 120, 18), PageFrames::kScale);
    drawTextRaw(cr, std::to_string(5000 - rank * 7), 14, CGRectMake(300, top + 24, 35, 18), PageFrames::kScale);
    PageFrames::drawPictureRaw(cr, faces.avatars[0], CGRectMake(345, top + 22.5, 20, 20), true);
}

// The rows in view at the ranking's offset, drawn from scratch.
struct RawRanking {
    PageFrames::RawFrame raw;
    double offset = 0;

    bool frame(const RecommendFeed::Pictures& faces) {
        const double content = kPodiumHeight + kRankRowHeight * (kRanked - 3);
        const double end = content - (667 - 64);
        offset = offset + kRankStep > end ? 0 : offset + kRankStep;
        cairo_t* cr = raw.cr;
        cairo_save(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_rectangle(cr, 0, 64 * PageFrames::kScale, 375 * PageFrames::kScale, (667 - 64) * PageFrames::kScale);
        cairo_clip(cr);
        const double top = 64 - offset;
        if (offset < kPodiumHeight)
            for (int place = 0; place < 3; ++place) {
                PageFrames::drawPictureRaw(cr, faces.avatars[static_cast<std::size_t>(place)],
                                           CGRectMake(125.0 * place + 32.5, top + 37, 60, 60), true);
                drawTextRaw(cr, "打赏者" + std::to_string(place + 1), 14, CGRectMake(125.0 * place + 20, top + 117, 85, 18),
                            PageFrames::kScale);
                drawTextRaw(cr, std::to_string(5000 - place * 7) + "Pivra币", 12,
                            CGRectMake(125.0 * place + 25, top + 144, 75, 15), PageFrames::kScale);
            }
        const int firstRow = std::max(0, static_cast<int>((offset - kPodiumHeight) / kRankRowHeight));
        for (int row = firstRow; row < kRanked - 3; ++row) {
            const double rowTop = top + kPodiumHeight + kRankRowHeight * row;
            if (rowTop > 667) break;
            rawRankRow(cr, faces, row + 4, rowTop);
        }
        cairo_restore(cr);
        cairo_surface_flush(raw.surface);
        return true;
    }
};

void rankingScrollFigures(const RecommendFeed::Pictures& faces) {
    RankingScreen ranking;
    auto table = ranking.page->tableView();
    PageFrames::scrollFrames(ranking.screen, table, kRankStep);  // warm: rows made, pictures resampled once
    const std::vector<double> frames = PageFrames::scrollFrames(ranking.screen, table, kRankStep);
    const double raw = PageFrames::rawScrollFloorMs(300, kRankStep, kRankRowHeight,
                                                    [&](cairo_t* cr, int i) { rawRankRow(cr, faces, i + 4, 0); });
    PageFrames::printScrollFigures("RewardViewsBench", "reward ranking of 200 scrolled 10 pt/frame", frames, 4, raw);
}

// --- The raw drawing -------------------------------------------------------

void rawText(cairo_t* cr, const std::string& line, double size, CGRect rect) {
    TextLayoutOptions options;
    options.width = rect.size.width;
    options.maximumNumberOfLines = 1;
    auto layout = TextLayoutEngine::pango()->layout(
        *NSAttributedString::create(line, {{NSFontAttributeName, UIFont::systemFontOfSize(size)}}), options);
    if (auto context = CGContext::createWithCairo(cr)) layout->draw(*context, rect.origin);
}

void rawPicture(cairo_t* cr, const UIImagePtr& image, CGRect rect) {
    cairo_save(cr);
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_clip(cr);
    cairo_surface_t* surface = image->cgImage()->surface();
    cairo_translate(cr, rect.origin.x, rect.origin.y);
    cairo_scale(cr, rect.size.width / cairo_image_surface_get_width(surface),
                rect.size.height / cairo_image_surface_get_height(surface));
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

struct RawScreen {
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    std::vector<UIImagePtr> pictures;
    int step = 0;
    // The caption's text, laid out once (its frames only scale it).
    std::shared_ptr<TextLayout> title = TextLayoutEngine::pango()->layout(
        *NSAttributedString::create("跑车", {{NSFontAttributeName, UIFont::systemFontOfSize(ZUVRewardPopView::kTitleFontSize)},
                                           {NSForegroundColorAttributeName, UIColor::whiteColor()}}),
        TextLayoutOptions{});
    explicit RawScreen(std::vector<UIImagePtr> source) : pictures(std::move(source)) {}
    ~RawScreen() { cairo_surface_destroy(frame); }

    bool panel() {
        step = (step + 1) % (kSlideFrames + 1);
        const double top = 667 - kPanelHeight * step / kSlideFrames;
        cairo_t* cr = cairo_create(frame);
        cairo_scale(cr, kScale, kScale);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        const double cell = 375.0 / 4;
        for (int i = 0; i < kGifts; ++i) {
            const double x = cell * (i % 4), y = top + 96 * (i / 4);
            rawPicture(cr, pictures[static_cast<std::size_t>(i)], CGRectMake(x + (cell - 68) / 2, y + 13, 68, 31));
            rawText(cr, std::to_string((i + 1) * 5) + "Pivra币", 14, CGRectMake(x + 15, y + 49, cell - 30, 20));
            if (i % 3 == 0) rawText(cr, "夺宝·蓝牙耳机", 11, CGRectMake(x + 8, y + 74, cell - 16, 16));
        }
        cairo_set_source_rgb(cr, 0.91, 0.91, 0.91);
        cairo_rectangle(cr, 0, top + 192, 375, 0.5);
        cairo_fill(cr);
        rawText(cr, "Pivra币余额：", 14, CGRectMake(10, top + 204, 100, 20));
        rawText(cr, "10", 14, CGRectMake(104, top + 204, 30, 20));
        cairo_set_source_rgb(cr, 0.9, 0.27, 0.24);
        cairo_rectangle(cr, 315, top + 199, 50, 30);
        cairo_fill(cr);
        rawText(cr, "打赏", 14, CGRectMake(326, top + 204, 40, 20));
        cairo_destroy(cr);
        return true;
    }
    // The same move drawn by hand: the avatar row leaving, the single page
    // coming in, the count and its mark.
    bool strip(const RecommendFeed::Pictures& faces) {
        step = (step + 1) % (kSlideFrames + 1);
        const double pageWidth = 375 - ZUVRewardVideoView::kRightViewWidth;
        const double shift = pageWidth * step / kSlideFrames;
        cairo_t* cr = cairo_create(frame);
        cairo_scale(cr, kScale, kScale);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, pageWidth, kStripHeight);
        cairo_clip(cr);
        for (int i = 0; i < kRewarders; ++i)
            rawPicture(cr, faces.avatars[static_cast<std::size_t>(i)], CGRectMake(10 + 40 * i - shift, 12, 30, 30));
        rawPicture(cr, faces.avatars[0], CGRectMake(pageWidth + 10 - shift, 12, 30, 30));
        rawText(cr, "打赏者0", 13, CGRectMake(pageWidth + 48 - shift, 10, 90, 18));
        rawText(cr, "送出了鲜花", 12, CGRectMake(pageWidth + 48 - shift, 28, 120, 16));
        cairo_restore(cr);
        rawText(cr, std::to_string(kRewarders) + "人打赏", 11, CGRectMake(pageWidth + 10, 19, 60, 16));
        rawPicture(cr, pictures[1], CGRectMake(375 - 25, 20, 15, 15));
        cairo_destroy(cr);
        return true;
    }
    // The pop-in as a user sees it: the dimming, then the picture and its
    // caption (a rounded pill as wide as its text and 20 more, the text in
    // its middle) faded together, as one group, and scaled about their centre.
    bool pop() {
        step = (step + 1) % 12;
        const double scale = 0.01 + 1.09 * step / 11;
        const double width = ZUVRewardPopView::kContentWidth, height = ZUVRewardPopView::kContentHeight;
        const double image = ZUVRewardPopView::kImageHeight, caption = height - image;
        cairo_t* cr = cairo_create(frame);
        cairo_scale(cr, kScale, kScale);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, ZUVRewardPopView::kDimmedAlpha * step / 11);
        cairo_paint(cr);
        cairo_translate(cr, 187.5, ZUVRewardPopView::kContentTop + height / 2);
        cairo_scale(cr, scale, scale);
        cairo_translate(cr, -width / 2, -height / 2);
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_clip(cr);
        cairo_push_group(cr);
        rawPicture(cr, pictures[0], CGRectMake(0, 0, width, image));
        const CGSize titleSize = title->usedSize();
        const double pill = titleSize.width + ZUVRewardPopView::kTitlePadding, left = (width - pill) / 2;
        const double r = ZUVRewardPopView::kTitleCornerRadius;
        cairo_new_sub_path(cr);
        cairo_arc(cr, left + pill - r, image + r, r, -M_PI / 2, 0);
        cairo_arc(cr, left + pill - r, height - r, r, 0, M_PI / 2);
        cairo_arc(cr, left + r, height - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, left + r, image + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, ZUVRewardPopView::kDimmedAlpha);
        cairo_fill(cr);
        if (auto context = CGContext::createWithCairo(cr))
            title->draw(*context, CGPointMake(left + ZUVRewardPopView::kTitlePadding / 2,
                                              image + (caption - titleSize.height) / 2));
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, step / 11.0);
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
    const auto pictures = giftPictures();
    RawScreen raw(pictures);
    auto panel = std::make_shared<PanelScreen>(pictures);
    auto pop = std::make_shared<PopScreen>(pictures[0]);
    RecommendFeed::Pictures faces;
    faces.warm();
    auto strip = std::make_shared<StripScreen>();

    BenchRatio::add({.figure = "gift panel slide-up frame (goal 4 ms) / raw",
                     .measured = {.work = [&] { return panel->frame(); }},
                     .baseline = {.work = [&] { return raw.panel(); }},
                     .goal = 1.5,
                     .iterations = 36});
    BenchRatio::add({.figure = "reward pop-up pop-in frame (goal 4 ms) / raw",
                     .measured = {.work = [&] { return pop->frame(); }},
                     .baseline = {.work = [&] { return raw.pop(); }},
                     .goal = 1.5,
                     .iterations = 24});
    BenchRatio::add({.figure = "reward strip page-move frame (goal 4 ms) / raw",
                     .measured = {.work = [&] { return strip->frame(); }},
                     .baseline = {.work = [&] { return raw.strip(faces); }},
                     .goal = 1.5,
                     .iterations = 36});
    auto ranking = std::make_shared<RankingScreen>();
    RawRanking rawRanking;
    BenchRatio::add({.figure = "reward ranking scroll frame (goal 4 ms) / raw",
                     .measured = {.work = [&] { return ranking->frame(); }},
                     .baseline = {.work = [&] { return rawRanking.frame(faces); }},
                     .goal = 1.5,
                     .iterations = 30});
    int status = BenchRatio::runAll(argc, argv, "RewardViewsBench");
    ranking.reset();
    rankingScrollFigures(faces);
    strip.reset();
    panel.reset();
    pop.reset();
    SingletonRegistry::reset();
    return status;
}
