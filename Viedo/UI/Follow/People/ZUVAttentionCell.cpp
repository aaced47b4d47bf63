/*
 * Supplies the row of the follow list: taken from the table's reuse queue or built new, dressed
 * for a relation, and passing button taps to its delegate. Relations 1 and 3 share one look, so a
 * mutual follow is not told apart here.
 */
#include "UI/Follow/People/ZUVAttentionCell.h"

#include "DataCenter/Model/ZUVPersonInfo.h"

std::shared_ptr<ZUVAttentionCell> ZUVAttentionCell::cellWithTableView(const std::shared_ptr<UITableView>& tableView) {
    if (tableView) {
        if (auto cell =
                std::dynamic_pointer_cast<ZUVAttentionCell>(tableView->dequeueReusableCellWithIdentifier(kIdentifier)))
            return cell;
    }
    return createObject<ZUVAttentionCell>(
        [](ZUVAttentionCell& cell) { return cell.initWithStyle(UITableViewCellStyleDefault, kIdentifier); });
}

void ZUVAttentionCell::showRelation(int32_t relation) {
    if (relation == 1 || relation == 3)
        showFollowedLook(kFollowedTitle);
    else
        showFollowLook();
}

void ZUVAttentionCell::reportButtonTap(const std::shared_ptr<ZUVPersonInfo>& info) {
    // Held weakly: once the listener is gone, a tap does nothing.
    if (auto listener = delegate.lock())
        listener->attentionCellBtnClicked(std::static_pointer_cast<ZUVAttentionCell>(shared_from_this()), info);
}
