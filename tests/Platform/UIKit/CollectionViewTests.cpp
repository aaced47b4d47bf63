#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Finger.h"
#include "UICollectionView.h"
#include "UICollectionViewDelegateFlowLayout.h"
#include "UICollectionViewFlowLayout.h"
#include "UIKitTest.h"
#include "UILabel.h"
#include "UIWindow.h"

namespace {

class LabelledItemCell : public UICollectionViewCell {
public:
    static int made;
    bool initWithFrame(CGRect frame) override {
        if (!UICollectionViewCell::initWithFrame(frame)) return false;
        ++made;
        firstFrame = frame;
        label = UILabel::create();
        contentView()->addSubview(label);
        return true;
    }
    std::shared_ptr<UILabel> label;
    CGRect firstFrame;
};
int LabelledItemCell::made = 0;

class SectionTitleView : public UICollectionReusableView {};

// Items named by their place; sizes, insets and headers by the test.
class CollectionItems : public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    std::vector<std::vector<std::string>> items;
    std::optional<CGSize> wideFirstItem;
    std::vector<std::string> events;
    bool refuseSelection = false;

    int64_t numberOfSectionsInCollectionView(const UICollectionViewPtr&) override {
        return static_cast<int64_t>(items.size());
    }
    int64_t numberOfItemsInSection(const UICollectionViewPtr&, int64_t section) override {
        return static_cast<int64_t>(items[static_cast<std::size_t>(section)].size());
    }
    UICollectionViewCellPtr cellForItemAtIndexPath(const UICollectionViewPtr& collection, NSIndexPath path) override {
        auto cell = std::static_pointer_cast<LabelledItemCell>(collection->dequeueReusableCellWithReuseIdentifier("item", path));
        cell->label->setText(items[static_cast<std::size_t>(path.section)][static_cast<std::size_t>(path.item())]);
        return cell;
    }
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(const UICollectionViewPtr& collection,
                                                                                const std::string& kind,
                                                                                NSIndexPath path) override {
        auto view = collection->dequeueReusableSupplementaryViewOfKind(kind, "title", path);
        view->setTag(kind == UICollectionElementKindSectionHeader ? 1 : 2);
        return view;
    }
    std::optional<CGSize> sizeForItemAtIndexPath(const UICollectionViewPtr&, const Layout&, NSIndexPath path) override {
        if (path.item() == 0 && wideFirstItem) return wideFirstItem;
        return std::nullopt;
    }
    bool shouldSelectItemAtIndexPath(const UICollectionViewPtr&, NSIndexPath) override { return !refuseSelection; }
    void didSelectItemAtIndexPath(const UICollectionViewPtr&, NSIndexPath path) override {
        events.push_back("select " + std::to_string(path.item()));
    }
    void didDeselectItemAtIndexPath(const UICollectionViewPtr&, NSIndexPath path) override {
        events.push_back("deselect " + std::to_string(path.item()));
    }
};

// Items stacked on each other at one place, the later ones further back,
// plus a resting place snapped to 94-point steps.
class StackLayout : public UICollectionViewLayout {
public:
    int prepared = 0;
    void prepareLayout() override {
        ++prepared;
        attributes.clear();
        auto collection = collectionView();
        for (int64_t i = 0; i < collection->numberOfItemsInSection(0); ++i) {
            auto item = UICollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath({0, i});
            item->frame = CGRectMake(10 * i, 0, 100, 100);
            item->zIndex = -i;
            attributes.push_back(item);
        }
    }
    CGSize collectionViewContentSize() override { return {2000, 100}; }
    std::vector<UICollectionViewLayoutAttributesPtr> layoutAttributesForElementsInRect(CGRect) override { return attributes; }
    UICollectionViewLayoutAttributesPtr layoutAttributesForItemAtIndexPath(NSIndexPath path) override {
        return path.item() < static_cast<int64_t>(attributes.size()) ? attributes[static_cast<std::size_t>(path.item())] : nullptr;
    }
    CGPoint targetContentOffsetForProposedContentOffsetWithScrollingVelocity(CGPoint proposed, CGPoint) override {
        return {std::round(proposed.x / 94) * 94, proposed.y};
    }
    std::vector<UICollectionViewLayoutAttributesPtr> attributes;
};

class CollectionViewTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        LabelledItemCell::made = 0;
        window = UIWindow::create();
        window->makeKeyAndVisible();
        items = std::make_shared<CollectionItems>();
    }

    UICollectionViewPtr makeCollection(const std::shared_ptr<UICollectionViewLayout>& layout, CGRect frame = CGRectMake(0, 0, 375, 667)) {
        auto collection = UICollectionView::create(frame, layout);
        collection->registerClassForCellWithReuseIdentifier<LabelledItemCell>("item");
        collection->registerClassForSupplementaryViewOfKind<SectionTitleView>(UICollectionElementKindSectionHeader, "title");
        collection->registerClassForSupplementaryViewOfKind<SectionTitleView>(UICollectionElementKindSectionFooter, "title");
        collection->setDataSource(items);
        collection->setDelegate(items);
        window->addSubview(collection);
        collection->reloadData();
        return collection;
    }

    static std::vector<std::string> names(int count) {
        std::vector<std::string> result;
        for (int i = 0; i < count; ++i) result.push_back(std::to_string(i));
        return result;
    }

    static std::string textOf(const UICollectionViewCellPtr& cell) {
        return cell ? std::static_pointer_cast<LabelledItemCell>(cell)->label->text() : "";
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<CollectionItems> items;
    Finger finger;
};

TEST_F(CollectionViewTest, AVerticalFlowSpreadsLinesAndPlacesHeadersAndFooters) {
    items->items = {names(7), names(2)};
    auto layout = UICollectionViewFlowLayout::create();
    layout->setItemSize({100, 100});
    layout->setSectionInset(UIEdgeInsetsMake(10, 10, 10, 10));
    layout->setHeaderReferenceSize({0, 40});
    layout->setFooterReferenceSize({0, 20});
    auto collection = makeCollection(layout);

    auto frameOf = [&](int64_t section, int64_t item) { return collection->layoutAttributesForItemAtIndexPath({section, item})->frame; };
    EXPECT_EQ(frameOf(0, 0), CGRectMake(10, 50, 100, 100));
    EXPECT_EQ(frameOf(0, 1), CGRectMake(137.5, 50, 100, 100)) << "the spare width shared between the items";
    EXPECT_EQ(frameOf(0, 2), CGRectMake(265, 50, 100, 100));
    EXPECT_EQ(frameOf(0, 3), CGRectMake(10, 160, 100, 100));
    EXPECT_EQ(frameOf(0, 6), CGRectMake(10, 270, 100, 100)) << "a lone last item stays in the first column";
    auto header = collection->layoutAttributesForSupplementaryElementOfKind(UICollectionElementKindSectionHeader, {0, 0});
    auto footer = collection->layoutAttributesForSupplementaryElementOfKind(UICollectionElementKindSectionFooter, {0, 0});
    EXPECT_EQ(header->frame, CGRectMake(0, 0, 375, 40));
    EXPECT_EQ(footer->frame, CGRectMake(0, 380, 375, 20));
    EXPECT_EQ(frameOf(1, 0).origin.y, 400 + 40 + 10);
    EXPECT_EQ(collection->contentSize(), CGSizeMake(375, 400 + 40 + 10 + 100 + 10 + 20));
    EXPECT_EQ(collection->supplementaryViewForElementKind(UICollectionElementKindSectionHeader, {0, 0})->tag(), 1);
    EXPECT_EQ(collection->visibleSupplementaryViewsOfKind(UICollectionElementKindSectionFooter).size(), 2u);
    EXPECT_EQ(std::static_pointer_cast<LabelledItemCell>(collection->cellForItemAtIndexPath({0, 4}))->firstFrame,
              CGRectMake(137.5, 160, 100, 100))
        << "a registered cell is made with its item's frame";

    // The delegate's size for one item; items sit centred across their line.
    items->wideFirstItem = CGSizeMake(200, 60);
    collection->reloadData();
    EXPECT_EQ(frameOf(0, 0), CGRectMake(10, 70, 200, 60));
    EXPECT_EQ(frameOf(0, 1), CGRectMake(265, 50, 100, 100));
}

// A grid of three columns (the spacing spread over a width that is not an
// exact fit): a short last line keeps the columns of the full lines, in a
// section of several lines and in one of a single line; an item too wide
// for a second one beside it is centred in its line, the last one too.
TEST_F(CollectionViewTest, AShortLastLineKeepsTheColumnsOfTheFullLines) {
    items->items = {names(5), names(2), names(2)};
    auto layout = UICollectionViewFlowLayout::create();
    layout->setItemSize({(375 - 1) / 3.0, 75});
    layout->setMinimumLineSpacing(0.5);
    layout->setMinimumInteritemSpacing(0.5);
    struct WideLastSection : CollectionItems {
        std::optional<CGSize> sizeForItemAtIndexPath(const UICollectionViewPtr&, const Layout&, NSIndexPath path) override {
            return path.section == 2 ? std::optional<CGSize>(CGSizeMake(200, 75)) : std::nullopt;
        }
    };
    auto wide = std::make_shared<WideLastSection>();
    wide->items = items->items;
    items = wide;
    auto collection = makeCollection(layout, CGRectMake(0, 0, 375.5, 667));

    auto xOf = [&](int64_t section, int64_t item) {
        return collection->layoutAttributesForItemAtIndexPath({section, item})->frame.origin.x;
    };
    for (int64_t column = 0; column < 2; ++column) {
        EXPECT_DOUBLE_EQ(xOf(0, 3 + column), xOf(0, column)) << "column " << column << " of the short last line";
        EXPECT_DOUBLE_EQ(xOf(1, column), xOf(0, column)) << "column " << column << " of a section of one short line";
    }
    EXPECT_DOUBLE_EQ(xOf(0, 2) - xOf(0, 1), xOf(0, 1) - xOf(0, 0));
    EXPECT_DOUBLE_EQ(xOf(0, 0), 0);
    EXPECT_DOUBLE_EQ(xOf(2, 1), (375.5 - 200) / 2) << "a lone item with no room for another is centred";
    EXPECT_EQ(collection->layoutAttributesForItemAtIndexPath({0, 3})->frame.origin.y, 75.5);
}

