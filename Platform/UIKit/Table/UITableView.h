#pragma once
// A table: rows in sections, one column wide, on a vertical scroll view.
// The data source gives the counts and the cells; the delegate the heights,
// section headers and footers and hears of display, selection and editing.
// Only the rows in view have cells: a row scrolled out hands its cell to the
// reuse queue of its identifier and the data source dequeues it for the row
// scrolling in, so a long list makes about one screen of cells.
//
// Plain tables float section headers at the top of the visible area while
// their section is in view; grouped ones scroll them with the rows (and, as
// on the phone, take a header or footer height of 0 from the delegate as
// "the default", which is why screens answer 0.01 to hide one).
//
// Updates (insert, delete, reload of rows and sections, alone or between
// beginUpdates and endUpdates) keep the other rows' heights, selection and
// cells and leave the offset where it was; rows move at once, without
// animation. Swipe-to-delete is offered only when the data source
// implements commitEditingStyle.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "NSIndexPath.h"
#include "ReuseQueue.h"
#include "TableRowModel.h"
#include "UIScrollView.h"
#include "UITableViewCell.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"
#include "UITableViewHeaderFooterView.h"

enum UITableViewStyle : int64_t {
    UITableViewStylePlain = 0,
    UITableViewStyleGrouped = 1,
};

enum UITableViewScrollPosition : int64_t {
    UITableViewScrollPositionNone = 0,
    UITableViewScrollPositionTop = 1,
    UITableViewScrollPositionMiddle = 2,
    UITableViewScrollPositionBottom = 3,
};

enum UITableViewRowAnimation : int64_t {
    UITableViewRowAnimationFade = 0,
    UITableViewRowAnimationRight = 1,
    UITableViewRowAnimationLeft = 2,
    UITableViewRowAnimationTop = 3,
    UITableViewRowAnimationBottom = 4,
    UITableViewRowAnimationNone = 5,
    UITableViewRowAnimationMiddle = 6,
    UITableViewRowAnimationAutomatic = 100,
};

// sectionHeaderHeight / sectionFooterHeight: the style's own default.
inline constexpr double UITableViewAutomaticDimension = -1;

class UITableView : public UIScrollView {
public:
    static std::shared_ptr<UITableView> create(CGRect frame = CGRectZero, UITableViewStyle style = UITableViewStylePlain);
    bool initWithFrame(CGRect frame) override { return initWithFrameStyle(frame, UITableViewStylePlain); }
    virtual bool initWithFrameStyle(CGRect frame, UITableViewStyle style);

    UITableViewStyle style() const { return style_; }

