/*
 * Builds the models, pictures and collection view of a recommend page without a server. Pictures
 * makes a small set of images, and warm() stores them under the same URLs that the models carry,
 * so it has to run before the first layout if the cells are to find them in the cache. Sections
 * fills its models once, in its constructor, and answers the collection's questions about counts,
 * sizes and cells from them. makeCollection joins the two sides: it registers the cell classes
 * under the identifiers by which Sections later dequeues them.
 */
#pragma once
// The recommend page's cells as the drawing benchmarks use them: the
// carousel, the topic strip and a long list of video cards in the page's
// collection, their pictures made up and put in the image loader's cache.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DataCenter/Model/ZUVViedoInfo.h"
#include "ImageCache.h"
#include "Json.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/Model/ZUVRollModel.h"
#include "UI/Home/Recommend/ZUVRecommendHeaderCell.h"
#include "UI/Home/Recommend/ZUVRecommendListCell.h"
#include "UI/Home/Recommend/ZUVRecommendThemeCell.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"
#include "UICollectionViewFlowLayout.h"
#include "UIImage.h"

namespace RecommendFeed {

// Sections builds this many videos and also reports it as the item count, so the two cannot drift
// apart.
inline constexpr int64_t kCards = 400;
inline const std::string kDescription = "海边的日落，一段很长很长的描述，两行也放不下，会在第二行的末尾截断";

// Only eight covers exist, so the index wraps: 11 gives cover/3.png. The 8 has to match the loops
// in Pictures, or some URLs would have no stored picture, and `i` must not be negative.
inline std::string coverUrl(int i) { return "http://bench.test/cover/" + std::to_string(i % 8) + ".png"; }
inline std::string avatarUrl(int i) { return "http://bench.test/avatar/" + std::to_string(i % 8) + ".png"; }

// A full video record as the server sends it in lists, its pictures in the
// warmed cache.
inline Json videoJson(int64_t vid, int64_t uid) {
    // Most fields are fixed, and the rest follow from the ids, so the same ids give the same
    // record. A vid of 3001 takes cover 1 (3001 % 8), and every fifteenth vid has a price: 3015
    // costs 5, 3016 nothing.
    return {{"vid", vid},
            {"imgUrl", coverUrl(static_cast<int>(vid))},
            {"mp4Url", "https://v.quavel.test/video/" + std::to_string(vid) + ".mp4"},
            {"descriptionOP", "第" + std::to_string(vid) + "条"},
            {"des", "傍晚的海边，风很大，浪也很大。带上朋友一起去看日落吧 [em:3]"},
            {"time", 1465900000 + vid},
            {"timelen", 35},
            {"commentCount", 12},
            {"playCount", 15000 + vid},
            {"width", 360},
            {"height", 640},
            {"favorCount", 88},
            {"likeCount", 1024},
            {"shareCount", 12},
            {"uid", uid},
            {"userHead", avatarUrl(static_cast<int>(uid))},
            {"userNick", "上传者"},
            {"userRelation", 0},
            {"price", vid % 15 == 0 ? 5 : 0},
            {"labels", {{{"label", "海边"}, {"label_id", 4}}}}};
}

// A cover as decoded from the network: 360 x 640 pixels of gradient and stripes.
inline UIImagePtr makePicture(int seed, int width, int height) {
    // Four bytes a pixel, 921,600 for a 360 x 640 cover. The cast comes first so that the whole
    // product is worked out in size_t and not in int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            // The seed shifts the gradient, which wraps at 256: with seed 7 the row starts at 259
            // % 256 = 3. Seeds 0 to 15 all give different starts, so no two pictures are alike.
            p[0] = static_cast<std::uint8_t>((x + seed * 37) % 256);
            // Squares of 8 x 8 pixels in alternation: (8, 0) gives 1 + 0, odd, so 180, while (8,
            // 8) gives 2, even, so 60.
            p[1] = static_cast<std::uint8_t>(((x / 8 + y / 8) % 2) ? 180 : 60);
            p[2] = static_cast<std::uint8_t>((y + seed * 91) % 256);
            p[3] = 255;
        }
    // The rows lie back to back, so the stride is exactly width * 4.
    return UIImage::imageWithCGImage(CGImage::createWithRGBA(width, height, pixels.data(), width * 4));
}

struct Pictures {
    std::vector<UIImagePtr> covers, avatars;
    Pictures() {
        for (int i = 0; i < 8; ++i) {
            covers.push_back(makePicture(i, 360, 640));
            // Seeds 8 to 15, so that an avatar does not share its colours with a cover. At 60
            // pixels a side it exactly fills 30 points at 2 pixels a point.
            avatars.push_back(makePicture(i + 8, 60, 60));
        }
    }
    // The image loader's cache holds every picture, in memory and on disk.
    void warm() const {
        auto cache = ImageCache::sharedImageCache();
        for (int i = 0; i < 8; ++i) {
            // The key is the URL built from the same index, which ties covers[i] to each model
            // that carries coverUrl(i). The PNG bytes go in beside the decoded image.
            cache->storeImage(covers[i], UIImagePNGRepresentation(covers[i]), coverUrl(i), true);
            cache->storeImage(avatars[i], UIImagePNGRepresentation(avatars[i]), avatarUrl(i), true);
        }
    }
};