TEST_F(CollectionViewTest, AHorizontalFlowPutsOneItemPerColumnWhenTheItemsFillTheHeight) {
    items->items = {names(5)};
    auto layout = UICollectionViewFlowLayout::create();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    layout->setItemSize({5, 5});
    layout->setMinimumLineSpacing(5);
    layout->setMinimumInteritemSpacing(5);
    auto collection = makeCollection(layout, CGRectMake(0, 0, 45, 5));
    std::vector<double> xs;
    for (int64_t i = 0; i < 5; ++i) xs.push_back(collection->layoutAttributesForItemAtIndexPath({0, i})->frame.origin.x);
    EXPECT_EQ(xs, (std::vector<double>{0, 10, 20, 30, 40}));
    EXPECT_EQ(collection->contentSize(), CGSizeMake(45, 5));
}

TEST_F(CollectionViewTest, ScrollingAGridEndToEndReusesAboutOneScreenOfCells) {
    items->items = {names(1000)};
    auto layout = UICollectionViewFlowLayout::create();
    layout->setItemSize({125, 125});
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    auto collection = makeCollection(layout);
    EXPECT_EQ(LabelledItemCell::made, 18) << "six rows of three reach into 667 points";
    double end = collection->contentSize().height - 667;
    for (double y = 0; y <= end; y += 20) collection->setContentOffset({0, y});
    EXPECT_LE(LabelledItemCell::made, 21);
    EXPECT_EQ(textOf(collection->cellForItemAtIndexPath({0, 999})), "999");
    int64_t row = static_cast<int64_t>((end + 10) / 125);
    EXPECT_EQ(collection->indexPathForItemAtPoint({130, end + 10}), (NSIndexPath{0, row * 3 + 1}));
}

TEST_F(CollectionViewTest, ACustomLayoutIsPreparedAgainAfterChangesAndStacksByZIndex) {
    items->items = {names(3)};
    auto layout = std::make_shared<StackLayout>();
    auto collection = makeCollection(layout, CGRectMake(0, 0, 375, 200));
    int preparedOnce = layout->prepared;
    EXPECT_GE(preparedOnce, 1);
    auto subviews = collection->subviews();
    ASSERT_EQ(subviews.size(), 3u);
    EXPECT_EQ(textOf(std::dynamic_pointer_cast<UICollectionViewCell>(subviews.front())), "2") << "the lowest zIndex at the back";
    EXPECT_EQ(textOf(std::dynamic_pointer_cast<UICollectionViewCell>(subviews.back())), "0");
    EXPECT_EQ(collection->indexPathForItemAtPoint({25, 50}), (NSIndexPath{0, 0})) << "the topmost item under the point";
    EXPECT_EQ(collection->contentSize(), CGSizeMake(2000, 100));

    items->items[0].push_back("3");
    collection->insertItemsAtIndexPaths({{0, 3}});
    EXPECT_EQ(layout->prepared, preparedOnce + 1);
    EXPECT_EQ(collection->visibleCells().size(), 4u);

    // A released drag rests where the layout says.
    finger.drag({300, 50}, {200, 50}, 0.1, 10);
    advance(5);
    EXPECT_EQ(std::fmod(collection->contentOffset().x, 94), 0);
    EXPECT_GT(collection->contentOffset().x, 100);
}