    std::shared_ptr<UITableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::weak_ptr<UITableViewDataSource>& dataSource);
    std::shared_ptr<UITableViewDelegate> delegate() const { return tableDelegate_.lock(); }
    void setDelegate(const std::weak_ptr<UITableViewDelegate>& delegate);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double estimatedRowHeight() const { return estimatedRowHeight_; }
    void setEstimatedRowHeight(double height) { estimatedRowHeight_ = height; }
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height) { sectionHeaderHeight_ = height; }
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height) { sectionFooterHeight_ = height; }

    UITableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(UITableViewCellSeparatorStyle style);
    UIColorPtr separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const UIColorPtr& color);
    // Unset: each cell keeps its own (15 points on the left).
    std::optional<UIEdgeInsets> separatorInset() const { return separatorInset_; }
    void setSeparatorInset(UIEdgeInsets inset);

    // Above the first and below the last section, as wide as the table, as
    // high as their frames; assigning the same view again takes a new height.
    UIViewPtr tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(const UIViewPtr& view);
    UIViewPtr tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(const UIViewPtr& view);
    // Behind everything, filling the visible area.
    UIViewPtr backgroundView() const { return backgroundView_; }
    void setBackgroundView(const UIViewPtr& view);

    // Reuse. Classes register by identifier (T is made with
    // initWithStyle(default, identifier)); factories stand for classes made
    // by name.
    template <class T>
    void registerClassForCellReuseIdentifier(const std::string& identifier) {
        registerCellFactory(identifier, [](const std::string& reuseIdentifier) -> UITableViewCellPtr {
            return createObject<T>([&](T& cell) { return cell.initWithStyle(UITableViewCellStyleDefault, reuseIdentifier); });
        });
        cellClasses_.insert_or_assign(identifier, std::type_index(typeid(T)));
    }
    void registerCellFactory(const std::string& identifier, ReuseQueue<UITableViewCell>::Factory factory);
    // The class registered for `identifier` (none when a factory stands for it).
    std::optional<std::type_index> registeredCellClass(const std::string& identifier) const;
    template <class T>
    void registerClassForHeaderFooterViewReuseIdentifier(const std::string& identifier) {
        headerFooterQueue_.registerFactory(identifier, [](const std::string& reuseIdentifier) {
            return std::static_pointer_cast<UITableViewHeaderFooterView>(
                createObject<T>([&](T& view) { return view.initWithReuseIdentifier(reuseIdentifier); }));
        });
    }
    // A waiting cell, else one of the registered class, else null.
    UITableViewCellPtr dequeueReusableCellWithIdentifier(const std::string& identifier);
    // The same, but the identifier must be registered (a plain cell with a
    // logged error otherwise).
    UITableViewCellPtr dequeueReusableCellWithIdentifierForIndexPath(const std::string& identifier, NSIndexPath indexPath);
    std::shared_ptr<UITableViewHeaderFooterView> dequeueReusableHeaderFooterViewWithIdentifier(const std::string& identifier);
    // How many cells the registered factories made.
    std::size_t cellsMadeByFactories() const { return cellQueue_.madeCount(); }

    void reloadData();
    void beginUpdates();
    void endUpdates();
    void insertRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
    void reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
    void insertSections(const std::vector<int64_t>& sections, UITableViewRowAnimation animation);
    void deleteSections(const std::vector<int64_t>& sections, UITableViewRowAnimation animation);
    void reloadSections(const std::vector<int64_t>& sections, UITableViewRowAnimation animation);
    // The data source has moved the row already; its cell moves along.
    void moveRowAtIndexPath(NSIndexPath indexPath, NSIndexPath newIndexPath);

    int64_t numberOfSections();
    int64_t numberOfRowsInSection(int64_t section);

    // Cells in view, in row order.
    std::vector<UITableViewCellPtr> visibleCells();
    std::vector<NSIndexPath> indexPathsForVisibleRows();
    // The cell of a row in view, else null.
    UITableViewCellPtr cellForRowAtIndexPath(NSIndexPath indexPath);
    std::optional<NSIndexPath> indexPathForCell(const UITableViewCellPtr& cell);
    std::optional<NSIndexPath> indexPathForRowAtPoint(CGPoint point);
    std::vector<NSIndexPath> indexPathsForRowsInRect(CGRect rect);
    UIViewPtr headerViewForSection(int64_t section) const;
    UIViewPtr footerViewForSection(int64_t section) const;

    CGRect rectForSection(int64_t section);
    CGRect rectForRowAtIndexPath(NSIndexPath indexPath);
    CGRect rectForHeaderInSection(int64_t section);
    CGRect rectForFooterInSection(int64_t section);

    void scrollToRowAtIndexPath(NSIndexPath indexPath, UITableViewScrollPosition position, bool animated);

    bool allowsSelection = true;
    bool allowsMultipleSelection = false;
    std::optional<NSIndexPath> indexPathForSelectedRow();
    std::vector<NSIndexPath> indexPathsForSelectedRows();
    // Selection in code tells the delegate nothing.
    void selectRowAtIndexPath(std::optional<NSIndexPath> indexPath, bool animated, UITableViewScrollPosition position);
    void deselectRowAtIndexPath(NSIndexPath indexPath, bool animated);

    bool isEditing() const { return editing_; }
    void setEditing(bool editing) { setEditingAnimated(editing, false); }
    void setEditingAnimated(bool editing, bool animated);
    // The row whose delete button a swipe uncovered.
    std::optional<NSIndexPath> indexPathForDeleteConfirmation() const { return swipedRow_; }

    // The template-cell helper's height slot of a row (moves with the row).
    std::optional<double> cachedHeightForRowAtIndexPath(NSIndexPath indexPath);
    void setCachedHeightForRowAtIndexPath(NSIndexPath indexPath, double height);

    void layoutSubviews() override;
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    bool gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer) override;

