/*
 * Turns the paged win list into rows and opens the issue of a tapped row. recordsOf() picks the
 * issues out of a reply, and issueAt() gives them back by row for both the cell and the tap.
 */
#include "UI/SnatchTreasure/ZUVWinPrizeRecordController.h"

#include "UINavigationController.h"
#include "UI/SnatchTreasure/ZUVSnatchTreasureDetailController.h"
#include "UI/SnatchTreasure/ZUVWinPrizeRecordCell.h"

// Data that is not a list gives no records. Elements of another type are left out, and the rest
// keep their order.
Value::List ZUVWinPrizeRecordController::recordsOf(const Value& data) const {
    Value::List records;
    if (!data.isList()) return records;
    for (const Value& element : data.list())
        if (element.objectAs<ZUVTreasureModel>()) records.push_back(element);
    return records;
}

// The cast also gives null for a record that is not an issue, so callers must allow for null.
std::shared_ptr<ZUVTreasureModel> ZUVWinPrizeRecordController::issueAt(int64_t row) const {
    return std::dynamic_pointer_cast<ZUVTreasureModel>(recordAt(row));
}

UITableViewCellPtr ZUVWinPrizeRecordController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                      NSIndexPath indexPath) {
    auto cell = ZUVBaseCell::cellFromTableView<ZUVWinPrizeRecordCell>(table);
    cell->setTreasureInfo(issueAt(indexPath.row));
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    return cell;
}

double ZUVWinPrizeRecordController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath) {
    return ZUVWinPrizeRecordCell::heightForCell();
}

void ZUVWinPrizeRecordController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath indexPath) {
    auto issue = issueAt(indexPath.row);
    if (!issue) return;
    auto detail = ZUVSnatchTreasureDetailController::create();
    // Set before the push, so the page has its issue when it appears.
    detail->setTreasureModel(issue);
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}