// A layout that answers every item whatever the rectangle: only the items
// meeting the visible rectangle get cells, and scrolling trades them.
TEST_F(CollectionViewTest, ALayoutAnsweringEverythingStillGetsCellsOnlyForWhatIsInView) {
    items->items = {names(150)};
    auto layout = std::make_shared<StackLayout>();
    auto collection = makeCollection(layout, CGRectMake(0, 0, 375, 200));
    auto shownItems = [&] {
        std::vector<int64_t> shown;
        for (const auto& cell : collection->visibleCells()) shown.push_back(collection->indexPathForCell(cell)->item());
        std::sort(shown.begin(), shown.end());
        return shown;
    };
    auto range = [](int64_t first, int64_t last) {
        std::vector<int64_t> all;
        for (int64_t i = first; i <= last; ++i) all.push_back(i);
        return all;
    };
    // Item i spans x = 10 i to 10 i + 100.
    EXPECT_EQ(shownItems(), range(0, 37));
    collection->setContentOffset({500, 0});
    collection->layoutIfNeeded();
    EXPECT_EQ(shownItems(), range(41, 87));
    EXPECT_EQ(collection->cellForItemAtIndexPath({0, 10}), nullptr);
    EXPECT_LE(collection->subviews().size(), 47u + 2u) << "cells left behind stay out of the view tree";
}

TEST_F(CollectionViewTest, MovingDeletingAndInsertingItemsCarriesCellsAndSelectionAlong) {
    items->items = {{"a", "b", "c", "d", "e", "f"}};
    auto layout = UICollectionViewFlowLayout::create();
    layout->setItemSize({125, 90});
    layout->setMinimumInteritemSpacing(0);
    auto collection = makeCollection(layout);
    auto cellB = collection->cellForItemAtIndexPath({0, 1});
    collection->selectItemAtIndexPath(NSIndexPath{0, 1}, false, UICollectionViewScrollPositionNone);

    // The data source moves first, then the collection hears of it.
    auto& list = items->items[0];
    std::string moved = list[1];
    list.erase(list.begin() + 1);
    list.insert(list.begin() + 4, moved);
    collection->moveItemAtIndexPath({0, 1}, {0, 4});
    EXPECT_EQ(collection->cellForItemAtIndexPath({0, 4}), cellB);
    EXPECT_EQ(collection->indexPathsForSelectedItems(), (std::vector<NSIndexPath>{{0, 4}}));
    EXPECT_EQ(textOf(collection->cellForItemAtIndexPath({0, 1})), "c");
    EXPECT_EQ(cellB->frame().origin, collection->layoutAttributesForItemAtIndexPath({0, 4})->frame.origin);

    int made = LabelledItemCell::made;
    collection->performBatchUpdates(
        [&] {
            list.erase(list.begin());
            list.insert(list.begin() + 2, "new");
            collection->deleteItemsAtIndexPaths({{0, 0}});
            collection->insertItemsAtIndexPaths({{0, 2}});
        },
        nullptr);
    std::vector<std::string> shown;
    for (int64_t i = 0; i < 6; ++i) shown.push_back(textOf(collection->cellForItemAtIndexPath({0, i})));
    EXPECT_EQ(shown, (std::vector<std::string>{"c", "d", "new", "e", "b", "f"}));
    EXPECT_EQ(LabelledItemCell::made, made) << "the deleted item's cell served the inserted one";
    EXPECT_EQ(collection->indexPathsForSelectedItems(), (std::vector<NSIndexPath>{{0, 4}}));
}

TEST_F(CollectionViewTest, TapsSelectOneItemOrSeveral) {
    items->items = {names(6)};
    auto layout = UICollectionViewFlowLayout::create();
    layout->setItemSize({125, 100});
    layout->setMinimumInteritemSpacing(0);
    auto collection = makeCollection(layout);
    finger.tap({60, 50});
    finger.tap({190, 50});
    EXPECT_EQ(items->events, (std::vector<std::string>{"select 0", "deselect 0", "select 1"}));
    EXPECT_TRUE(collection->cellForItemAtIndexPath({0, 1})->isSelected());

    collection->allowsMultipleSelection = true;
    items->events.clear();
    finger.tap({310, 50});
    finger.tap({190, 50});
    EXPECT_EQ(items->events, (std::vector<std::string>{"select 2", "deselect 1"}));
    items->refuseSelection = true;
    finger.tap({60, 50});
    EXPECT_EQ(collection->indexPathsForSelectedItems(), (std::vector<NSIndexPath>{{0, 2}}));
}

TEST_F(CollectionViewTest, APagingHorizontalCollectionRestsOnPages) {
    items->items = {names(5)};
    auto layout = UICollectionViewFlowLayout::create();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    layout->setItemSize({375, 667});
    layout->setMinimumLineSpacing(0);
    auto collection = makeCollection(layout);
    collection->setPagingEnabled(true);
    finger.drag({300, 300}, {200, 300}, 0.1, 10);
    advance(5);
    EXPECT_EQ(collection->contentOffset().x, 375);
    EXPECT_EQ(collection->indexPathsForVisibleItems(), (std::vector<NSIndexPath>{{0, 1}}));
    collection->scrollToItemAtIndexPath({0, 3}, UICollectionViewScrollPositionLeft, false);
    EXPECT_EQ(collection->contentOffset().x, 1125);
}

}  // namespace
