/*
 * Builds the cells of the follow list, and hands a tap on a cell's button to rowButtonTapped,
 * which the shared list controller provides.
 */
#include "UI/Follow/ZUVUserFollowController.h"

#include "UI/Follow/People/ZUVAttentionCell.h"

void ZUVUserFollowController::attentionCellBtnClicked(const std::shared_ptr<ZUVAttentionCell>& cell,
                                                      const std::shared_ptr<ZUVPersonInfo>& item) {
    rowButtonTapped(cell, item);
}

std::shared_ptr<ZUVPersonRelationCell> ZUVUserFollowController::personCell(const std::shared_ptr<UITableView>& tableView) {
    auto cell = ZUVAttentionCell::cellWithTableView(tableView);
    // Weak, so a cell does not keep its controller alive.
    cell->delegate =
        std::weak_ptr<ZUVAttentionCellDelegate>(std::static_pointer_cast<ZUVUserFollowController>(shared_from_this()));
    cell->setBackgroundColor(UIColor::whiteColor());
    return cell;
}
