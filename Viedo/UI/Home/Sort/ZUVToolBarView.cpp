/*
 * Ties the bar's open button to a panel that hangs on the application's window. The button reaches
 * openSortView or closeSortView through the bar's openCompletion, while a tap inside the panel
 * arrives as sortViewClickItem and ends in the same closing path. sortView_ is the shared state:
 * it is set when a panel opens and cleared when that panel is removed, and the animation
 * completions compare it with the panel they captured, because an opening and a closing can
 * overlap.
 */
#include "UI/Home/Sort/ZUVToolBarView.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "UI/Home/Model/ZUVBarItem.h"
#include "UI/Home/Sort/ZUVSortTopView.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UIApplication.h"
#include "UIScreen.h"
#include "UIWindow.h"

namespace {

// The panel covers every screen: it goes on the application's window.
std::shared_ptr<UIWindow> panelHostWindow() {
    auto delegate = UIApplication::sharedApplication()->delegate();
    return delegate ? delegate->window() : nullptr;
}

}  // namespace

std::shared_ptr<ZUVToolBarView> ZUVToolBarView::create(CGRect frame) {
    return createObject<ZUVToolBarView>([&](ZUVToolBarView& view) { return view.initWithFrame(frame); });
}

bool ZUVToolBarView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    bar_ = ZUVSortToolbar::create(bounds());
    bar_->setBackgroundColor(UIColor::clearColor());
    bar_->setColorNormal(UIColor_Extend::colorWithRGBHex(0x979797));
    bar_->setColorSelected(UIColor::whiteColor());
    bar_->setShowOpenCloseButton(true);
    addSubview(bar_);
    auto self = sharedView();
    bar_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(self); });
    // The bar is owned by this view and stores the callback, so a strong capture would make a
    // cycle that keeps both alive.
    std::weak_ptr<ZUVToolBarView> weak = std::static_pointer_cast<ZUVToolBarView>(shared_from_this());
    bar_->openCompletion = [weak](bool open) {
        auto strong = weak.lock();
        if (!strong) return;
        if (open)
            strong->openSortView();
        else
            strong->closeSortView();
    };
    return true;
}

void ZUVToolBarView::openSortView() {
    ZUVDataManager::sharedDataManager()->isShowControllerRecommend = false;
    ZUVPlayerView::sharedPlayerView()->stop();
    // A panel that is still closing is taken off at once, so the view never holds two.
    removeSortViews();

    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // Starts with height 0 below the top offset; the animation grows it down to the bottom of the
    // screen.
    auto panel = ZUVSortView::create(CGRectMake(0, ZUVSortView::kTopOffset, screen.width, 0));
    panel->setDelegate(std::static_pointer_cast<ZUVToolBarView>(shared_from_this()));
    if (auto window = panelHostWindow()) window->addSubview(panel);
    panel->configItems(bar_->items());
    sortView_ = panel;

    auto bar = bar_;
    std::weak_ptr<ZUVSortView> opened = panel;
    std::weak_ptr<ZUVToolBarView> weak = std::static_pointer_cast<ZUVToolBarView>(shared_from_this());
    UIView::animateWithDuration(
        kAnimationDuration,
        [panel, bar, screen] {
            panel->setFrame(CGRectMake(0, ZUVSortView::kTopOffset, screen.width, screen.height - ZUVSortView::kTopOffset));
            bar->collectionView()->setAlpha(0);
            bar->sortTopView()->setAlpha(1);
            bar->buttonOpen()->setTransform(CGAffineTransformMakeRotation(kOpenTurn));
        },
        [weak, opened](bool) {
            // Only a panel still open gets the tip.
            auto self = weak.lock();
            auto panel = opened.lock();
            if (self && panel && self->sortView_ == panel) panel->beginSortTipAnimate();
        });
}

void ZUVToolBarView::closeSortViewWithItemClick(const std::shared_ptr<ZUVBarItem>& item) {
    for (const auto& barItem : bar_->items())
        if (barItem) barItem->isMovingSelected = false;
    // The local copy keeps this panel alive through the animation and identifies it later, even if
    // sortView_ has moved on to another.
    auto panel = sortView_;
    // Runs even without a panel, and then reports no change, an empty list and the item.
    if (bar_->sortEventCompletion)
        bar_->sortEventCompletion(panel && panel->hasChangedSort(), panel ? panel->items() : ZUVSortToolbar::Items(), item);
    if (panel) panel->endSortTipAnimate();

    auto bar = bar_;
    std::weak_ptr<ZUVToolBarView> weak = std::static_pointer_cast<ZUVToolBarView>(shared_from_this());
    UIView::animateWithDuration(
        kAnimationDuration,
        [panel, bar] {
            if (panel) {
                CGRect frame = panel->frame();
                frame.size.height = 0;
                panel->setFrame(frame);
                // Laying out inside the animation block makes the panel's subviews shrink along
                // with its frame.
                panel->layoutIfNeeded();
            }
            bar->collectionView()->setAlpha(1);
            bar->sortTopView()->setAlpha(0);
            // A turn of exactly 0 lies equally far from half a turn in both directions; stopping
            // at a thousandth of it, about 0.18 degrees, settles the direction. The completion
            // then sets the identity.
            bar->buttonOpen()->setTransform(CGAffineTransformMakeRotation(kClosedTurn));
        },
        [weak, bar, panel](bool) {
            // A panel opened while this one rose stays, and so does the
            // button's turn for it.
            auto self = weak.lock();
            if (self && self->sortView_ && self->sortView_ != panel) return;
            bar->buttonOpen()->setTransform(CGAffineTransformIdentity);
            // With this view gone the window would still hold the panel, so it is removed
            // directly.
            if (self)
                self->removeSortView(panel);
            else if (panel)
                panel->removeFromSuperview();
        });
}

// No animation runs and the owner is not told.
void ZUVToolBarView::removeSortViews() { removeSortView(sortView_); }

void ZUVToolBarView::removeSortView(const std::shared_ptr<ZUVSortView>& panel) {
    if (!panel) return;
    panel->removeFromSuperview();
    // The argument may be a reference to sortView_ itself, as in removeSortViews, so it can turn
    // null here and must not be used afterwards.
    if (sortView_ == panel) sortView_ = nullptr;
}

void ZUVToolBarView::sortViewClickItem(const std::shared_ptr<ZUVBarItem>& item, const std::shared_ptr<ZUVSortView>&) {
    bar_->openSort = false;
    closeSortViewWithItemClick(item);
}
