#pragma once
// The category panel that drops from the home tab's category bar: every
// category as an icon with its name, three to a row. A tap on a category
// tells the delegate. A long press picks a category up to drag it to
// another place; fixed categories cannot be picked up and nothing lands on
// them. Every finished press stores the panel's order at once and marks it
// as the user's own. The first time a panel opens in a run, a tip slides
// up for three seconds.
//
// A panel is made anew for each opening; the owner reads hasChangedSort
// and items when it closes.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "NSIndexPath.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"
#include "UI/Home/Sort/ZUVSortViewDelegate.h"

class ZUVBarItem;
class ZUVSortSubView;

class ZUVSortView : public UIView, public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    using Items = std::vector<std::shared_ptr<ZUVBarItem>>;

    static constexpr double kCellHeight = 90;
    static constexpr double kTopOffset = 64;   // the panel starts under the bar
    static constexpr double kFooterSpare = 40;  // kept free below the rows
    static constexpr double kMoveDuration = 0.3;
    static constexpr double kTipWidth = 134;
    static constexpr double kTipHeight = 66;
    static constexpr double kTipShownInset = 15;   // tip bottom above the panel's bottom
    static constexpr double kTipHiddenDrop = 50;   // tip bottom below it, out of sight
    static constexpr double kTipShowSeconds = 3;
    static constexpr const char* kTipText = "长按拖动排序";

    static std::shared_ptr<ZUVSortView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    std::shared_ptr<ZUVSortViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<ZUVSortViewDelegate>& delegate) { delegate_ = delegate; }

    // Takes its own copy of the list and sizes the footer so that the rows
    // and the footer fill the panel.
    void configItems(const Items& items);
    const Items& items() const { return items_; }
    // Set by the first finished long press.
    bool hasChangedSort() const { return hasChangedSort_; }
    double heightFoot() const { return heightFoot_; }

    // The tip: once per run; it dismisses itself after kTipShowSeconds.
    void beginSortTipAnimate();
    void dismissTipAlertView();
    // Stops the tip at once and drops its pending dismissal.
    void endSortTipAnimate();

    // The long press's action.
    void eventGesturePan(const NSObjectPtr& sender);

    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<ZUVSortSubView>& viewGestureMove() const { return viewGestureMove_; }
    const std::shared_ptr<UIImageView>& viewTip() const { return viewTip_; }
    const std::shared_ptr<UILabel>& labelTip() const { return labelTip_; }

    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(
        const std::shared_ptr<UICollectionView>& collectionView, const std::string& kind, NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(const Collection& collectionView, const Layout& layout,
                                                 NSIndexPath indexPath) override;
    std::optional<double> minimumLineSpacingForSectionAtIndex(const Collection& collectionView, const Layout& layout,
                                                              int64_t section) override;
    std::optional<double> minimumInteritemSpacingForSectionAtIndex(const Collection& collectionView,
                                                                   const Layout& layout, int64_t section) override;
    std::optional<CGSize> referenceSizeForFooterInSection(const Collection& collectionView, const Layout& layout,
                                                          int64_t section) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::weak_ptr<ZUVSortViewDelegate> delegate_;
    bool hasChangedSort_ = false;
    Items items_;
    std::shared_ptr<UICollectionView> collectionView_;
    std::shared_ptr<ZUVSortSubView> viewGestureMove_;
    std::shared_ptr<UIImageView> viewTip_;
    std::shared_ptr<UILabel> labelTip_;
    std::optional<NSIndexPath> indexPathOld_;
    double heightFoot_ = 0;

    bool holds(int64_t index) const { return index >= 0 && index < static_cast<int64_t>(items_.size()); }
    // A finger on no cell counts as being on the first item.
    bool isFixedAt(const std::optional<NSIndexPath>& indexPath) const;
    void pressBegan(const std::optional<NSIndexPath>& target);
    void pressMoved(const std::optional<NSIndexPath>& target);
    void pressEnded();
    void reloadItem(const std::optional<NSIndexPath>& indexPath);
    void makeTip();
    void placeTip(double bottomBelowPanel);
};
