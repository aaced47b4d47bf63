/*
 * Builds the carousel cell and fills its pages. initWithFrame creates the page view at a fixed
 * frame and makes the cell its data source; the page view then calls back for a page's content,
 * for a page change and for a tap. The first callback adds the content here, while the other two
 * go on to the weak delegate and are dropped when it is gone. The sizes come from static
 * functions, so they can be asked for before a cell exists.
 */
#include "UI/Home/Recommend/ZUVRecommendHeaderCell.h"

#include <algorithm>
#include <string>

#include "Common/Carousel/UIPageItemView.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "UI/Home/Model/ZUVRollModel.h"
#include "UIImage.h"
#include "UIScreen.h"

std::shared_ptr<ZUVRecommendHeaderCell> ZUVRecommendHeaderCell::create(CGRect frame) {
    return createObject<ZUVRecommendHeaderCell>(
        [&](ZUVRecommendHeaderCell& cell) { return cell.initWithFrame(frame); });
}

double ZUVRecommendHeaderCell::widthCarousel() {
    // The scaled width passes through float and back, so it can differ slightly from the plain
    // double; use this function wherever the same width is needed.
    return static_cast<double>(static_cast<float>(ZUVCommonDefine::changeWidth(335)));
}

double ZUVRecommendHeaderCell::heightCarousel() {
    return static_cast<double>(static_cast<float>(UIPageCollectionView::heightCarousel()));
}

double ZUVRecommendHeaderCell::heightAll() { return heightCarousel() + kCarouselTop + kCarouselBottom; }

std::shared_ptr<ZUVRecommendHeaderCell> ZUVRecommendHeaderCell::self() {
    // shared_from_this needs a shared_ptr that already owns the cell, and initWithFrame relies on
    // this, so build cells through create.
    return std::static_pointer_cast<ZUVRecommendHeaderCell>(shared_from_this());
}

bool ZUVRecommendHeaderCell::initWithFrame(CGRect frame) {
    if (!ZUVBaseCollectionCell::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::clearColor());
    setClipsToBounds(true);
    const UIViewPtr& content = contentView();

    // The carousel is narrower than the cell and does not clip, so the
    // neighbouring pages show in the side margins. Its frame is fixed:
    // its pages are laid out when the items are set.
    double screen = UIScreen::mainScreen()->bounds().size.width;
    double width = widthCarousel();
    double height = heightCarousel();
    // Equal margins centre the carousel: a 375-point screen and a width of 335 put x at 20.
    viewPage_ = UIPageCollectionView::create(CGRectMake((screen - width) / 2, kCarouselTop, width, height));
    viewPage_->setClipsToBounds(false);
    viewPage_->setPageSize(CGSizeMake(width, height));
    viewPage_->setDefaultImage(UIImage::imageNamed("placeholder_viedo"));
    // The cell owns the page view, so the way back is weak; a strong one would keep both alive
    // forever.
    viewPage_->setDataSource(std::weak_ptr<UIPageCollectionViewDataSource>(self()));
    content->addSubview(viewPage_);

    auto separator = UIView::create();
    separator->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE8E8E8));
    content->addSubview(separator);
    separator->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.bottom).equalTo(content);
        make.height.equalTo(0.5);
    });
    return true;
}

std::string ZUVRecommendHeaderCell::countText(const std::vector<std::shared_ptr<ZUVRollModel>>& infos,
                                              const std::shared_ptr<ZUVRollModel>& info) {
    // The search compares pointers, not contents. The third of four items gives "3/4", and an item
    // listed twice gets its first position.
    auto found = std::find(infos.begin(), infos.end(), info);
    if (!info || found == infos.end()) return "";
    return std::to_string(found - infos.begin() + 1) + "/" + std::to_string(infos.size());
}

void ZUVRecommendHeaderCell::scrollImagesFromView(const UIViewPtr& page, const std::shared_ptr<ZUVRollModel>& info) {
    if (!page) return;
    CGSize size = page->bounds().size;
    // A 335-point page gets content 329 wide at x 3, which leaves 6 points between neighbouring
    // pages.
    auto itemView = UIPageItemView::create(CGRectMake(kPageInset, 0, size.width - 2 * kPageInset, size.height));
    itemView->setTag(UIPageCollectionView::kPageTagBase);
    itemView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    page->addSubview(itemView);
    // A page without an item keeps the empty content view added above.
    if (!info) return;
    itemView->setInfo(info);
    // The total comes from the page view's own list, so that list must be set before its pages are
    // filled, or the counter stays empty.
    itemView->labelCountIndex()->setText(countText(viewPage_->imageInfos(), info));
}

void ZUVRecommendHeaderCell::scrollImagesToInfo(const std::shared_ptr<ZUVRollModel>& info,
                                                const UIViewPtr& pageItemView) {
    if (auto listener = delegate_.lock()) listener->scrollPageToInfo(info, pageItemView, self());
}

void ZUVRecommendHeaderCell::scrollImagesDidSelectItemInfo(const std::shared_ptr<ZUVRollModel>& info) {
    if (auto listener = delegate_.lock()) listener->scrollPageDidSelectItemInfo(info, self());
}
