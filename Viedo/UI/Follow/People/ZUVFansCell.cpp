/*
 * Supplies the row of the fans list: taken from the table's reuse queue or built new, dressed for
 * a relation, and passing button taps to a delegate it holds weakly.
 */
#include "UI/Follow/People/ZUVFansCell.h"

#include "DataCenter/Model/ZUVPersonInfo.h"

std::shared_ptr<ZUVFansCell> ZUVFansCell::cellWithTableView(const std::shared_ptr<UITableView>& tableView) {
    if (tableView) {
        if (auto cell = std::dynamic_pointer_cast<ZUVFansCell>(tableView->dequeueReusableCellWithIdentifier(kIdentifier)))
            return cell;
    }
    return createObject<ZUVFansCell>(
        [](ZUVFansCell& cell) { return cell.initWithStyle(UITableViewCellStyleDefault, kIdentifier); });
}

void ZUVFansCell::showRelation(int32_t relation) {
    // Unlike the follow list, 3 has its own title; 0, 2 and unknown values end in the follow look.
    if (relation == 3)
        showFollowedLook(kMutualTitle);
    else if (relation == 1)
        showFollowedLook(kFollowedTitle);
    else
        showFollowLook();
}

void ZUVFansCell::reportButtonTap(const std::shared_ptr<ZUVPersonInfo>& info) {
    if (auto listener = delegate.lock())
        listener->fansCellBtnClicked(std::static_pointer_cast<ZUVFansCell>(shared_from_this()), info);
}
