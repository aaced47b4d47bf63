// One screen of the recommend page's cells at 2 pixels a point, one core,
// with the app's text engine (Pango): the carousel, the topic strip and six
// video cards in the page's collection, drawn through the frame compositor.
// Each figure sits beside the same texts and pictures drawn with raw Cairo
// and Pango calls (goal <= 1.5x):
//
//   scroll frame: 10 points down a long list of cards, the image cache warm
//     (layout of the cells coming into view + the screen drawn); goal 8.3 ms
//   first frame, image cache warm: a new screen laid out and drawn
//   first frame, image cache cold: the same with the memory cache empty
//     (placeholders drawn, the pictures looked up on disk after the frame)
//
//   bench_RecommendCellsBench [--rounds=N]
#include <cairo.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "CGContext.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "FrameCompositor.h"
#include "ImageCache.h"
#include "NSAttributedString.h"
#include "ProcessMemory.h"
#include "SingletonRegistry.h"
#include "TextAttributes.h"
#include "TextLayoutEngine.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/Model/ZUVRollModel.h"
#include "UI/Home/Recommend/ZUVRecommendHeaderCell.h"
#include "UI/Home/Recommend/ZUVRecommendListCell.h"
#include "UI/Home/Recommend/ZUVRecommendThemeCell.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"
#include "UICollectionViewFlowLayout.h"
#include "UIFont.h"
#include "UIImage.h"
#include "UIScreen.h"

namespace {

constexpr double kScale = 2;
constexpr int kWidth = 750, kHeight = 1334;
constexpr int64_t kCards = 400;
constexpr double kScrollStep = 10;
const std::string kDescription = "海边的日落，一段很长很长的描述，两行也放不下，会在第二行的末尾截断";

std::string coverUrl(int i) { return "http://bench.test/cover/" + std::to_string(i % 8) + ".png"; }
std::string avatarUrl(int i) { return "http://bench.test/avatar/" + std::to_string(i % 8) + ".png"; }

// A cover as decoded from the network: 360 x 640 pixels of gradient and stripes.
UIImagePtr makePicture(int seed, int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>((x + seed * 37) % 256);
            p[1] = static_cast<std::uint8_t>(((x / 8 + y / 8) % 2) ? 180 : 60);
            p[2] = static_cast<std::uint8_t>((y + seed * 91) % 256);
            p[3] = 255;
        }
    return UIImage::imageWithCGImage(CGImage::createWithRGBA(width, height, pixels.data(), width * 4));
}

struct Pictures {
    std::vector<UIImagePtr> covers, avatars;
    Pictures() {
        for (int i = 0; i < 8; ++i) {
            covers.push_back(makePicture(i, 360, 640));
            avatars.push_back(makePicture(i + 8, 60, 60));
        }
    }
    // The image loader's cache holds every picture, in memory and on disk.
    void warm() const {
        auto cache = ImageCache::sharedImageCache();
        for (int i = 0; i < 8; ++i) {
            cache->storeImage(covers[i], UIImagePNGRepresentation(covers[i]), coverUrl(i), true);
            cache->storeImage(avatars[i], UIImagePNGRepresentation(avatars[i]), avatarUrl(i), true);
        }
    }
};