protected:
    void contentOffsetDidChange() override;
    bool lookupAction(const std::string& name, ActionHandler* handler) override;
    std::shared_ptr<UITableView> sharedTable() const;

private:
    UITableViewStyle style_ = UITableViewStylePlain;
    std::weak_ptr<UITableViewDataSource> dataSource_;
    std::weak_ptr<UITableViewDelegate> tableDelegate_;
    double rowHeight_ = 44;
    double estimatedRowHeight_ = 0;
    double sectionHeaderHeight_ = UITableViewAutomaticDimension;
    double sectionFooterHeight_ = UITableViewAutomaticDimension;
    UITableViewCellSeparatorStyle separatorStyle_ = UITableViewCellSeparatorStyleSingleLine;
    UIColorPtr separatorColor_;
    std::optional<UIEdgeInsets> separatorInset_;
    UIViewPtr tableHeaderView_;
    UIViewPtr tableFooterView_;
    UIViewPtr backgroundView_;

    TableRowModel model_;
    bool loaded_ = false;
    std::map<NSIndexPath, UITableViewCellPtr> visibleCells_;
    std::map<int64_t, UIViewPtr> visibleHeaders_;
    std::map<int64_t, UIViewPtr> visibleFooters_;
    ReuseQueue<UITableViewCell> cellQueue_;
    std::map<std::string, std::type_index> cellClasses_;
    ReuseQueue<UITableViewHeaderFooterView> headerFooterQueue_;
    int updateDepth_ = 0;
    TableUpdates pendingUpdates_;
    bool layingOut_ = false;
    bool layoutAgain_ = false;
    double laidOutWidth_ = -1;

    bool editing_ = false;
    std::shared_ptr<UIPanGestureRecognizer> swipePan_;
    std::optional<NSIndexPath> swipedRow_;
    double swipeStartOffset_ = 0;
    std::optional<NSIndexPath> highlightedRow_;

    // Data.
    void ensureLoaded();
    void loadModel();
    bool estimatesHeights() const;
    void measureRow(NSIndexPath indexPath, TableRow& row);
    void measureSection(int64_t section);
    double defaultHeaderHeight(int64_t section, bool footer);
    void applyUpdates();
    void recordUpdate(const std::function<void(TableUpdates&)>& record);

    // Views.
    void layoutVisibleContent();
    void measureRowsInView();
    void placeCells();
    void placeSectionViews(bool footers);
    void placeTableHeaderAndFooter();
    bool hasCellAbove(const UIViewPtr& view) const;
    UITableViewCellPtr makeCell(NSIndexPath indexPath);
    void showCell(const UITableViewCellPtr& cell, NSIndexPath indexPath, bool isNew);
    void recycleCell(const UITableViewCellPtr& cell, NSIndexPath indexPath);
    void recycleSectionView(const UIViewPtr& view);
    void recycleAllViews();
    void updateContentSize();
    void clampOffsetToContent();
    std::optional<NSIndexPath> rowOfTouch(const std::shared_ptr<UITouch>& touch);

    // Selection and editing.
    void setRowSelected(NSIndexPath indexPath, bool selected);
    void selectRowByUser(NSIndexPath indexPath);
    void handleSwipe(const NSObjectPtr& sender);
    void deleteConfirmed(const NSObjectPtr& sender);
    bool canSwipeToDelete(NSIndexPath indexPath);
    void hideDeleteConfirmation();
    std::string deleteTitle(NSIndexPath indexPath);
};

using UITableViewPtr = std::shared_ptr<UITableView>;
