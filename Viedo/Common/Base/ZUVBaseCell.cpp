#include "Common/Base/ZUVBaseCell.h"

std::shared_ptr<ZUVBaseCell> ZUVBaseCell::create(const std::string& reuseIdentifier) {
    return createObject<ZUVBaseCell>(
        [&](ZUVBaseCell& cell) { return cell.initWithStyle(UITableViewCellStyleDefault, reuseIdentifier); });
}

void ZUVBaseCell::sendCellAction(int64_t action) {
    // A copy: the list may replace the block while it runs.
    auto block = CellAction;
    if (block) block(action, std::static_pointer_cast<ZUVBaseCell>(shared_from_this()));
}