// The page's sections as the recommend page sizes them.
class BenchSections : public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    BenchSections() {
        for (int i = 0; i < 3; ++i) {
            auto item = ZUVRollModel::create();
            item->type = ZUVRollTypeVideo;
            item->imgUrl = coverUrl(i);
            item->desc = "轮播 " + std::to_string(i + 1);
            roll.push_back(item);
        }
        for (int i = 0; i < 4; ++i) {
            auto topic = ZUVHomeTopicModel::create();
            topic->imgUrl = coverUrl(i + 3);
            topic->name = "专题 " + std::to_string(i + 1);
            topics.push_back(topic);
        }
        for (int i = 0; i < kCards; ++i) {
            auto video = ZUVViedoInfo::create();
            video->vid = 3001 + i;
            video->imgUrl = coverUrl(i);
            video->userHead = avatarUrl(i);
            video->userNick = "上传者" + std::to_string(i);
            video->playCount = 12345 + i * 97;
            video->des = kDescription;
            videos.push_back(video);
        }
    }
    int64_t numberOfSectionsInCollectionView(const std::shared_ptr<UICollectionView>&) override { return 3; }
    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t section) override {
        return section < 2 ? 1 : kCards;
    }
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collection,
                                                   NSIndexPath path) override {
        if (path.section == 0) {
            auto cell = std::static_pointer_cast<ZUVRecommendHeaderCell>(collection->dequeueReusableCellWithReuseIdentifier(
                ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRecommendHeaderCell>(), path));
            if (cell->viewPage()->imageInfos() != roll) cell->viewPage()->setImageInfos(roll);
            return cell;
        }
        if (path.section == 1) {
            auto cell = std::static_pointer_cast<ZUVRecommendThemeCell>(collection->dequeueReusableCellWithReuseIdentifier(
                ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRecommendThemeCell>(), path));
            cell->viewTheme->setItems(topics);
            return cell;
        }
        auto cell = std::static_pointer_cast<ZUVRecommendListCell>(collection->dequeueReusableCellWithReuseIdentifier(
            ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRecommendListCell>(), path));
        cell->showDescOP = true;
        cell->setIsShowAdInfo(false);
        cell->setItem(videos[static_cast<std::size_t>(path.item())]);
        return cell;
    }
    std::optional<CGSize> sizeForItemAtIndexPath(const Collection&, const Layout&, NSIndexPath path) override {
        if (path.section == 0) return CGSizeMake(375, ZUVRecommendHeaderCell::heightAll());
        if (path.section == 1) return CGSizeMake(375, ZUVRecommendThemeCell::heightCell());
        return CGSizeMake(ZUVRecommendListCell::widthForCell(), ZUVRecommendListCell::heightForCell());
    }
    std::optional<UIEdgeInsets> insetForSectionAtIndex(const Collection&, const Layout&, int64_t section) override {
        return section == 2 ? UIEdgeInsetsMake(0, 6, 0, 6) : UIEdgeInsetsZero;
    }

    std::vector<std::shared_ptr<ZUVRollModel>> roll;
    std::vector<std::shared_ptr<ZUVHomeTopicModel>> topics;
    std::vector<std::shared_ptr<ZUVViedoInfo>> videos;
};

struct RecommendScreen {
    std::shared_ptr<BenchSections> sections = std::make_shared<BenchSections>();
    std::shared_ptr<UICollectionView> collection;
    FrameCompositor compositor;

    RecommendScreen() {
        auto layout = UICollectionViewFlowLayout::create();
        layout->setMinimumLineSpacing(6);
        layout->setMinimumInteritemSpacing(6);
        collection = UICollectionView::create(CGRectMake(0, 0, 375, 667), layout);
        collection->setBackgroundColor(UIColor::whiteColor());
        collection->registerClassForCellWithReuseIdentifier<ZUVRecommendHeaderCell>(
            ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRecommendHeaderCell>());
        collection->registerClassForCellWithReuseIdentifier<ZUVRecommendThemeCell>(
            ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRecommendThemeCell>());
        collection->registerClassForCellWithReuseIdentifier<ZUVRecommendListCell>(
            ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRecommendListCell>());
        collection->setDataSource(sections);
        collection->setDelegate(sections);
        compositor.setSize(kWidth, kHeight);
    }
    bool frame() {
        collection->layoutIfNeeded();
        compositor.composite({{collection->layer(), CGPointZero}}, kScale);
        return !collection->visibleCells().empty();
    }
    bool scrollStep() {
        double next = collection->contentOffset().y + kScrollStep;
        if (next > collection->contentSize().height - 667) next = 0;
        collection->setContentOffset(CGPointMake(0, next));
        return frame();
    }
};

// --- The raw drawing -------------------------------------------------------

struct RawScreen {
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    Pictures* pictures;
    explicit RawScreen(Pictures* source) : pictures(source) {}
    ~RawScreen() { cairo_surface_destroy(frame); }

