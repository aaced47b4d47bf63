#include "Common/Refresh/UIScrollView+ZUVRefresh.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Common/Refresh/ZUVRefreshNormalFooter.h"
#include "Common/Refresh/ZUVRefreshStateHeader.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIScrollView+Refresh.h"

namespace {

constexpr int kGifFrameCount = 24;
constexpr double kPullFramesDuration = 1.0;
constexpr double kRefreshFramesDuration = 0.8;

constexpr const char* kPullFramePrefix = "load_pull_";
constexpr const char* kRefreshFramePrefix = "load_refresh_";

// The name of frame `number` ("<prefix>00" ... "<prefix>23").
std::string refreshFrameName(const char* prefix, int number) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%02d", prefix, number);
    return name;
}

// The images "<prefix>00" ... "<prefix>23" that exist, in number order.
std::vector<UIImagePtr> numberedRefreshFrames(const char* prefix) {
    std::vector<UIImagePtr> frames;
    for (int number = 0; number < kGifFrameCount; ++number) {
        if (auto image = UIImage::imageNamed(refreshFrameName(prefix, number))) frames.push_back(image);
    }
    return frames;
}

template <class Header>
std::shared_ptr<Header> attachRefreshHeader(UIScrollView& scrollView, const std::shared_ptr<Header>& header,
                                     const NSObjectPtr& target, const std::string& selector) {
    header->setRefreshingTarget(target, selector);
    UIScrollView_Refresh::setHeader(scrollView, header);
    return header;
}

template <class Footer>
std::shared_ptr<Footer> attachRefreshFooter(UIScrollView& scrollView, const NSObjectPtr& target,
                                     const std::string& selector) {
    auto footer = RefreshComponent::withRefreshingTarget<Footer>(target, selector);
    UIScrollView_Refresh::setFooter(scrollView, footer);
    return footer;
}

}  // namespace

namespace UIScrollView_ZUVRefresh {

std::shared_ptr<ZUVRefreshHeader> configRefreshHeaderTarget(UIScrollView& scrollView, const NSObjectPtr& target,
                                                            const std::string& selector) {
    return attachRefreshHeader(scrollView, ZUVRefreshHeader::create(), target, selector);
}

void configRefreshStateHeaderTarget(UIScrollView& scrollView, const NSObjectPtr& target, const std::string& selector) {
    attachRefreshHeader(scrollView, ZUVRefreshStateHeader::create(), target, selector);
}

void configHeaderRefreshTarget(UIScrollView& scrollView, const NSObjectPtr& target, const std::string& selector) {
    auto header = ZUVRefreshHeader::create();
    header->imageViewLoad()->setImage(UIImage::imageNamed("myCenterRefresh"));
    // The chevrons placed while the header was made keep their zero frames.
    header->setImageViewTop(nullptr);
    header->setImageViewMiddle(nullptr);
    header->setImageViewBottom(nullptr);
    attachRefreshHeader(scrollView, header, target, selector);
}

std::shared_ptr<ZUVRefreshGifHeader> configRefreshGifHeaderTarget(UIScrollView& scrollView,
                                                                  const NSObjectPtr& target,
                                                                  const std::string& selector) {
    auto header = ZUVRefreshGifHeader::create();
    auto pullFrames = numberedRefreshFrames(kPullFramePrefix);
    header->setImagesDuration(pullFrames, kPullFramesDuration, RefreshStateIdle);
    header->setImagesDuration(pullFrames, kPullFramesDuration, RefreshStatePulling);
    header->setImagesDuration(numberedRefreshFrames(kRefreshFramePrefix), kRefreshFramesDuration, RefreshStateRefreshing);
    header->typeDismiss = 0;
    return attachRefreshHeader(scrollView, header, target, selector);
}

void preloadRefreshGifFrames() {
    for (const char* prefix : {kPullFramePrefix, kRefreshFramePrefix}) {
        for (int number = 0; number < kGifFrameCount; ++number) UIImage::preloadImageNamed(refreshFrameName(prefix, number));
    }
}

std::shared_ptr<ZUVRefreshGifHeader> configRefreshGifHeaderTargetTitle(UIScrollView& scrollView,
                                                                       const NSObjectPtr& target,
                                                                       const std::string& selector,
                                                                       const std::string& title) {
    auto header = configRefreshGifHeaderTarget(scrollView, target, selector);
    header->labelDesc()->setText(title);
    return header;
}

std::shared_ptr<ZUVRefreshAutoFooter> configRefreshFootTarget(UIScrollView& scrollView, const NSObjectPtr& target,
                                                              const std::string& selector) {
    return attachRefreshFooter<ZUVRefreshAutoFooter>(scrollView, target, selector);
}

void configRefreshFootTargetText(UIScrollView& scrollView, const NSObjectPtr& target,
                                 const std::optional<std::string>& text, const std::string& selector) {
    auto footer = configRefreshFootTarget(scrollView, target, selector);
    if (!NSNull_m::isNull(text)) footer->labelNoData()->setText(*text);
}

std::shared_ptr<ZUVRefreshAutoFooter> configFooterRefreshTarget(UIScrollView& scrollView, const NSObjectPtr& target,
                                                                const std::string& selector) {
    auto footer = configRefreshFootTarget(scrollView, target, selector);
    footer->imageViewLoad()->setImage(UIImage::imageNamed("myCenterRefresh"));
    footer->imageViewNoData()->setImage(UIImage::imageNamed("list_toBottom"));
    footer->labelNoData()->setText("到底了，逛逛其他的吧");
    footer->labelShow()->setTextColor(UIColor::whiteColor());
    footer->labelNoData()->setTextColor(UIColor_Extend::colorWithRGBHex(0x63718B));
    return footer;
}

void configRefreshNormalFootTarget(UIScrollView& scrollView, const NSObjectPtr& target, const std::string& selector) {
    attachRefreshFooter<ZUVRefreshNormalFooter>(scrollView, target, selector);
}

void beginHeaderRefresh(UIScrollView& scrollView) {
    if (auto header = UIScrollView_Refresh::header(scrollView)) header->beginRefreshing();
}

void stopRefreshHeader(UIScrollView& scrollView) {
    if (auto header = UIScrollView_Refresh::header(scrollView)) header->endRefreshing();
}

void stopRefreshFooter(UIScrollView& scrollView) {
    if (auto footer = UIScrollView_Refresh::footer(scrollView)) footer->endRefreshing();
}

void stopRefreshFooterNoData(UIScrollView& scrollView) {
    if (auto footer = UIScrollView_Refresh::footer(scrollView)) footer->endRefreshingWithNoMoreData();
}

void stopRefreshFooterResetNoData(UIScrollView& scrollView) {
    if (auto footer = UIScrollView_Refresh::footer(scrollView)) footer->resetNoMoreData();
}

void removeHeaderRefresh(UIScrollView& scrollView) {
    if (!UIScrollView_Refresh::header(scrollView)) return;
    stopRefreshHeader(scrollView);
    UIScrollView_Refresh::setHeader(scrollView, nullptr);
}

void removeFooterRefresh(UIScrollView& scrollView) {
    if (!UIScrollView_Refresh::footer(scrollView)) return;
    stopRefreshFooter(scrollView);
    UIScrollView_Refresh::setFooter(scrollView, nullptr);
}

}  // namespace UIScrollView_ZUVRefresh
