/*
 * Builds the cells of the fans list and hands a tap on a cell's button to rowButtonTapped, which
 * the shared list controller provides.
 */
#include "UI/Follow/ZUVUserFansController.h"

#include "UI/Follow/People/ZUVFansCell.h"

void ZUVUserFansController::fansCellBtnClicked(const std::shared_ptr<ZUVFansCell>& cell,
                                               const std::shared_ptr<ZUVPersonInfo>& item) {
    rowButtonTapped(cell, item);
}

std::shared_ptr<ZUVPersonRelationCell> ZUVUserFansController::personCell(const std::shared_ptr<UITableView>& tableView) {
    auto cell = ZUVFansCell::cellWithTableView(tableView);
    // Weak, so a cell does not keep its controller alive.
    cell->delegate = std::weak_ptr<ZUVFansCellDelegate>(std::static_pointer_cast<ZUVUserFansController>(shared_from_this()));
    return cell;
}