// The page's sections as the recommend page sizes them.
class Sections : public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    Sections() {
        for (int i = 0; i < 3; ++i) {
            auto item = ZUVRollModel::create();
            item->type = ZUVRollTypeVideo;
            item->imgUrl = coverUrl(i);
            item->desc = "轮播 " + std::to_string(i + 1);
            roll.push_back(item);
        }
        for (int i = 0; i < 4; ++i) {
            auto topic = ZUVHomeTopicModel::create();
            // Starts at cover 3, after the three that the carousel uses, so the two sections show
            // different pictures.
            topic->imgUrl = coverUrl(i + 3);
            topic->name = "专题 " + std::to_string(i + 1);
            topics.push_back(topic);
        }
        for (int i = 0; i < kCards; ++i) {
            auto video = ZUVViedoInfo::create();
            // The vid starts at 3001 but the cover follows `i`, so the first card has cover 0,
            // whereas videoJson(3001, ...) would give cover 1.
            video->vid = 3001 + i;
            video->imgUrl = coverUrl(i);
            video->userHead = avatarUrl(i);
            video->userNick = "上传者" + std::to_string(i);
            // Runs from 12345 to 51048 for card 399, so the cards show differing counts, all of
            // five digits.
            video->playCount = 12345 + i * 97;
            video->des = kDescription;
            videos.push_back(video);
        }
    }
    int64_t numberOfSectionsInCollectionView(const std::shared_ptr<UICollectionView>&) override { return 3; }
    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t section) override {
        // The carousel and the topic strip are one cell each; the cards are the third section.
        return section < 2 ? 1 : kCards;
    }
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collection,
                                                   NSIndexPath path) override {
        if (path.section == 0) {
            // The static cast is unchecked: it holds only while makeCollection registers this
            // class under this identifier. The same goes for the other two sections.
            auto cell = std::static_pointer_cast<ZUVRecommendHeaderCell>(collection->dequeueReusableCellWithReuseIdentifier(
                ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRecommendHeaderCell>(), path));
            // A reused cell that already holds this list is left alone, so scrolling back to the
            // top does not set the carousel up again.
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
        // Set on every dequeue, since a reused cell comes back with whatever state it had before.
        cell->showDescOP = true;
        cell->setIsShowAdInfo(false);
        // The index is not checked; it stays in range because numberOfItemsInSection reports
        // kCards, the length of `videos`.
        cell->setItem(videos[static_cast<std::size_t>(path.item())]);
        return cell;
    }
    std::optional<CGSize> sizeForItemAtIndexPath(const Collection&, const Layout&, NSIndexPath path) override {
        if (path.section == 0) return CGSizeMake(375, ZUVRecommendHeaderCell::heightAll());
        if (path.section == 1) return CGSizeMake(375, ZUVRecommendThemeCell::heightCell());
        return CGSizeMake(ZUVRecommendListCell::widthForCell(), ZUVRecommendListCell::heightForCell());
    }
    std::optional<UIEdgeInsets> insetForSectionAtIndex(const Collection&, const Layout&, int64_t section) override {
        // With 6 points at each side and 6 between the cards, 375 - 18 = 357 points are left, so
        // two cards fit in a row up to 178.5 wide each.
        return section == 2 ? UIEdgeInsetsMake(0, 6, 0, 6) : UIEdgeInsetsZero;
    }

    std::vector<std::shared_ptr<ZUVRollModel>> roll;
    std::vector<std::shared_ptr<ZUVHomeTopicModel>> topics;
    std::vector<std::shared_ptr<ZUVViedoInfo>> videos;
};

// The page's collection, 375 x 667 points, with its cells registered.
inline std::shared_ptr<UICollectionView> makeCollection(const std::shared_ptr<Sections>& sections) {
    auto layout = UICollectionViewFlowLayout::create();
    // Both spacings are 6, the same gap that the raw drawing in the cells benchmark leaves between
    // its cards.
    layout->setMinimumLineSpacing(6);
    layout->setMinimumInteritemSpacing(6);
    auto collection = UICollectionView::create(CGRectMake(0, 0, 375, 667), layout);
    collection->setBackgroundColor(UIColor::whiteColor());
    // Registration has to come before the first layout, which is when Sections is asked for cells
    // and dequeues them by these identifiers.
    collection->registerClassForCellWithReuseIdentifier<ZUVRecommendHeaderCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRecommendHeaderCell>());
    collection->registerClassForCellWithReuseIdentifier<ZUVRecommendThemeCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRecommendThemeCell>());
    collection->registerClassForCellWithReuseIdentifier<ZUVRecommendListCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRecommendListCell>());
    // One object plays both parts: as data source it gives counts and cells, as delegate the sizes
    // and insets.
    collection->setDataSource(sections);
    collection->setDelegate(sections);
    return collection;
}

}  // namespace RecommendFeed
