/*
 * Works out a row's height by filling in a spare cell and solving its layout at the table's width.
 * The plain call measures again each time; the two cached calls ask it only when their cache has
 * no value. Heights by index path live in the table's row model, heights by key in a store
 * attached to the table.
 */
#include "UITableView+TemplateLayoutCell.h"

#include <map>
#include <typeindex>
#include <utility>

#include "LayoutAttribute.h"
#include "Log.h"
#include "SingletonRegistry.h"
#include "UIScreen.h"

namespace {

const char* const kStoreKey = "UITableView.templateLayoutCells";

// What the helper keeps on a table: its template cells and the heights by key.
class TemplateLayoutStore : public NSObject {
public:
    static std::shared_ptr<TemplateLayoutStore> create() { return createObject<TemplateLayoutStore>(); }

    // Holds templates only for identifiers that have no registered class.
    std::map<std::string, UITableViewCellPtr> templates;
    std::map<std::string, double> heightsByKey;
    std::size_t measurements = 0;
};

std::shared_ptr<TemplateLayoutStore> storeOf(const UITableViewPtr& tableView) {
    // The first question to a table finds nothing attached and falls through to make the store.
    if (auto store = tableView->attachedValue(kStoreKey).objectAs<TemplateLayoutStore>()) return store;
    auto store = TemplateLayoutStore::create();
    tableView->setAttachedValue(kStoreKey, Value(store));
    return store;
}

// Templates of cells registered by class, shared by every table that
// registers the same class under the same identifier: a screen opened again
// measures with the templates (and their solved constraints) of the last one.
class SharedTemplateCells : public NSObject {
public:
    static std::shared_ptr<SharedTemplateCells> create() { return createObject<SharedTemplateCells>(); }

    std::map<std::pair<std::type_index, std::string>, UITableViewCellPtr> cells;
};

// The template for `identifier` on `tableView`, made when missing (null
// when nothing is registered for it).
UITableViewCellPtr templateCell(const UITableViewPtr& tableView, TemplateLayoutStore& store,
                                const std::string& identifier) {
    if (auto cellClass = tableView->registeredCellClass(identifier)) {
        auto shared = SingletonRegistry::shared<SharedTemplateCells>();
        // A reference into the map, so the assignment below stores the template. If no cell could
        // be made, the entry stays null and the next call tries again.
        auto& cell = shared->cells[{*cellClass, identifier}];
        if (!cell) cell = tableView->dequeueReusableCellWithIdentifier(identifier);
        return cell;
    }
    if (auto it = store.templates.find(identifier); it != store.templates.end()) return it->second;
    auto cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (cell) store.templates[identifier] = cell;
    return cell;
}

}  // namespace

namespace UITableView_TemplateLayoutCell {

double heightForCellWithIdentifier(const UITableViewPtr& tableView, const std::string& identifier,
                                   const Configuration& configuration) {
    if (!tableView || identifier.empty()) return 0;
    auto store = storeOf(tableView);
    auto cell = templateCell(tableView, *store, identifier);
    if (!cell) {
        Log::error("UITableView: no template cell for the identifier \"{}\"; register its class first", identifier);
        return 0;
    }
    // Answers from the two caches do not get this far and are not counted.
    ++store->measurements;
    // One template serves row after row, so what the last row left in it must go before the next
    // is configured.
    cell->prepareForReuse();
    double width = tableView->bounds().size.width;
    // The width is set before the configuration runs, so that code already sees the cell as wide
    // as the table.
    cell->setFrame(CGRectMake(0, 0, width, cell->frame().size.height));
    if (configuration) configuration(cell);
    // The cell's own layout places its content view; the constraints inside
    // are solved by the fitting query alone.
    cell->layoutSubviews();
    // Read after the layout above, since the content view can be narrower than the cell.
    double contentWidth = cell->contentView()->bounds().size.width;
    double height = cell->contentView()
                        ->systemLayoutSizeFittingSizeWithHorizontalFittingPriority(
                            {contentWidth, 0}, UILayoutPriorityRequired, UILayoutPriorityFittingSizeLevel)
                        .height;
    // No height from the constraints means the cell answers for itself, and that answer gets no
    // separator added.
    if (height <= 0) return cell->sizeThatFits({width, 0}).height;
    // One pixel in points: at a scale of 2 a content height of 60 becomes 60.5.
    if (tableView->separatorStyle() != UITableViewCellSeparatorStyleNone) height += 1 / UIScreen::mainScreen()->scale();
    return height;
}

double heightForCellWithIdentifierCacheByIndexPath(const UITableViewPtr& tableView, const std::string& identifier,
                                                   NSIndexPath indexPath, const Configuration& configuration) {
    if (!tableView) return 0;
    if (auto cached = tableView->cachedHeightForRowAtIndexPath(indexPath)) return *cached;
    double height = heightForCellWithIdentifier(tableView, identifier, configuration);
    tableView->setCachedHeightForRowAtIndexPath(indexPath, height);
    return height;
}

double heightForCellWithIdentifierCacheByKey(const UITableViewPtr& tableView, const std::string& identifier,
                                             const std::string& key, const Configuration& configuration) {
    if (!tableView) return 0;
    auto store = storeOf(tableView);
    // The key alone decides. Neither the identifier nor the table's width is part of it, so the
    // caller's key must change with whatever changes the height.
    if (auto it = store->heightsByKey.find(key); it != store->heightsByKey.end()) return it->second;
    double height = heightForCellWithIdentifier(tableView, identifier, configuration);
    store->heightsByKey[key] = height;
    return height;
}

void invalidateHeightForKey(const UITableViewPtr& tableView, const std::string& key) {
    if (tableView) storeOf(tableView)->heightsByKey.erase(key);
}

std::size_t measurementCount(const UITableViewPtr& tableView) {
    return tableView ? storeOf(tableView)->measurements : 0;
}

}  // namespace UITableView_TemplateLayoutCell
