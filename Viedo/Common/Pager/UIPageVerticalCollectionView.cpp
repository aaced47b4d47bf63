/*
 * Stacks one view per video in a paging scroll view that is one page high, and routes touches from
 * the whole pager into it. setInfos rebuilds the pages and asks the data source to fill them; the
 * scroll offset then decides the current index, the place of the button and which page a tap
 * means. Page size is fixed from the screen in initWithFrame, and page frames, content size,
 * scrolling and index all derive from it, so they must change together.
 */
#include "Common/Pager/UIPageVerticalCollectionView.h"

#include <algorithm>

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"

namespace {
CGSize pagerScreenSize() { return UIScreen::mainScreen()->bounds().size; }
}  // namespace

std::shared_ptr<UIPageVerticalCollectionView> UIPageVerticalCollectionView::create(CGRect frame) {
    return createObject<UIPageVerticalCollectionView>(
        [&](UIPageVerticalCollectionView& view) { return view.initWithFrame(frame); });
}

double UIPageVerticalCollectionView::scrollViewTop() {
    CGSize screen = pagerScreenSize();
    // On a 375 x 667 screen a page is 415 high and its top lies at (667 - 415) / 2 = 126.
    return (screen.height - (screen.width + kPageExtraHeight)) / 2;
}

bool UIPageVerticalCollectionView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    auto self = sharedView();
    CGSize screen = pagerScreenSize();
    pageSize_ = CGSizeMake(screen.width, screen.width + kPageExtraHeight);

    baseScrollView_ = UIScrollView::create(CGRectMake(0, scrollViewTop(), pageSize_.width, pageSize_.height));
    baseScrollView_->setPagingEnabled(true);
    baseScrollView_->showsVerticalScrollIndicator = false;
    baseScrollView_->setBackgroundColor(UIColor::clearColor());
    baseScrollView_->setClipsToBounds(false);
    addSubview(baseScrollView_);

    addGestureRecognizer(UITapGestureRecognizer::create(self, "handleTapGesture:"));

    buttonMore_ = UIButton::buttonWithType(UIButtonTypeCustom);
    buttonMore_->setTitle("查看更多", UIControlStateNormal);
    buttonMore_->setTitleColor(UIColor_Extend::colorWithRGBHex(0x999999), UIControlStateNormal);
    buttonMore_->titleLabel()->setFont(MakeSystemFont(16));
    buttonMore_->layer()->setCornerRadius(20);
    buttonMore_->setClipsToBounds(true);
    buttonMore_->layer()->setBorderWidth(1);
    buttonMore_->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(0x666666));
    addSubview(buttonMore_);
    // Below the screen until the first scroll places it.
    buttonMore_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size.equalTo(CGSizeMake(kButtonWidth, kButtonHeight));
        make.centerX.equalTo(self);
        // This top offset is the constraint configBottomButtonMore updates, measured from the
        // pager's own top.
        make.top.equalTo(self).offset(screen.height);
    });
    return true;
}

bool UIPageVerticalCollectionView::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<UIPageVerticalCollectionView> actions{
        {"handleTapGesture:", &UIPageVerticalCollectionView::handleTapGesture}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

void UIPageVerticalCollectionView::setInfos(const std::vector<std::shared_ptr<ZUVViedoInfo>>& infos) {
    infos_ = infos;
    // Old pages go first, so that a tag belongs to one page only.
    for (const auto& subview : baseScrollView_->subviews()) subview->removeFromSuperview();
    // Without a data source the pages are still created, left empty, and the content size is still
    // set.
    auto source = dataSource();
    for (std::size_t i = 0; i < infos_.size(); ++i) {
        auto page =
            UIView::create(CGRectMake(0, static_cast<double>(i) * pageSize_.height, pageSize_.width, pageSize_.height));
        // Tags follow the index: page 0 has tag 10, page 3 has tag 13.
        page->setTag(kPageTagBase + static_cast<int64_t>(i));
        baseScrollView_->addSubview(page);
        if (source) source->configCollectionView(page, infos_[i]);
    }
    baseScrollView_->setContentSize(
        CGSizeMake(pagerScreenSize().width, pageSize_.height * static_cast<double>(infos_.size())));
}

void UIPageVerticalCollectionView::scrollToIndex(int64_t index, bool animated) {
    baseScrollView_->setContentOffsetAnimated(CGPointMake(0, static_cast<double>(index) * pageSize_.height), animated);
}

int64_t UIPageVerticalCollectionView::currentIndex() const {
    // The quotient is cut down, not rounded: with pages 415 high an offset of 800 gives 1.93 and
    // so page 1. The lower bound of 1 avoids a division by zero, and a negative offset from a
    // bounce counts as page 0.
    double pages = baseScrollView_->contentOffset().y / std::max(pageSize_.height, 1.0);
    return static_cast<int64_t>(std::max(0.0, pages));
}

void UIPageVerticalCollectionView::configBottomButtonMore() {
    double top = scrollViewTop();
    double contentHeight = baseScrollView_->contentSize().height;
    double offset = baseScrollView_->contentOffset().y;
    double designGap = ZUVCommonDefine::changeHeight(25);
    // Where there is room, the button's bottom ends designGap above the screen's bottom once the
    // last page is at rest. With top 126, a gap of 25 and pages 415 high, gap is 61, so the button
    // spans 602 to 642 of 667. With less room the button sits flush with the bottom.
    double gap = top > designGap + kButtonHeight ? top - kButtonHeight - designGap : top - kButtonHeight;
    auto self = sharedView();
    // Subtracting the offset makes the button move with the pages, although it is not inside the
    // scroll view.
    buttonMore_->mas_updateConstraints(
        [&](ConstraintMaker& make) { make.top.equalTo(self).offset(top + contentHeight + gap - offset); });
}

UIViewPtr UIPageVerticalCollectionView::hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    if (!pointInside(point, event)) return nullptr;
    // The button is asked first, since the fallback below would otherwise take its touches for the
    // scroll view.
    if (CGRectContainsPoint(buttonMore_->frame(), point)) return buttonMore_;
    CGRect scrollFrame = baseScrollView_->frame();
    CGPoint offset = baseScrollView_->contentOffset();
    // A scroll view's own coordinates start at its content offset, so the point is shifted by both
    // the frame's origin and the offset.
    CGPoint inContent = CGPointMake(point.x - scrollFrame.origin.x + offset.x, point.y - scrollFrame.origin.y + offset.y);
    if (baseScrollView_->pointInside(inContent, event)) {
        if (auto hit = baseScrollView_->hitTest(inContent, event)) return hit;
    }
    // Touches beside the page land here and can still scroll; the tap recognizer sits on the
    // pager, an ancestor, and receives them too.
    return baseScrollView_;
}

void UIPageVerticalCollectionView::handleTapGesture(const NSObjectPtr& sender) {
    auto tap = std::dynamic_pointer_cast<UIGestureRecognizer>(sender);
    if (!tap) return;
    double y = tap->locationInView(sharedView()).y;
    CGRect scrollFrame = baseScrollView_->frame();
    int64_t index = currentIndex();
    // A tap exactly on an edge counts as the current page. Above page 0 the index becomes -1, and
    // below the last page it equals the count; the check that follows drops both.
    if (y < CGRectGetMinY(scrollFrame)) --index;
    else if (y > CGRectGetMaxY(scrollFrame)) ++index;
    if (index < 0 || static_cast<std::size_t>(index) >= infos_.size()) return;
    if (auto source = dataSource()) source->collectionViewDidClickIndex(index);
}
