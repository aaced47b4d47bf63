#pragma once
// The scrolling strip of category names under the status bar of the home
// and lists tabs. It marks the selected item by size (unselected names are
// shrunk to 15/17) and colour only, shows the items' "new" and "hot" marks,
// follows a page swipe of its tab item by item, and reports taps. The tab
// that owns it owns the items and the pages; the strip loads nothing.
//
// With showOpenCloseButton on, an open button at the right end asks
// (through openCompletion) for the category panel to open or close; the
// home tab's ZUVToolBarView answers it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "UIButton.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"
#include "UIColor.h"
#include "UIView.h"

class ZUVBarItem;
class ZUVSortToolBarCell;
class ZUVSortTopView;

class ZUVSortToolbar : public UIView, public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    using Items = std::vector<std::shared_ptr<ZUVBarItem>>;
    using ClickCompletion = std::function<void(int64_t index)>;
    using OpenCompletion = std::function<void(bool open)>;
    // Whether the panel changed the order, the panel's items in its order,
    // and the item tapped in the panel (null when none was).
    using SortEventCompletion =
        std::function<void(bool changed, const Items& items, const std::shared_ptr<ZUVBarItem>& itemClick)>;

    static constexpr double kHeight = 44;
    static constexpr double kOpenButtonWidth = 40;
    static constexpr double kMeasureFontSize = 15;
    static constexpr double kTextPadding = 30;
    static constexpr double kFooterWidth = 5;
    // Unselected names are drawn at 15/17 of the selected size.
    static constexpr double kUnselectedScale = kMeasureFontSize / 17.0;
    // Seconds the open button stays off after a tap.
    static constexpr double kOpenButtonPause = 0.2;

    static std::shared_ptr<ZUVSortToolbar> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    const Items& items() const { return items_; }
    // An empty list is ignored. Keeps selectIndex.
    void setItems(const Items& items);
    int64_t selectIndex() const { return selectIndex_; }
    // Ignored outside the items; otherwise reloads and centres the item
    // (animated). Does not call clickCompletion.
    void setSelectIndex(int64_t index);
    // Redraws one item (after its marks changed) and centres it.
    void reloadItemIndex(int64_t index);

    // 0x666666 and 0x979797 until set.
    UIColorPtr colorNormal();
    void setColorNormal(const UIColorPtr& color);
    UIColorPtr colorSelected();
    void setColorSelected(const UIColorPtr& color);

    bool showOpenCloseButton() const { return showOpenCloseButton_; }
    void setShowOpenCloseButton(bool show);

    // Follows a swipe of the tab's pager: `progress` (0...1) of the way to
    // the next item (back: the previous one). From 0.99 on the neighbour is
    // selected; in between, the two names trade size and colour.
    void changeAnimateProgress(double progress, bool back);

    // The open button's action, and the two requests it makes.
    void clickChangeItemSort(const NSObjectPtr& sender);
    void openSortView();
    void closeSortView();

    // The width of an item's cell: its measured width (measured once per
    // item object), plus a mark's width when it shows one.
    static CGSize sizeForItem(ZUVBarItem& item);

    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<ZUVSortTopView>& sortTopView() const { return sortTopView_; }
    const std::shared_ptr<UIButton>& buttonOpen() const { return buttonOpen_; }
    const UIViewPtr& sepeateLine() const { return sepeateLine_; }

    bool openSort = false;  // the category panel is open
    ClickCompletion clickCompletion;
    OpenCompletion openCompletion;
    SortEventCompletion sortEventCompletion;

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
    std::shared_ptr<UIButton> buttonOpen_;
    std::shared_ptr<UICollectionView> collectionView_;
    std::shared_ptr<ZUVSortTopView> sortTopView_;
    UIViewPtr viewRightMask_;
    UIViewPtr sepeateLine_;
    Items items_;
    int64_t selectIndex_ = 0;
    UIColorPtr colorNormal_;
    UIColorPtr colorSelected_;
    bool showOpenCloseButton_ = false;

    bool holds(int64_t index) const { return index >= 0 && index < static_cast<int64_t>(items_.size()); }
    void centreItem(int64_t index);
    void placeCollectionView();
    std::shared_ptr<ZUVSortToolBarCell> visibleCell(int64_t index);
};
