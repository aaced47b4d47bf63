#pragma once
// A collection: items in sections placed by a layout (a flow layout unless
// another is given), on a scroll view. Only the elements in the visible
// rectangle have views; the rest wait in reuse queues by identifier. Views
// stack by their attributes' zIndex. Updates (insert, delete, reload and
// move of items and sections, alone or in performBatchUpdates) carry the
// cells and selection of the other items along; the layout is prepared
// again and views move at once.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "NSIndexPath.h"
#include "ReuseQueue.h"
#include "SectionedUpdates.h"
#include "UICollectionReusableView.h"
#include "UICollectionViewCell.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegate.h"
#include "UICollectionViewLayout.h"
#include "UIScrollView.h"

enum UICollectionViewScrollPosition : uint64_t {
    UICollectionViewScrollPositionNone = 0,
    UICollectionViewScrollPositionTop = 1 << 0,
    UICollectionViewScrollPositionCenteredVertically = 1 << 1,
    UICollectionViewScrollPositionBottom = 1 << 2,
    UICollectionViewScrollPositionLeft = 1 << 3,
    UICollectionViewScrollPositionCenteredHorizontally = 1 << 4,
    UICollectionViewScrollPositionRight = 1 << 5,
};

class UICollectionView : public UIScrollView {
public:
    static std::shared_ptr<UICollectionView> create(CGRect frame, const std::shared_ptr<UICollectionViewLayout>& layout);
    bool initWithFrame(CGRect frame) override;
    virtual bool initWithFrameCollectionViewLayout(CGRect frame, const std::shared_ptr<UICollectionViewLayout>& layout);

    const std::shared_ptr<UICollectionViewLayout>& collectionViewLayout() const { return layout_; }
    void setCollectionViewLayout(const std::shared_ptr<UICollectionViewLayout>& layout);

    std::shared_ptr<UICollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::weak_ptr<UICollectionViewDataSource>& dataSource);
    std::shared_ptr<UICollectionViewDelegate> delegate() const { return collectionDelegate_.lock(); }
    void setDelegate(const std::weak_ptr<UICollectionViewDelegate>& delegate);

    UIViewPtr backgroundView() const { return backgroundView_; }
    void setBackgroundView(const UIViewPtr& view);

    // Reuse. A registered class is made with initWithFrame (the element's
    // frame when the layout knows it).
    using CellFactory = std::function<UICollectionViewCellPtr(const std::string& identifier, CGRect frame)>;
    using ViewFactory = std::function<std::shared_ptr<UICollectionReusableView>(const std::string& identifier, CGRect frame)>;
    template <class T>
    void registerClassForCellWithReuseIdentifier(const std::string& identifier) {
        registerCellFactory(identifier, [](const std::string&, CGRect frame) -> UICollectionViewCellPtr {
            return createObject<T>([&](T& cell) { return cell.initWithFrame(frame); });
        });
    }
    void registerCellFactory(const std::string& identifier, CellFactory factory);
    template <class T>
    void registerClassForSupplementaryViewOfKind(const std::string& kind, const std::string& identifier) {
        registerSupplementaryViewFactory(kind, identifier,
                                         [](const std::string&, CGRect frame) -> std::shared_ptr<UICollectionReusableView> {
                                             return createObject<T>([&](T& view) { return view.initWithFrame(frame); });
                                         });
    }
    void registerSupplementaryViewFactory(const std::string& kind, const std::string& identifier, ViewFactory factory);
    // The identifier must be registered (a plain cell with a logged error otherwise).
    UICollectionViewCellPtr dequeueReusableCellWithReuseIdentifier(const std::string& identifier, NSIndexPath indexPath);
    std::shared_ptr<UICollectionReusableView> dequeueReusableSupplementaryViewOfKind(const std::string& kind,
                                                                                     const std::string& identifier,
                                                                                     NSIndexPath indexPath);
    std::size_t cellsMadeByFactories() const { return cellQueue_.madeCount(); }

    void reloadData();
    // Updates made in `updates` apply together; `completion` runs after.
    void performBatchUpdates(const std::function<void()>& updates, const std::function<void(bool finished)>& completion);
    void insertItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths);
    void deleteItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths);
    void reloadItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths);
    // The data source has moved the item already; its cell moves along.
    void moveItemAtIndexPath(NSIndexPath indexPath, NSIndexPath newIndexPath);
    void insertSections(const std::vector<int64_t>& sections);
    void deleteSections(const std::vector<int64_t>& sections);
    void reloadSections(const std::vector<int64_t>& sections);

    int64_t numberOfSections();
    int64_t numberOfItemsInSection(int64_t section);

    std::vector<UICollectionViewCellPtr> visibleCells();
    std::vector<NSIndexPath> indexPathsForVisibleItems();
    UICollectionViewCellPtr cellForItemAtIndexPath(NSIndexPath indexPath);
    std::optional<NSIndexPath> indexPathForCell(const UICollectionViewCellPtr& cell);
    std::optional<NSIndexPath> indexPathForItemAtPoint(CGPoint point);
    UICollectionViewLayoutAttributesPtr layoutAttributesForItemAtIndexPath(NSIndexPath indexPath);
    UICollectionViewLayoutAttributesPtr layoutAttributesForSupplementaryElementOfKind(const std::string& kind,
                                                                                      NSIndexPath indexPath);
    std::vector<std::shared_ptr<UICollectionReusableView>> visibleSupplementaryViewsOfKind(const std::string& kind);
    std::shared_ptr<UICollectionReusableView> supplementaryViewForElementKind(const std::string& kind, NSIndexPath indexPath);

    void scrollToItemAtIndexPath(NSIndexPath indexPath, uint64_t position, bool animated);

    bool allowsSelection = true;
    bool allowsMultipleSelection = false;
    std::vector<NSIndexPath> indexPathsForSelectedItems();
    // Selection in code tells the delegate nothing.
    void selectItemAtIndexPath(std::optional<NSIndexPath> indexPath, bool animated, uint64_t position);
    void deselectItemAtIndexPath(NSIndexPath indexPath, bool animated);

    void layoutSubviews() override;
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

