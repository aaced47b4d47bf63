/*
 * Stacks a carousel and a followed-anchors strip, leaving the header's own height to its owner.
 * The flags given to heightForHeaderPages and configForHeaderPages must agree, because the second
 * only hides or shows the parts and resizes nothing.
 */
#include "UI/Live/Views/ZUVLiveHeaderView.h"

#include "DataCenter/Helpers/ZUVCommonDefine.h"

std::shared_ptr<ZUVLiveHeaderView> ZUVLiveHeaderView::create(CGRect frame) {
    return createObject<ZUVLiveHeaderView>([&](ZUVLiveHeaderView& view) { return view.initWithFrame(frame); });
}

bool ZUVLiveHeaderView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::whiteColor());
    const double width = bounds().size.width;
    viewLoop_ = UICarouselLoopView::create(CGRectMake(0, 0, width, heightCarousel()));
    addSubview(viewLoop_);
    viewFollow_ = ZUVLiveHeaderFollowView::create(
        CGRectMake(0, bounds().size.height - kFollowHeight, width, kFollowHeight));
    addSubview(viewFollow_);
    return true;
}

double ZUVLiveHeaderView::heightCarousel() { return ZUVCommonDefine::changeImageHeight(kCarouselDesignHeight); }

// Both parts give heightCarousel() + 65, the strip alone 65, and neither 0.
double ZUVLiveHeaderView::heightForHeaderPages(bool pages, bool follow) {
    return (pages ? heightCarousel() : 0) + (follow ? kFollowHeight : 0);
}

void ZUVLiveHeaderView::configForHeaderPages(bool pages, bool follow) {
    viewLoop_->setHidden(!pages);
    viewFollow_->setHidden(!follow);
}

void ZUVLiveHeaderView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    viewLoop_->setFrame(CGRectMake(0, 0, size.width, heightCarousel()));
    // The strip hangs from the bottom edge: in a 65-point header it lands at y 0, over the
    // carousel's place.
    viewFollow_->setFrame(CGRectMake(0, size.height - kFollowHeight, size.width, kFollowHeight));
}
