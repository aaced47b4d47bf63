/*
 * Lays out one grid page and wires it to its collection view, serving as both data source and
 * delegate. renderUIWithInfo has to run first: it creates the layout, the grid and the
 * subscription to the go-top notification. From then on the page lock decides what a go-top notice
 * or a scroll does to the grid, and a scroll the lock lets through goes on to collectDelegate. The
 * item answers are those of an empty grid until a subclass overrides them.
 */
#include "UI/Follow/ZUVCollectItemBaseViewController.h"

#include "DataCenter/Login/ZUVLoginToken.h"
#include "UICollectionViewCell.h"
#include "UIColor.h"
#include "UI/Follow/ZUVTableItemBaseViewController.h"
#include "UIScreen.h"

ZUVCollectItemBaseViewController::~ZUVCollectItemBaseViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this, ZUVNestedScroll::kGoTopNotification);
}

bool ZUVCollectItemBaseViewController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVCollectItemBaseViewController> actions{
        {"goTop:", &ZUVCollectItemBaseViewController::goTop}};
    // Names missing from this table go on to the base class, so its own actions keep working.
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVCollectItemBaseViewController::renderUIWithInfo(const Json& info) {
    info_ = info;
    const CGRect screen = UIScreen::mainScreen()->bounds();
    // A missing or non-numeric position counts as 0, the left edge. On a screen 375 points wide,
    // position 2 puts the page at x = 750.
    const Json position = info.is_object() ? info.value("position", Json()) : Json();
    const double index = position.is_number() ? position.get<double>() : 0;
    view()->setFrame(CGRectMake(index * screen.size.width, 0, screen.size.width,
                                screen.size.height - ZUVTableItemBaseViewController::kPageHeightMargin));

    layout_ = UICollectionViewEqualLayout::create();
    layout_->spacingInteritem = kSpacing;
    layout_->spacingLine = kSpacing;
    layout_->sectionInset = UIEdgeInsetsMake(kSpacing, kSpacing, kSpacing, kSpacing);
    // The grid copies the view's bounds, so the frame has to be set before this line.
    collectionView_ = UICollectionView::create(view()->bounds(), layout_);
    collectionView_->setBackgroundColor(UIColor::whiteColor());
    // The page owns the grid, so the grid gets only weak references back; strong ones would keep
    // both alive in a cycle.
    auto self = std::static_pointer_cast<ZUVCollectItemBaseViewController>(shared_from_this());
    collectionView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    collectionView_->registerClassForCellWithReuseIdentifier<UICollectionViewCell>(kPlainCellIdentifier);
    view()->addSubview(collectionView_);

    // The scope is read at this moment. One set after rendering would not change this
    // subscription, although scrollViewDidScroll would already use it.
    NSNotificationCenter::defaultCenter()->addObserver(self, "goTop:", ZUVNestedScroll::kGoTopNotification,
                                                       notificationScope.lock());
}

void ZUVCollectItemBaseViewController::goTop(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    if (note && collectionView_) lock_.goTop(*note, *collectionView_);
}

int64_t ZUVCollectItemBaseViewController::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    return 0;
}

UICollectionViewCellPtr ZUVCollectItemBaseViewController::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>&, NSIndexPath) {
    // Null is not asked for while the item count is 0; a subclass that raises the count has to
    // override this too.
    return nullptr;
}

std::optional<CGSize> ZUVCollectItemBaseViewController::sizeForItemAtIndexPath(const Collection&, const Layout&,
                                                                              NSIndexPath) {
    return CGSizeZero;
}

void ZUVCollectItemBaseViewController::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    if (scrollView != collectionView_) return;
    // When the lock answers false, the listener hears nothing of this scroll.
    if (!lock_.didScroll(*collectionView_, notificationScope.lock())) return;
    if (auto listener = collectDelegate.lock()) listener->collectDidScroll(collectionView_);
}

void ZUVCollectItemBaseViewController::scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) {
    if (scrollView != collectionView_) return;
    // The flag guards only the report to the listener; the lock is told of the end of deceleration
    // either way.
    if (ZUVLoginToken::getShowCheckFlag())
        if (auto listener = collectDelegate.lock()) listener->colllectScrollDidEnd(collectionView_);
    lock_.didEndDecelerating(*collectionView_);
}