protected:
    void contentOffsetDidChange() override;
    CGPoint restingOffsetForRelease(CGPoint proposed, CGPoint velocity) override;
    std::shared_ptr<UICollectionView> sharedCollection() const;

private:
    struct Item {
        bool selected = false;
        UICollectionViewCellPtr cell;  // only while updates are applied
    };
    struct Section {
        std::vector<Item> items;
    };
    using SupplementaryKey = std::pair<std::string, NSIndexPath>;

    std::shared_ptr<UICollectionViewLayout> layout_;
    std::weak_ptr<UICollectionViewDataSource> dataSource_;
    std::weak_ptr<UICollectionViewDelegate> collectionDelegate_;
    UIViewPtr backgroundView_;
    std::vector<Section> sections_;
    bool loaded_ = false;
    std::map<NSIndexPath, UICollectionViewCellPtr> visibleCells_;
    std::map<SupplementaryKey, std::shared_ptr<UICollectionReusableView>> visibleSupplementary_;
    ReuseQueue<UICollectionViewCell, CGRect> cellQueue_;
    std::map<std::string, ReuseQueue<UICollectionReusableView, CGRect>> supplementaryQueues_;
    int batchDepth_ = 0;
    SectionedUpdates pendingUpdates_;
    bool layingOut_ = false;
    bool layoutAgain_ = false;
    std::optional<NSIndexPath> highlightedItem_;

    void ensureLoaded();
    void loadCounts();
    bool holds(NSIndexPath indexPath) const;
    void prepareLayoutIfNeeded();
    void recordUpdate(const std::function<void(SectionedUpdates&)>& record);
    void applyUpdates();
    void layoutVisibleContent();
    void placeViews();
    void apply(const UICollectionViewLayoutAttributesPtr& attributes, const std::shared_ptr<UICollectionReusableView>& view);
    void stackViews(const std::vector<std::pair<int64_t, UIViewPtr>>& order);
    void recycleCell(const UICollectionViewCellPtr& cell, NSIndexPath indexPath);
    void recycleSupplementary(const std::string& kind, const std::shared_ptr<UICollectionReusableView>& view);
    void recycleAll();
    void setItemSelected(NSIndexPath indexPath, bool selected);
    void selectItemByUser(NSIndexPath indexPath);
    std::optional<NSIndexPath> itemOfTouch(const std::shared_ptr<UITouch>& touch);
};

using UICollectionViewPtr = std::shared_ptr<UICollectionView>;