    void text(cairo_t* cr, const std::string& line, double size, CGRect rect, int lines = 1) const {
        TextLayoutOptions options;
        options.width = rect.size.width;
        options.maximumNumberOfLines = lines;
        options.truncatesLastVisibleLine = true;
        auto layout = TextLayoutEngine::pango()->layout(
            *NSAttributedString::create(line, {{NSFontAttributeName, UIFont::systemFontOfSize(size)}}), options);
        if (auto context = CGContext::createWithCairo(cr)) layout->draw(*context, rect.origin);
    }
    static void picture(cairo_t* cr, const UIImagePtr& image, CGRect rect, double radius = 0) {
        cairo_save(cr);
        if (radius > 0) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2, radius, 0, 6.2832);
        } else {
            cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
        }
        cairo_clip(cr);
        cairo_surface_t* surface = image->cgImage()->surface();
        double sx = rect.size.width / cairo_image_surface_get_width(surface);
        double sy = rect.size.height / cairo_image_surface_get_height(surface);
        double fill = std::max(sx, sy);
        cairo_translate(cr, rect.origin.x, rect.origin.y);
        cairo_scale(cr, fill, fill);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    bool draw(int shift) const {
        cairo_t* cr = cairo_create(frame);
        cairo_scale(cr, kScale, kScale);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        double carousel = ZUVRecommendHeaderCell::heightCarousel();
        picture(cr, pictures->covers[shift % 8], CGRectMake(23, 6, 329, carousel));
        text(cr, "轮播 1", 16, CGRectMake(55, carousel - 20, 200, 22));
        text(cr, "1/3", 11, CGRectMake(323, carousel - 20, 25, 25));
        double top = ZUVRecommendHeaderCell::heightAll() + 6;
        text(cr, "专题", 12, CGRectMake(6, top + 8, 40, 17));
        double half = (375.0 - 6) / 2, strip = ZUVRecommendThemeCell::heightTheme();
        for (int i = 0; i < 2; ++i) {
            picture(cr, pictures->covers[(i + 3 + shift) % 8], CGRectMake(6 + half * i, top + 30, half - 6, strip));
            text(cr, "专题 " + std::to_string(i + 1), 14, CGRectMake(16 + half * i, top + 30 + strip - 26, half - 26, 20));
        }
        top += ZUVRecommendThemeCell::heightCell() + 6;
        double width = ZUVRecommendListCell::widthForCell();
        for (int i = 0; i < 6; ++i) {
            double x = 6 + (width + 6) * (i % 2), y = top + (ZUVRecommendListCell::heightForCell() + 6) * (i / 2);
            picture(cr, pictures->covers[(i + shift) % 8], CGRectMake(x, y, width, width));
            picture(cr, pictures->avatars[(i + shift) % 8], CGRectMake(x + 5, y + width - 10, 30, 30), 15);
            text(cr, "上传者" + std::to_string(i + shift), 11, CGRectMake(x + 40, y + width + 3, width - 100, 15));
            text(cr, "1.23万", 11, CGRectMake(x + width - 40, y + width + 3, 35, 15));
            text(cr, kDescription, 12, CGRectMake(x + 10, y + width + 28, width - 20, 32), 2);
        }
        cairo_destroy(cr);
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    char home[] = "/tmp/quavel-bench-recommend-XXXXXX";
    if (!mkdtemp(home)) return 2;
    setenv("QUAVEL_HOME", home, 1);
    ProcessMemory::keepFreedMemory();  // as the app does
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
    UIScreen::mainScreen()->setScale(kScale);
    TextLayoutEngine::setCurrent(TextLayoutEngine::pango());

    Pictures pictures;
    pictures.warm();
    RawScreen raw(&pictures);
    int shift = 0;

    auto scrolling = std::make_shared<RecommendScreen>();
    scrolling->frame();
    BenchRatio::add({.figure = "scroll frame, cache warm (goal 8.3 ms) / raw",
                     .measured = {.work = [&] { return scrolling->scrollStep(); }},
                     .baseline = {.work = [&] { return raw.draw(++shift); }},
                     .goal = 1.5,
                     .iterations = 50});

    std::shared_ptr<RecommendScreen> fresh;
    auto newScreen = [&] { fresh = std::make_shared<RecommendScreen>(); };
    BenchRatio::add({.figure = "first frame, cache warm / raw",
                     .measured = {.work = [&] { return fresh->frame(); }, .setUp = newScreen},
                     .baseline = {.work = [&] { return raw.draw(++shift); }},
                     .goal = 1.5,
                     .iterations = 10});
    BenchRatio::add({.figure = "first frame, cache cold / raw",
                     .measured = {.work = [&] { return fresh->frame(); },
                                  .setUp =
                                      [&] {
                                          ImageCache::sharedImageCache()->clearMemory();
                                          newScreen();
                                      }},
                     .baseline = {.work = [&] { return raw.draw(++shift); }},
                     .goal = 1.5,
                     .iterations = 10});
    int status = BenchRatio::runAll(argc, argv, "RecommendCellsBench");
    scrolling.reset();
    fresh.reset();
    SingletonRegistry::reset();
    return status;
}
